#include "app/settings_file.h"

#include <cstring>
#include <string>

#include "app/start_directory.h"
#include "doc/doc_globals.h"
#include "editor/editor_settings.h"
#include "platform/dos_files.h"
#include "screen/colour_scheme.h"

char shellProgram[132] = "";
char goldEdPath[132] = "";
uint8_t settingsChanged = 0;
uint8_t shellProgramSet = 0;

namespace {

constexpr const char* kSettingsName = "MORVANTE.CFG";

}  // namespace

int readSettings() {
    settingsChanged = 0;
    std::string name = kSettingsName;
    if (!platform::fileExists(name)) {
        name = std::string(startDirectory) + kSettingsName;
        if (!platform::fileExists(name)) return 0;
    }
    platform::BinaryFile file;
    if (!file.open(name, platform::BinaryFile::Mode::ReadWrite)) return 0;

    // Each read goes as far as the file does; the bytes of a field past its end
    // keep what they held, so a short file leaves those defaults in force.
    file.read(shellProgram, sizeof shellProgram);
    // A field without its NUL would run into whatever follows it in memory.
    shellProgram[sizeof shellProgram - 1] = '\0';
    shellProgramSet = platform::fileExists(shellProgram) ? 1 : 0;
    file.read(goldEdPath, sizeof goldEdPath);
    goldEdPath[sizeof goldEdPath - 1] = '\0';
    file.read(&noBackups, 1);
    file.read(ColourScheme, kColourSlots);
    uint8_t section[2] = {static_cast<uint8_t>(minSection & 0xFF),
                          static_cast<uint8_t>((minSection >> 8) & 0xFF)};
    file.read(section, 2);
    minSection = static_cast<int16_t>(section[0] | (section[1] << 8));
    file.read(&syncCommented, 1);
    file.close();
    return 1;
}

int writeSettings() {
    if (!settingsChanged) return 0;
    // Cleared first: a write that fails is not tried again.
    settingsChanged = 0;

    uint8_t image[kSettingsFileSize];
    std::memcpy(image, shellProgram, 132);
    std::memcpy(image + 132, goldEdPath, 132);
    image[264] = noBackups;
    std::memcpy(image + 265, ColourScheme, kColourSlots);
    image[282] = static_cast<uint8_t>(minSection & 0xFF);
    image[283] = static_cast<uint8_t>((minSection >> 8) & 0xFF);
    image[284] = syncCommented;

    platform::BinaryFile file;
    const auto mode = platform::fileExists(kSettingsName) ? platform::BinaryFile::Mode::ReadWrite
                                                          : platform::BinaryFile::Mode::Create;
    if (!file.open(kSettingsName, mode)) return 0;
    const bool written = file.write(image, sizeof image);
    return file.close() && written ? 1 : 0;
}

void resetSettings() {
    std::memset(shellProgram, 0, sizeof shellProgram);
    std::memset(goldEdPath, 0, sizeof goldEdPath);
    noBackups = 0;
    resetColourScheme();
    minSection = 4;
    syncCommented = 1;
    settingsChanged = 0;
    shellProgramSet = 0;
}
