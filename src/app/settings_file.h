// MORVANTE.CFG: the program's own settings, a 285-byte image of the globals that
// hold them, read once at start-up and written only after something changed.
//
// Layout (no header, no version): 0 shellProgram (132 bytes, the whole field),
// 132 goldEdPath (132), 264 noBackups (1), 265 colourScheme (17, slot 0 first),
// 282 minSection (2, low byte first), 284 syncCommented (1).
#pragma once

#include <cstddef>
#include <cstdint>

namespace app {

constexpr size_t kSettingsFileSize = 285;

struct AppSettings {
    // The program the DOS shell runs; empty for the plain command interpreter.
    char shellProgram[132] = "";
    // GoldEd's configuration directory, ending with a backslash.
    char goldEdPath[132] = "";
    // The values in memory differ from the file and must be written.
    uint8_t settingsChanged = 0;
    // shellProgram names an existing file or directory.
    uint8_t shellProgramSet = 0;
};

// The settings, kept in the program's state (program_state.h), under the names the
// program uses.
extern char (&shellProgram)[132];
extern char (&goldEdPath)[132];
extern uint8_t& settingsChanged;
extern uint8_t& shellProgramSet;

// Looks for MORVANTE.CFG in the current directory, then in startDirectory, and
// reads the first one found: true when a file was read, false when none was (or
// it is read-only), with the defaults left in force. A short file fills the fields it
// reaches. Clears settingsChanged.
bool readSettings();
// The half of readSettings after the file is read: the settings from its first
// size bytes (more than kSettingsFileSize are not looked at). Leaves settingsChanged
// and shellProgramSet, which readSettings sets from the disk.
void takeSettings(const uint8_t* bytes, size_t size);

// When settingsChanged is set: clears it and writes the image over the start of
// MORVANTE.CFG in the current directory, creating it when missing; a longer old
// file keeps its bytes after the image. The file is written as the documents are,
// a new file renamed into place. A MORVANTE.CFG that is a symbolic link is written
// through only when it leads to an existing regular file of the user's own;
// otherwise nothing is written and a box says why. A read-only file is not
// written. The file in startDirectory is never written. True when the file
// was written.
bool writeSettings();

// The stored values and both flags back to the program's defaults (for tests).
void resetSettings();

}  // namespace app
