#include "editor/command_table.h"

#include "doc/edit_file.h"
#include "editor/block_commands.h"
#include "editor/editor_view.h"
#include "editor/goto_line_command.h"
#include "editor/include_command.h"
#include "editor/line_commands.h"
#include "editor/line_edit.h"
#include "editor/move_commands.h"
#include "editor/pane_commands.h"
#include "editor/save_command.h"
#include "editor/scan_code_viewer.h"
#include "editor/search_commands.h"
#include "editor/sync_commands.h"
#include "editor/undo_commands.h"
#include "platform/key_words.h"
#include "widgets/key_help_line.h"
#include "widgets/menu_list.h"

namespace editor {

using widgets::kListHandled;

namespace {

using keys::scanOf;

// F1 never reaches the editor; the character with its number (";") does nothing.
int16_t ignoreKey(EditorView&, int16_t) {
    return kListHandled;
}

// Most commands act on the key's number alone.
template <int16_t (*handler)(EditorView&, int16_t)>
int16_t onNumber(EditorView& view, CommandKey key) {
    return handler(view, key.number);
}

struct Command {
    uint8_t key;  // character or scan code: a character with a listed code acts alike
    CommandHandler handler;
};

// The table of the editor. Keys not listed go to the list loop unchanged (Esc ends
// it, PgUp and PgDn page).
constexpr Command kCommands[] = {
    {keys::kCharCtrlEnter, onNumber<openIncludeFileCommand>},
    {keys::kCharEnter, onNumber<editCurrentLine>},
    {keys::kCharSpace, onNumber<switchComment>},
    {keys::kCharCtrlY, redoChange},
    {keys::kCharCtrlZ, undoChange},
    {scanOf(keys::kAltBackspace), undoChange},
    {keys::kCharKeypadDown, onNumber<moveDown>},
    {keys::kCharKeypadUp, onNumber<moveUp>},
    {scanOf(keys::kF1), onNumber<ignoreKey>},  // the character ";": F1 itself is a global key
    {scanOf(keys::kF2), saveFileNow},
    {scanOf(keys::kF3), onNumber<askForOtherPane>},
    {scanOf(keys::kF4), onNumber<markBlock>},
    {scanOf(keys::kF5), onNumber<goToLine>},
    {scanOf(keys::kF6), onNumber<showScanCode>},
    {scanOf(keys::kF7), onNumber<search>},
    {scanOf(keys::kF8), onNumber<syncOtherPaneCommand>},
    {scanOf(keys::kHome), onNumber<barToPageTop>},
    {scanOf(keys::kUp), onNumber<moveUp>},
    {scanOf(keys::kEnd), onNumber<barToPageBottom>},
    {scanOf(keys::kDown), onNumber<moveDown>},
    {scanOf(keys::kIns), insertLine},
    {scanOf(keys::kDel), onNumber<deleteLine>},
    {scanOf(keys::kShiftF4), onNumber<pasteBlock>},
    {scanOf(keys::kShiftF7), onNumber<continueSearch>},
    {scanOf(keys::kCtrlF8), onNumber<switchSyncCommented>},
    {scanOf(keys::kAltF4), onNumber<copyBlock>},
    {scanOf(keys::kAltF8), onNumber<switchAutoSync>},
    {scanOf(keys::kCtrlEnd), onNumber<toLastLine>},
    {scanOf(keys::kCtrlPgDn), onNumber<nextSection>},
    {scanOf(keys::kCtrlHome), onNumber<toFirstLine>},
    {scanOf(keys::kCtrlPgUp), onNumber<previousSection>},
    {scanOf(keys::kCtrlIns), insertLine},
    {keys::kCharMouseClick, onNumber<mouseClick>},
};

}  // namespace

CommandHandler commandFor(int16_t key) {
    for (const Command& command : kCommands)
        if (command.key == key) return command.handler;
    return nullptr;
}

int16_t dispatchCommand(EditorView& view, CommandKey key) {
    // A note the last command left on the bottom row gives way to the keys.
    widgets::endKeyHelpNote();
    const CommandHandler handler = commandFor(key.number);
    const int16_t command = handler ? handler(view, key) : key.number;
    // Whatever the command changed is one step to take back.
    view.commandDone();
    // Queued once the command is done: a window the command opens (a field, a
    // message, the scan-code viewer, an include file) would take the F8 as its key.
    queueAutoSync(key.number);
    return command;
}

}  // namespace editor
