// A settings file of any length and content is read without reading or writing
// past the fields it fills: each byte it has lands in its setting, the defaults
// stay past its end, and both names end inside their fields. The bytes are fed
// from memory, as the reader takes the file's.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings_file.h"
#include "doc/doc_globals.h"
#include "editor/editor_settings.h"
#include "screen/colour_scheme.h"

using app::goldEdPath;
using app::kSettingsFileSize;
using app::resetSettings;
using app::shellProgram;
using app::takeSettings;

using editor::minSection;
using editor::syncCommented;

using doc::noBackups;

using screen::colourScheme;
using screen::kColourSlots;

namespace {

// The settings in memory laid out as the file holds them.
std::string image() {
    std::string out(shellProgram, sizeof shellProgram);
    out.append(goldEdPath, sizeof goldEdPath);
    out += static_cast<char>(noBackups);
    out.append(reinterpret_cast<const char*>(colourScheme), kColourSlots);
    out += static_cast<char>(minSection & 0xFF);
    out += static_cast<char>((minSection >> 8) & 0xFF);
    out += static_cast<char>(syncCommented);
    return out;
}

bool ended(const char* field, size_t size) {
    return std::memchr(field, '\0', size) != nullptr;
}

}  // namespace

// A run frees little: a quarantine of 16 MB still holds the frees of many runs, and
// spares the page faults of the default 256 MB of fresh memory, most of the time a
// run would take.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    resetSettings();
    const std::string defaults = image();
    if (defaults.size() != kSettingsFileSize) std::abort();
    // A copy of exactly the input's size, so reading one byte too far is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    takeSettings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

    if (!ended(shellProgram, sizeof shellProgram) || !ended(goldEdPath, sizeof goldEdPath))
        std::abort();
    const std::string now = image();
    for (size_t i = 0; i < kSettingsFileSize; ++i) {
        const char want = i < size ? bytes[i] : defaults[i];
        if (now[i] == want) continue;
        // A name without its NUL is ended on its field's last byte.
        const bool nameEnd = i == sizeof shellProgram - 1 || i == 2 * sizeof shellProgram - 1;
        if (!(nameEnd && now[i] == '\0')) std::abort();
    }
    return 0;
}
