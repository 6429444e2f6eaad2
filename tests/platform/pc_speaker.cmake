# The speaker: the timer's frequencies, the rule both backends keep, the PCM stream.
morvante_test(pc_speaker_test SOURCES pc_speaker_test.cpp tone_stream_test.cpp
    LIBS morvante_platform)

# The speaker through ALSA itself, its default device pointed at a file.
morvante_test(pc_speaker_alsa_test SOURCES pc_speaker_alsa_test.cpp LIBS morvante_platform)
if(MORVANTE_WITH_ALSA)
    find_package(ALSA QUIET)
    if(ALSA_FOUND)
        target_compile_definitions(pc_speaker_alsa_test PRIVATE MORVANTE_HAVE_ALSA)
    endif()
endif()
