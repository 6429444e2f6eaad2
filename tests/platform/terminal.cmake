# Key decoding and code page 437.
morvante_test(platform_terminal_tests
    SOURCES key_decoder_test.cpp cp437_test.cpp
    LIBS morvante_platform)
