#include "editor/pane_commands.h"

#include "editor/pane_state.h"
#include "platform/key_words.h"

int16_t askForOtherPane(EditFile&, int16_t) {
    editorResult = twoPaneMode ? 3 : 2;
    return keys::kCharEnter;
}
