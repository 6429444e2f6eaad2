// Commands on the current line as a whole: switching it between active and
// commented, inserting a line, deleting it.
#pragma once

#include <cstdint>

#include "editor/command_table.h"

class EditFile;
class EditorView;

// Space: a leading ";" goes, or one comes in front; the line's spare character
// makes room, so the text is changed in place.
int16_t switchComment(EditorView& view, int16_t key);
// Ins and Ctrl-Ins: a copy of the current line (an empty line with Ctrl) before
// it; the bar stays on the index, which now holds the new line. Told whether the key
// was the extended Ins, since R (and Ctrl-Ins's character) have the same numbers.
int16_t insertLine(EditorView& view, CommandKey key);
// Del: the current line goes, unless it is the only one.
int16_t deleteLine(EditorView& view, int16_t key);

// Makes room in file's line array for `more` lines, keeping one slot spare. The array
// grows when it is full, so editing is limited by memory only. 0 when memory ran out.
int makeRoomForLines(EditFile& file, int32_t more);
