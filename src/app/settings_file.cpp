#include "app/settings_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/program_state.h"
#include "app/start_directory.h"
#include "doc/doc_globals.h"
#include "doc/file_question.h"
#include "editor/editor_settings.h"
#include "platform/dos_file_handles.h"
#include "platform/safe_save.h"
#include "screen/colour_scheme.h"

namespace app {

using editor::minSection;
using editor::syncCommented;

using doc::noBackups;
using doc::showWideErrorBox;

using screen::colourScheme;
using screen::kColourSlots;
using screen::resetColourScheme;

char (&shellProgram)[132] = programState.settings.shellProgram;
char (&goldEdPath)[132] = programState.settings.goldEdPath;
uint8_t& settingsChanged = programState.settings.settingsChanged;
uint8_t& shellProgramSet = programState.settings.shellProgramSet;

namespace {

constexpr const char* kSettingsName = "MORVANTE.CFG";

// Where each setting lies in the file.
struct Field {
    size_t offset;
    size_t size;
};
constexpr Field kShellField{0, sizeof shellProgram};
constexpr Field kGoldEdField{132, sizeof goldEdPath};
constexpr Field kNoBackupsField{264, 1};
constexpr Field kColoursField{265, kColourSlots};
constexpr Field kMinSectionField{282, 2};  // low byte first
constexpr Field kSyncField{284, 1};
static_assert(kSyncField.offset + kSyncField.size == kSettingsFileSize);

using Image = uint8_t[kSettingsFileSize];

// The settings in memory as the file holds them.
void fillImage(Image image) {
    std::memcpy(image + kShellField.offset, shellProgram, kShellField.size);
    std::memcpy(image + kGoldEdField.offset, goldEdPath, kGoldEdField.size);
    image[kNoBackupsField.offset] = noBackups;
    std::memcpy(image + kColoursField.offset, colourScheme, kColoursField.size);
    image[kMinSectionField.offset] = static_cast<uint8_t>(minSection & 0xFF);
    image[kMinSectionField.offset + 1] = static_cast<uint8_t>((minSection >> 8) & 0xFF);
    image[kSyncField.offset] = syncCommented;
}

void takeImage(const Image image) {
    std::memcpy(shellProgram, image + kShellField.offset, kShellField.size);
    std::memcpy(goldEdPath, image + kGoldEdField.offset, kGoldEdField.size);
    noBackups = image[kNoBackupsField.offset];
    std::memcpy(colourScheme, image + kColoursField.offset, kColoursField.size);
    minSection = static_cast<int16_t>(image[kMinSectionField.offset] |
                                      (image[kMinSectionField.offset + 1] << 8));
    syncCommented = image[kSyncField.offset];
}

// A field without its NUL would run into whatever follows it in memory; one that
// has it keeps every stored byte, so that writing the settings back changes none
// after the end marker.
void endField(char* field, size_t size) {
    if (std::memchr(field, '\0', size) == nullptr) field[size - 1] = '\0';
}

// Why a link at the settings file's name is not written through; null when it may be.
const char* refusedLink(platform::LinkLead lead) {
    switch (lead) {
        case platform::LinkLead::kNoLink:
        case platform::LinkLead::kOwnFile:
            return nullptr;
        case platform::LinkLead::kNothing:
            return " Settings not written: MORVANTE.CFG links to a missing file ";
        case platform::LinkLead::kNotAFile:
            return " Settings not written: MORVANTE.CFG links to something not a file ";
        case platform::LinkLead::kOthersFile:
            return " Settings not written: MORVANTE.CFG links to another user's file ";
        case platform::LinkLead::kOthersLink:
            return " Settings not written: MORVANTE.CFG is a link of another user's ";
    }
    return nullptr;
}

// The bytes the file holds after the image: an older, longer file keeps them. False
// when an existing file cannot be opened (read-only, or no regular file).
bool readTail(std::string& tail) {
    tail.clear();
    if (!platform::fileExists(kSettingsName)) return true;
    platform::BinaryFile old;
    if (!old.open(kSettingsName, platform::BinaryFile::Mode::ReadWrite)) return false;
    char chunk[4096];
    size_t skip = kSettingsFileSize;
    for (size_t n; (n = old.read(chunk, sizeof chunk)) > 0;) {
        const size_t from = skip < n ? skip : n;
        skip -= from;
        tail.append(chunk + from, n - from);
    }
    return true;
}

}  // namespace

bool readSettings() {
    settingsChanged = 0;
    std::string name = kSettingsName;
    if (!platform::fileExists(name)) {
        name = startDirectory + kSettingsName;
        if (!platform::fileExists(name)) return false;
    }
    platform::BinaryFile file;
    if (!file.open(name, platform::BinaryFile::Mode::ReadWrite)) return false;
    uint8_t bytes[kSettingsFileSize];
    const size_t size = file.read(bytes, sizeof bytes);
    file.close();
    takeSettings(bytes, size);
    shellProgramSet = platform::fileExists(shellProgram) ? 1 : 0;
    return true;
}

void takeSettings(const uint8_t* bytes, size_t size) {
    // The read goes as far as the file does; the bytes past its end keep what
    // memory held, so a short file leaves those defaults in force.
    Image image;
    fillImage(image);
    if (size > 0) std::memcpy(image, bytes, std::min(size, sizeof image));
    takeImage(image);
    endField(shellProgram, sizeof shellProgram);
    endField(goldEdPath, sizeof goldEdPath);
}

bool writeSettings() {
    if (!settingsChanged) return false;
    // Cleared first: a write that fails is not tried again.
    settingsChanged = 0;

    // A link planted at the name must not make the program write where it points.
    if (const char* why = refusedLink(platform::whereLinkLeads(kSettingsName))) {
        showWideErrorBox(why);
        return false;
    }
    std::string tail;
    if (!readTail(tail)) return false;
    Image image;
    fillImage(image);
    std::string bytes(reinterpret_cast<const char*>(image), sizeof image);
    bytes += tail;
    // A new file renamed into place, as the documents are saved: a write that fails
    // half-way leaves the old settings whole.
    return platform::saveFileBytes(kSettingsName, bytes, platform::LinkRule::kOwnFileOnly).saved;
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

}  // namespace app
