// A settings file of any length and content is read without reading or writing
// past the fields it fills.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        char pattern[] = "/tmp/morvante-fuzz-XXXXXX";
        std::string made = mkdtemp(pattern);
        if (chdir(made.c_str()) != 0) std::abort();
        return made;
    }();
    FILE* file = std::fopen("MORVANTE.CFG", "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    resetSettings();
    readSettings();
    return 0;
}
