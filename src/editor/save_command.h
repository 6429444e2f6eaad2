// F2 in the editor: the active pane's file written now, by the rules of the end, so
// that a program run from the shell reads the set-up as edited.
#pragma once

#include <cstdint>
#include <string>

#include "editor/command_table.h"

namespace editor {

// F2 (scan code 3Ch); the character "<", whose code that is, does nothing. A
// modified file is written (see EditFile::saveNow) and the bottom row says so until
// the next key; a failure shows its box and the edits stay. An unchanged file is
// not written again, and the bottom row says that.
int16_t saveFileNow(EditorView& view, CommandKey key);

// The bottom row's words after F2, for the file name and outcome (tests read them).
std::string saveNowNote(const char* fileName, bool saved, bool backupWritten);

}  // namespace editor
