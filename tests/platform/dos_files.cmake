morvante_test(dos_files_test
    SOURCES
        directory_search_test.cpp
        dos_drives_test.cpp
        dos_file_handles_test.cpp
        dos_text_mode_test.cpp
        file_stamp_test.cpp
        safe_save_test.cpp
        save_faults_test.cpp
        state_folder_test.cpp
    LIBS morvante_platform)
