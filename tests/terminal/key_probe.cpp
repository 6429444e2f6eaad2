// A scan-code viewer on the real terminal: a shadowed, titled window that shows
// the BIOS key word and the shift-state byte of every key, read straight from the
// keyboard buffer. Esc twice, or Alt-Q, ends it. The tmux test drives it.
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/key_words.h"
#include "platform/terminal_backend.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

using screen::closeWindow;
using screen::doubleFrame;
using screen::drawWindowTitle;
using screen::initScreen;
using screen::openWindow;
using screen::presentScreen;
using screen::putText;
using screen::SavedWindow;
using screen::screenColumns;
using screen::screenRows;
using screen::setCursorType;
using screen::videoBuffer;

namespace {

using keys::kEsc;
const uint16_t kAltQ = platform::altCharWord('q');
constexpr int kLeft = 16, kTop = 6, kRight = 63, kBottom = 19;  // the window's frame
constexpr int kHistoryRows = kBottom - kTop - 5;

void fillDesktop() {
    for (int i = 0; i < screenRows * screenColumns; ++i) {
        videoBuffer[i * 2] = 0xB0;  // light shade
        videoBuffer[i * 2 + 1] = 0x17;
    }
}

// The interior: the last key on its first row, earlier ones below, newest first.
void showKey(int count, uint16_t word, uint8_t flags, const std::string& history) {
    char line[64];
    std::snprintf(line, sizeof line, "KEY #%03d WORD %04X FLAGS %02X", count, word, flags);
    putText(kLeft + 2, kTop + 1, line, 14, 1);
    int row = 0;
    size_t start = 0;
    while (row < kHistoryRows && start < history.size()) {
        const size_t end = history.find('\n', start);
        putText(kLeft + 2, kTop + 4 + row, history.substr(start, end - start).c_str(), 15, 1);
        start = end + 1;
        ++row;
    }
}

}  // namespace

int main() {
    if (const std::string problem = platform::TerminalBackend::startProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }
    platform::TerminalBackend terminal;
    platform::setBackend(&terminal);
    terminal.printOnUserScreen("Key probe: press keys; Esc twice or Alt-Q ends it.\n");
    initScreen();
    fillDesktop();
    SavedWindow window = openWindow(kLeft, kTop, kRight, kBottom, 15, 1, doubleFrame, 1);
    drawWindowTitle(window, " Key probe ", 15, 1);
    putText(kLeft + 2, kTop + 1, "KEY #000 WORD ---- FLAGS --", 14, 1);
    putText(kLeft + 2, kBottom - 1, "\x18\x19\x1a\x1b  Esc twice or Alt-Q ends", 11, 1);
    setCursorType(0);
    terminal.takeTerminal();

    std::string history;
    uint16_t previous = 0;
    int count = 0;
    platform::MouseDriver lastMouse = terminal.mouseDriver();
    int clickCount = 0;
    bool done = false;
    while (!done) {
        presentScreen();
        terminal.readInput(1000);
        const platform::MouseDriver& m = terminal.mouseDriver();
        if (m.buttons != lastMouse.buttons || m.x != lastMouse.x || m.y != lastMouse.y) {
            char line[48];
            std::snprintf(line, sizeof line, "MOUSE %04X X %03d Y %03d", m.buttons, m.x, m.y);
            putText(kLeft + 2, kTop + 2, line, 10, 1);
            lastMouse = m;
        }
        // Each press also waits as a click, however soon its release came.
        while (!terminal.waitingClicks().empty()) {
            const platform::MouseClick click = terminal.takeClick();
            ++clickCount;
            char line[48];
            std::snprintf(line, sizeof line, "CLICK #%03d %04X X %03d Y %03d", clickCount,
                          click.buttons, click.x, click.y);
            putText(kLeft + 2, kTop + 3, line, 10, 1);
        }
        // Straight from the BIOS buffer, as the scan-code viewer reads it.
        while (!done && terminal.keyWaiting()) {
            // As the key reader takes it: the shift bits are the key's own.
            const uint16_t word = terminal.takeKey().word;
            const uint8_t flags = terminal.keyboardFlags();
            ++count;
            char entry[40];
            std::snprintf(entry, sizeof entry, "#%03d %04X %02X    ", count, word, flags);
            history = entry + std::string("\n") + history;
            showKey(count, word, flags, history);
            done = word == kAltQ || (word == kEsc && previous == kEsc);
            previous = word;
        }
    }
    presentScreen();
    closeWindow(window);
    terminal.giveBackTerminal();
    terminal.printOnUserScreen("Key probe ended after " + std::to_string(count) + " keys.\n");
    return 0;
}
