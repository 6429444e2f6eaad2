# The speaker: the timer's frequencies, the rule both backends keep, the PCM stream.
morvante_test(pc_speaker_test SOURCES pc_speaker_test.cpp tone_stream_test.cpp
    LIBS morvante_platform)
