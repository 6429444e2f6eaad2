// The editor's command table: every key number the editor acts on, with the small
// handler that carries the command out.
#pragma once

#include <cstdint>

class EditFile;

// A command: what it does to the file and its view's position, and the list command
// the loop acts on next (a move, a redraw, nothing, or the end of the loop).
using CommandHandler = int16_t (*)(EditFile& view, int16_t key);

// The handler of a key number (a character, or the scan code of an extended key),
// or null for a key the list loop handles itself.
CommandHandler commandFor(int16_t key);

// The body of the editor's translateKey: sets editorResult to 1, runs the key's
// command and queues the automatic F8. Keys without a command are returned
// unchanged.
int16_t dispatchCommand(EditFile& view, int16_t key);
