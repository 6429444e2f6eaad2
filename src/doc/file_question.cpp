#include "doc/file_question.h"

#include <cstdint>
#include <cstring>

#include "platform/key_words.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "widgets/help_context.h"

namespace doc {

using widgets::helpContext;
using widgets::kHelpFileQuestion;
using widgets::kHelpLineEdit;

using screen::doubleFrame;
using screen::halfColumns;
using screen::KeyCode;
using screen::nameInRoom;
using screen::openWindow;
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
constexpr KeyCode kCapitalVe = 130, kSmallVe = 162;  // on the D key

}  // namespace

std::string windowText(std::string_view before, const char* name, std::string_view after) {
    const size_t around = before.size() + after.size() + 4;
    const auto width = static_cast<size_t>(screenColumns);
    const size_t room = around + kMinNameRoom < width ? width - around : kMinNameRoom;
    return std::string(before) + nameInRoom(name, room) + std::string(after);
}

SavedWindow openTextWindow(const char* text, int slot) {
    const auto half = static_cast<int16_t>(std::strlen(text) / 2);
    return openWindow(halfColumns - half - 1, 10, halfColumns + half + 1, 12, slotForeground(slot),
                      slotBackground(slot), doubleFrame, 1);
}

void showWideErrorBox(const char* text) {
    const auto half = static_cast<int16_t>(std::strlen(text) / 2);
    showMessageBox(text, halfColumns - half - 1, halfColumns + half + 1);
}

namespace {

// Yes, No or (when show) Show, from keys read until one of them comes.
Answer readAnswer(ExtendedKeys extended, bool show) {
    for (;;) {
        helpContext = show ? kHelpFileQuestion : kHelpLineEdit;
        KeyCode key = readKey();
        bool isExtended = false;
        if (key == keys::kCharExtended) {
            key = readKey();
            isExtended = true;
            if (extended == ExtendedKeys::kIgnored) continue;
        }
        if (key == 'Y' || key == 'y' || key == kCapitalEn || key == kSmallEn) return Answer::kYes;
        if (key == 'N' || key == 'n' || key == kCapitalTe || key == kSmallTe) return Answer::kNo;
        if (show && !isExtended &&
            (key == 'D' || key == 'd' || key == kCapitalVe || key == kSmallVe))
            return Answer::kShow;
    }
}

}  // namespace

int askYesOrNo(ExtendedKeys extended) {
    return readAnswer(extended, false) == Answer::kYes ? 1 : 0;
}

Answer askYesNoOrShow(ExtendedKeys extended) {
    const Answer answer = readAnswer(extended, true);
    // What follows the answer (a box, the next question) shows the plain keys, as
    // after the other questions.
    if (answer != Answer::kShow) helpContext = kHelpLineEdit;
    return answer;
}

}  // namespace doc
