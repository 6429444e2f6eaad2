// The editor's command table: every key number the editor acts on, with the small
// handler that carries the command out.
#pragma once

#include <cstdint>

namespace editor {
class EditorView;
}

namespace editor {

// The key a command runs for: its number (a character, or an extended key's scan
// code; a character acts like the extended key with its number) and whether it came
// as an extended key.
struct CommandKey {
    int16_t number;
    bool extended;
};

// A command: what it does to the view, and the list command the loop acts on next
// (a move, a redraw, nothing, or the end of the loop).
using CommandHandler = int16_t (*)(EditorView& view, CommandKey key);

// The handler of a key number (a character, or the scan code of an extended key),
// or null for a key the list loop handles itself.
CommandHandler commandFor(int16_t key);

// Commands a handler gives back to end the editing loop with a request for the
// editing screen; no key has their numbers.
enum EditorCommand : int16_t {
    kCommandSecondFile = 256,  // open a second file below this one
    kCommandSwitchPane = 257,  // give the keyboard to the other pane
};

// The body of the editor's translateKey: runs the key's command and queues the
// automatic F8. Keys without a command are returned unchanged.
int16_t dispatchCommand(EditorView& view, CommandKey key);

}  // namespace editor
