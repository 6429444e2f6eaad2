# Key decoding, code page 437 and what the terminal backend shows.
morvante_test(platform_terminal_tests
    SOURCES key_decoder_test.cpp emulator_keys_test.cpp cp437_test.cpp terminal_glyphs_test.cpp
        child_process_test.cpp terminal_takeover_test.cpp crash_copies_test.cpp
        terminal_mouse_test.cpp frame_writer_test.cpp
    LIBS morvante_platform)
# The measured key table lives in the shared fixtures folder; the test skips without it.
target_compile_definitions(platform_terminal_tests PRIVATE
    MORVANTE_SHARED_DIR="${MORVANTE_SHARED_DIR}")
