# Key decoding, code page 437 and what the terminal backend shows and sounds.
morvante_test(platform_terminal_tests
    SOURCES key_decoder_test.cpp cp437_test.cpp terminal_glyphs_test.cpp child_process_test.cpp
    LIBS morvante_platform)
