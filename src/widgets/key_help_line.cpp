/*
 * Draws the keys of the current help context on the bottom screen row, and records in
 * widgetsState.keyHelpShown which line is there so that refreshKeyHelp draws only on a change. A
 * note can take the row over: noteContext holds the context it was shown in, and while that
 * context lasts refreshKeyHelp leaves the note alone. Once the context changes, the note is ended
 * and the recorded line forgotten, so the keys are drawn again.
 */
#include "widgets/key_help_line.h"

#include <string>

#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "widgets/widgets_state.h"

namespace widgets {

using screen::kSlotBottomString;
using screen::putText;
using screen::screenColumns;
using screen::screenRows;
using screen::slotBackground;
using screen::slotForeground;

namespace {

#define PLAIN_LINE \
    " F1-Help                                                             Alt-X-Exit "

// The context a note on the bottom row was shown in, or 65535 while none shows.
uint16_t noteContext = 65535;

}  // namespace

const char keyHelpLines[kHelpContexts][81] = {
    PLAIN_LINE,  // main menu
    PLAIN_LINE,  // "Min Section" field
    " F1-Help  F3-New File  F4-Check Set-up Enter-Edit File Esc-Main Menu Alt-X-Exit ",
    PLAIN_LINE,  // About box
    PLAIN_LINE,  // colours: slots
    PLAIN_LINE,  // colours: samples
    PLAIN_LINE,  // GoldEd path
    " F1-Help F3-New F4-Block F5-Goto F6-Scan Code F7-Search F8-Cynchronize Two Files",
    " F1-Help   Enter-Edit Section                       Esc-Main Menu    Alt-X-Exit ",
    PLAIN_LINE,  // line editing, the other questions about a file
    PLAIN_LINE,  // shell program chooser
    PLAIN_LINE,  // file chooser
    " F1-Help          Enter-Go to the Line         Esc-File List         Alt-X-Exit ",
    " F1-Help    Y-Yes    N-No    D-Show the Changes                                 ",
    " F1-Help          \x18\x19 PgUp PgDn Home End-Scroll         Esc-Back to the Question ",
};

#undef PLAIN_LINE

void refreshKeyHelp() {
    // A note is showing: keep it while its context lasts, otherwise end it, which also makes the
    // check below draw the keys.
    if (noteContext != 65535) {
        if (helpContext == noteContext) return;
        endKeyHelpNote();
    }
    // A context beyond the table has no line and leaves the row as it is.
    if (helpContext == widgetsState.keyHelpShown || helpContext >= kHelpContexts) return;
    putText(0, screenRows - 1, keyHelpLines[helpContext], slotForeground(kSlotBottomString),
            slotBackground(kSlotBottomString));
    widgetsState.keyHelpShown = helpContext;
}

void resetKeyHelp() {
    // A fresh WidgetsState's value, so the next refresh sees a change and draws.
    widgetsState.keyHelpShown = WidgetsState{}.keyHelpShown;
    noteContext = 65535;
}

void showKeyHelpNote(const char* text) {
    std::string row(text);
    // Pads with spaces or cuts to the screen width: a 10-character note on 80 columns gets 70
    // spaces, covering the whole key line.
    row.resize(static_cast<size_t>(screenColumns), ' ');
    putText(0, screenRows - 1, row.c_str(), slotForeground(kSlotBottomString),
            slotBackground(kSlotBottomString));
    noteContext = helpContext;
}

void endKeyHelpNote() {
    if (noteContext == 65535) return;
    noteContext = 65535;
    // The keys under the note are gone, so the next refresh must draw them again.
    widgetsState.keyHelpShown = WidgetsState{}.keyHelpShown;
}

}  // namespace widgets
