// Any file loads: every line free of line feeds and tabs, and the lines written
// back with CR LF give the file's text as text mode reads it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "doc/edit_file.h"
#include "platform/dos_files.h"
#include "platform/headless_backend.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"

namespace {
// What the text-mode reader should make of the bytes: Ctrl-Z ends the text, CR LF
// and a lone LF end lines, a tab becomes eight blanks.
std::string expected(const uint8_t* data, size_t size) {
    std::string out;
    for (size_t i = 0; i < size && data[i] != 0x1A; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        if (data[i] == '\t')
            out += "        ";
        else if (data[i] == '\n')
            out += "\r\n";
        else
            out += static_cast<char>(data[i]);
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::HeadlessBackend machine;
    static const bool ready = [] {
        platform::setBackend(&machine);
        initScreen();
        resetKeyReader();
        char pattern[] = "/tmp/morvante-fuzz-XXXXXX";
        if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
        platform::setDriveMap({{'C', "/"}});
        return true;
    }();
    (void)ready;
    FILE* file = std::fopen("FUZZ.CTL", "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    EditFile entry;
    std::strcpy(entry.fileName, "FUZZ.CTL");
    if (entry.loadLines() != 1) std::abort();
    std::string joined;
    for (int32_t i = 0; i < entry.count(); ++i) {
        const char* line = entry.lines[i];
        if (std::strchr(line, '\n') || std::strchr(line, '\t')) std::abort();
        if (i > 0) joined += "\r\n";
        joined += line;
    }
    // A NUL inside a line ends that line's text; compare only files without one.
    if (!std::memchr(data, 0, size) && joined != expected(data, size)) std::abort();
    entry.saveAndRelease();
    return 0;
}
