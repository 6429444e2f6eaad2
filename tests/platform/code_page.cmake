# The code page the documents are shown and typed in.
morvante_test(code_page_test SOURCES code_page_test.cpp LIBS morvante_platform)
target_compile_definitions(code_page_test PRIVATE
    MORVANTE_FIXTURES_DIR="${MORVANTE_SHARED_DIR}/fixtures/real")
