#include "widgets/key_help_line.h"

#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "widgets/widgets_state.h"

namespace widgets {

using screen::kSlotBottomString;
using screen::putText;
using screen::screenRows;
using screen::slotBackground;
using screen::slotForeground;

namespace {

#define PLAIN_LINE \
    " F1-Help                                                             Alt-X-Exit "

}  // namespace

const char keyHelpLines[kHelpContexts][81] = {
    PLAIN_LINE,  // main menu
    PLAIN_LINE,  // "Min Section" field
    " F1-Help    F3-New File    Enter-Edit File          Esc-Main Menu    Alt-X-Exit ",
    PLAIN_LINE,  // About box
    PLAIN_LINE,  // colours: slots
    PLAIN_LINE,  // colours: samples
    PLAIN_LINE,  // GoldEd path
    " F1-Help F3-New F4-Block F5-Goto F6-Scan Code F7-Search F8-Cynchronize Two Files",
    " F1-Help   Enter-Edit Section                       Esc-Main Menu    Alt-X-Exit ",
    PLAIN_LINE,  // line editing, save question
    PLAIN_LINE,  // shell program chooser
    PLAIN_LINE,  // file chooser
};

#undef PLAIN_LINE

void refreshKeyHelp() {
    if (helpContext == widgetsState.keyHelpShown || helpContext >= kHelpContexts) return;
    putText(0, screenRows - 1, keyHelpLines[helpContext], slotForeground(kSlotBottomString),
            slotBackground(kSlotBottomString));
    widgetsState.keyHelpShown = helpContext;
}

void resetKeyHelp() {
    widgetsState.keyHelpShown = WidgetsState{}.keyHelpShown;
}

}  // namespace widgets
