// Bytes the terminal is sent when the bar of a 20-row list moves down one row: the
// list loop runs on the real terminal backend over a pseudo-terminal, and Down keys
// reach it through the terminal's input as typed keys would. Moves inside the page
// and moves that scroll the list are counted apart. Target: at most 250 bytes each.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal_backend.h"
#include "pty_terminal.h"
#include "run_figures.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/windows.h"
#include "widgets/desktop.h"
#include "widgets/key_help_line.h"
#include "widgets/menu_list.h"
#include "widgets/status_line.h"

using widgets::drawTitleLine;
using widgets::fillDesktop;
using widgets::RecordList;
using widgets::refreshKeyHelp;
using widgets::resetStatusLine;
using widgets::statusIdleHook;

using screen::closeWindow;
using screen::colourScheme;
using screen::doubleFrame;
using screen::initScreen;
using screen::kSlotMenuBorder;
using screen::kSlotMenuNormal;
using screen::kSlotMenuSelected;
using screen::openWindow;
using screen::presentScreen;
using screen::resetColourScheme;
using screen::resetKeyReader;
using screen::SavedWindow;
using screen::setIdleHook;
using screen::slotBackground;
using screen::slotForeground;

namespace {

constexpr int kTarget = 250;
constexpr int kRows = 20;
constexpr int kItems = 400;
constexpr int kWidth = 76;
constexpr int kScrollingMoves = 61;

PtyTerminal* pty = nullptr;
int keyPipe = -1;  // write end: bytes the "user" types
int downsSent = 0;
long long mark = 0;
std::vector<long long> sent;  // bytes per Down, in order

// Runs each time the list waits for a key: shows what the last Down changed, counts
// the bytes it cost, and types the next key.
void driveList() {
    statusIdleHook();
    presentScreen();
    pty->settle(30);
    if (downsSent > 0) sent.push_back(pty->bytes() - mark);
    const char* key = downsSent < kRows - 1 + kScrollingMoves ? "\x1b[B" : "\r";
    [[maybe_unused]] ssize_t n = write(keyPipe, key, std::char_traits<char>::length(key));
    ++downsSent;
    mark = pty->bytes();
}

}  // namespace

int main() {
    PtyTerminal terminalPty;
    pty = &terminalPty;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("pipe");
        return 1;
    }
    keyPipe = pipeFds[1];
    // Keys come through a pipe so that the benchmark can type them; the screen goes
    // to the pseudo-terminal.
    platform::TerminalBackend terminal(pipeFds[0], terminalPty.slave());
    platform::setBackend(&terminal);
    initScreen();
    resetKeyReader();
    resetColourScheme();
    resetStatusLine();

    // Configuration-like lines, each different, so that a scroll changes every row.
    static char items[kItems][kWidth + 1];
    for (int i = 0; i < kItems; ++i)
        std::snprintf(
            items[i], sizeof items[i], "%-*.*s", kWidth, kWidth,
            (std::string(i % 3 ? "" : ";") + "Keyword_" + std::to_string(i) + "      value " +
             std::to_string(i * 37 % 1000) + "   ; comment for line " + std::to_string(i))
                .c_str());

    fillDesktop();
    drawTitleLine();
    refreshKeyHelp();
    SavedWindow window = openWindow(2, 2, 79, 23, slotForeground(kSlotMenuBorder),
                                    slotBackground(kSlotMenuBorder), doubleFrame, 0);
    RecordList list(1, 1, kWidth, kRows, items, kWidth + 1, kItems);
    list.setColours(colourScheme[kSlotMenuSelected], colourScheme[kSlotMenuNormal]);

    terminal.takeTerminal();
    presentScreen();
    terminalPty.settle();
    setIdleHook(driveList);
    const int chosen = list.run(0);
    closeWindow(window);
    terminal.giveBackTerminal();
    close(pipeFds[0]);
    close(pipeFds[1]);

    // The first kRows - 1 Downs move the bar inside the page; the rest scroll.
    const std::vector<long long> inPage(sent.begin(), sent.begin() + (kRows - 1));
    const std::vector<long long> scrolling(sent.begin() + (kRows - 1), sent.end());
    const long long mIn = spreadOf(inPage).median;
    const Spread<long long> scroll = spreadOf(scrolling);
    std::printf(
        "bench_list_bar: %lld bytes per Down inside the page (median of %zu), %lld when the "
        "list scrolls (median of %zu, min %lld, max %lld); chose item %d; target at most %d: "
        "%s\n",
        mIn, inPage.size(), scroll.median, scrolling.size(), scroll.best, scroll.worst, chosen,
        kTarget, mIn <= kTarget && scroll.median <= kTarget ? "met" : "MISSED");
    return 0;
}
