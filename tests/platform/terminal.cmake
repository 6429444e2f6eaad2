# Key decoding, code page 437 and what the terminal backend shows.
morvante_test(platform_terminal_tests
    SOURCES key_decoder_test.cpp emulator_keys_test.cpp cp437_test.cpp terminal_glyphs_test.cpp
        child_process_test.cpp terminal_takeover_test.cpp
    LIBS morvante_platform)
# The measured key table lives beside the project, in ../shared (a work tree elsewhere
# names it with -DMORVANTE_SHARED_DIR=...); the test skips without it.
set(MORVANTE_SHARED_DIR "${PROJECT_SOURCE_DIR}/../shared" CACHE PATH
    "The shared fixtures folder beside the project")
target_compile_definitions(platform_terminal_tests PRIVATE
    MORVANTE_SHARED_DIR="${MORVANTE_SHARED_DIR}")
