#include "doc/file_question.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/key_words.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "widgets/help_context.h"

namespace doc {

using widgets::helpContext;
using widgets::kHelpLineEdit;

using screen::halfColumns;
using screen::KeyCode;
using screen::nameInRoom;
using screen::openWindow;
using screen::putTextAtCursor;
using screen::readKey;
using screen::SavedWindow;
using screen::screenColumns;
using screen::showMessageBox;
using screen::slotBackground;
using screen::slotForeground;

namespace {

constexpr size_t kMinNameRoom = 16;  // columns a window text keeps for a file name

// The letters on the Y and N keys of a Russian layout, in code page 866: the answer
// is the key, whichever layout is on. As scan codes, 141 is Ctrl-Up and 146 Ctrl-Ins.
constexpr KeyCode kCapitalEn = 141, kSmallEn = 173;  // on the Y key
constexpr KeyCode kCapitalTe = 146, kSmallTe = 226;  // on the N key

}  // namespace

std::string windowText(std::string_view before, const char* name, std::string_view after) {
    const size_t around = before.size() + after.size() + 4;
    const auto width = static_cast<size_t>(screenColumns);
    const size_t room = around + kMinNameRoom < width ? width - around : kMinNameRoom;
    return std::string(before) + nameInRoom(name, room) + std::string(after);
}

SavedWindow openTextWindow(const char* text, int slot) {
    const int half = static_cast<int>(std::strlen(text) / 2);
    return openWindow(screen::aroundHalves(-half - 1, -2, half + 1, 0),
                      {.foreground = slotForeground(slot), .background = slotBackground(slot)},
                      [shown = std::string(text)](SavedWindow) { putTextAtCursor(shown.c_str()); });
}

void showWideErrorBox(const char* text) {
    const auto half = static_cast<int16_t>(std::strlen(text) / 2);
    showMessageBox(text, halfColumns - half - 1, halfColumns + half + 1);
}

int askYesOrNo(ExtendedKeys extended) {
    for (;;) {
        helpContext = kHelpLineEdit;  // its help page covers the questions about files
        KeyCode key = readKey();
        if (key == keys::kCharExtended) {
            key = readKey();
            if (extended == ExtendedKeys::kIgnored) continue;
        }
        if (key == 'Y' || key == 'y' || key == kCapitalEn || key == kSmallEn) return 1;
        if (key == 'N' || key == 'n' || key == kCapitalTe || key == kSmallTe) return 0;
    }
}

}  // namespace doc
