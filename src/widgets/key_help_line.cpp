#include "widgets/key_help_line.h"

#include <algorithm>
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

std::string keyHelpLineFor(uint16_t context, int width) {
    std::string line = keyHelpLines[context];
    const auto extra = static_cast<size_t>(std::max(0, width - static_cast<int>(line.size())));
    // The widest gap takes the room, so that the keys after it keep to the right end;
    // a line of no gap, or whose blanks at the end are wider than any gap (its keys
    // keep to the left), is padded after its end.
    const size_t lastKey = line.find_last_not_of(' ');
    if (lastKey == std::string::npos) return line + std::string(extra, ' ');
    size_t gapAt = line.size(), gapLength = 1;
    for (size_t at = 0; at < lastKey;) {
        const size_t start = line.find("  ", at);
        if (start == std::string::npos || start > lastKey) break;
        const size_t end = line.find_first_not_of(' ', start);
        if (end - start >= gapLength) gapAt = start, gapLength = end - start;
        at = end;
    }
    if (line.size() - lastKey - 1 > gapLength) gapAt = line.size();
    line.insert(gapAt, extra, ' ');
    return line;
}

void refreshKeyHelp() {
    if (noteContext != 65535) {
        if (helpContext == noteContext) return;
        endKeyHelpNote();
    }
    if (helpContext == widgetsState.keyHelpShown || helpContext >= kHelpContexts) return;
    putText(0, screenRows - 1, keyHelpLineFor(helpContext, screen::screenColumns).c_str(),
            slotForeground(kSlotBottomString), slotBackground(kSlotBottomString));
    widgetsState.keyHelpShown = helpContext;
}

void resetKeyHelp() {
    widgetsState.keyHelpShown = WidgetsState{}.keyHelpShown;
    noteContext = 65535;
}

void showKeyHelpNote(const char* text) {
    std::string row(text);
    row.resize(static_cast<size_t>(screenColumns), ' ');
    putText(0, screenRows - 1, row.c_str(), slotForeground(kSlotBottomString),
            slotBackground(kSlotBottomString));
    noteContext = helpContext;
}

void endKeyHelpNote() {
    if (noteContext == 65535) return;
    noteContext = 65535;
    widgetsState.keyHelpShown = WidgetsState{}.keyHelpShown;
}

}  // namespace widgets
