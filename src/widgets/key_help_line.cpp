#include "widgets/key_help_line.h"

#include <algorithm>
#include <string>

#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"

namespace widgets {

using screen::kSlotBottomString;
using screen::putText;
using screen::screenRows;
using screen::slotBackground;
using screen::slotForeground;

namespace {

#define PLAIN_LINE \
    " F1-Help                                                             Alt-X-Exit "

// Global because it is what the one screen's bottom line shows; 65535 is no
// context, so that the first refresh draws.
uint16_t lastKeyHelpContext = 65535;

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

std::string keyHelpLineFor(uint16_t context, int width) {
    std::string line = keyHelpLines[context];
    const auto extra = static_cast<size_t>(std::max(0, width - static_cast<int>(line.size())));
    // The widest gap takes the room, so that the keys after it keep to the right end;
    // a line of no gap is padded after its end.
    size_t gapAt = line.size(), gapLength = 1;
    for (size_t at = 0; at < line.size();) {
        const size_t start = line.find("  ", at);
        if (start == std::string::npos) break;
        const size_t end = line.find_first_not_of(' ', start);
        if (end == std::string::npos) break;
        if (end - start >= gapLength) gapAt = start, gapLength = end - start;
        at = end;
    }
    line.insert(gapAt, extra, ' ');
    return line;
}

void refreshKeyHelp() {
    if (helpContext == lastKeyHelpContext || helpContext >= kHelpContexts) return;
    putText(0, screenRows - 1, keyHelpLineFor(helpContext, screen::screenColumns).c_str(),
            slotForeground(kSlotBottomString), slotBackground(kSlotBottomString));
    lastKeyHelpContext = helpContext;
}

void resetKeyHelp() {
    lastKeyHelpContext = 65535;
}

}  // namespace widgets
