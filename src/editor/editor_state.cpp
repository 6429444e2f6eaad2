#include "editor/editor_state.h"

#include "editor/block_commands.h"
#include "editor/goto_line_command.h"
#include "editor/search_commands.h"

uint8_t sectionDisplayOff = 0;
uint8_t autoSync = 0;

void resetEditorState() {
    sectionDisplayOff = 0;
    autoSync = 0;
    clearClipboard();
    searchText[0] = '\0';
    gotoLineNumber = 0;
}
