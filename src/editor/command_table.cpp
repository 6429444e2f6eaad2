#include "editor/command_table.h"

#include "editor/block_commands.h"
#include "editor/goto_line_command.h"
#include "editor/include_command.h"
#include "editor/line_commands.h"
#include "editor/line_edit.h"
#include "editor/move_commands.h"
#include "editor/pane_commands.h"
#include "editor/pane_state.h"
#include "editor/scan_code_viewer.h"
#include "editor/search_commands.h"
#include "editor/sync_commands.h"
#include "platform/key_words.h"
#include "widgets/menu_list.h"

namespace {

using keys::scanOf;

// F1 never reaches the editor; the character with its number (";") does nothing.
int16_t ignoreKey(EditFile&, int16_t) {
    return kListHandled;
}

struct Command {
    uint8_t key;  // character or scan code: a character with a listed code acts alike
    CommandHandler handler;
};

// The table of the editor. Keys not listed go to the list loop unchanged (Esc ends
// it, PgUp and PgDn page).
constexpr Command kCommands[] = {
    {keys::kCharCtrlEnter, openIncludeFileCommand},
    {keys::kCharEnter, editCurrentLine},
    {keys::kCharSpace, switchComment},
    {keys::kCharKeypadDown, moveDown},
    {keys::kCharKeypadUp, moveUp},
    {scanOf(keys::kF1), ignoreKey},  // the character ";": F1 itself is a global key
    {scanOf(keys::kF3), askForOtherPane},
    {scanOf(keys::kF4), markBlock},
    {scanOf(keys::kF5), goToLine},
    {scanOf(keys::kF6), showScanCode},
    {scanOf(keys::kF7), search},
    {scanOf(keys::kF8), syncOtherPaneCommand},
    {scanOf(keys::kHome), barToPageTop},
    {scanOf(keys::kUp), moveUp},
    {scanOf(keys::kEnd), barToPageBottom},
    {scanOf(keys::kDown), moveDown},
    {scanOf(keys::kIns), insertLine},
    {scanOf(keys::kDel), deleteLine},
    {scanOf(keys::kShiftF4), pasteBlock},
    {scanOf(keys::kShiftF7), continueSearch},
    {scanOf(keys::kCtrlF8), switchSyncCommented},
    {scanOf(keys::kAltF4), copyBlock},
    {scanOf(keys::kAltF8), switchAutoSync},
    {scanOf(keys::kCtrlEnd), toLastLine},
    {scanOf(keys::kCtrlPgDn), nextSection},
    {scanOf(keys::kCtrlHome), toFirstLine},
    {scanOf(keys::kCtrlPgUp), previousSection},
    {scanOf(keys::kCtrlIns), insertLine},
    {keys::kCharMouseClick, mouseClick},
};

}  // namespace

CommandHandler commandFor(int16_t key) {
    for (const Command& command : kCommands)
        if (command.key == key) return command.handler;
    return nullptr;
}

int16_t dispatchCommand(EditFile& view, int16_t key) {
    editorResult = 1;
    const CommandHandler handler = commandFor(key);
    const int16_t command = handler ? handler(view, key) : key;
    // Queued once the command is done: a window the command opens (a field, a
    // message, the scan-code viewer, an include file) would take the F8 as its key.
    queueAutoSync(key);
    return command;
}
