# Key decoding, code page 437 and what the terminal backend shows.
morvante_test(platform_terminal_tests
    SOURCES key_decoder_test.cpp emulator_keys_test.cpp cp437_test.cpp terminal_glyphs_test.cpp
        child_process_test.cpp terminal_takeover_test.cpp crash_copies_test.cpp
        terminal_mouse_test.cpp frame_writer_test.cpp
    LIBS morvante_platform)
# The measured key table is one of the project's own test fixtures.
target_compile_definitions(platform_terminal_tests PRIVATE
    MORVANTE_KEY_TABLE="${PROJECT_SOURCE_DIR}/tests/fixtures/terminal-keys/emulator-keys.tsv")
