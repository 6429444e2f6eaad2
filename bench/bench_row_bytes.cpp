// Bytes the terminal backend sends when the attributes of one 78-cell row change,
// as when the bar of a list or the editor moves onto a line. Target: at most 120.
#include <cstdio>
#include <vector>

#include "platform/terminal_backend.h"
#include "pty_terminal.h"
#include "run_figures.h"

namespace {

constexpr int kRow = 10;
constexpr int kTarget = 120;
constexpr int kMoves = 21;

void setRowAttribute(std::vector<uint8_t>& cells, uint8_t attribute) {
    for (int c = 1; c <= 78; ++c) cells[(kRow * 80 + c) * 2 + 1] = attribute;
}

}  // namespace

int main() {
    PtyTerminal pty;
    platform::TerminalBackend terminal(pty.slave(), pty.slave());
    std::vector<uint8_t> cells(static_cast<size_t>(terminal.rows()) * 80 * 2);
    for (int r = 0; r < terminal.rows(); ++r) {
        for (int c = 0; c < 80; ++c) {
            const char text[] = "Port          COM1        ; the modem's serial port";
            const int i = c - 2;
            uint8_t ch = (c == 0 || c == 79) ? 0xBA : ' ';
            if (i >= 0 && i < static_cast<int>(sizeof text) - 1) ch = static_cast<uint8_t>(text[i]);
            cells[(r * 80 + c) * 2] = ch;
            cells[(r * 80 + c) * 2 + 1] = 0x1F;
        }
    }
    terminal.takeTerminal();
    terminal.present(cells.data());
    pty.settle();

    // The bar goes on and off the row; each present changes 78 attributes.
    std::vector<long long> sent;
    for (int i = 0; i < kMoves; ++i) {
        setRowAttribute(cells, i % 2 == 0 ? 0x70 : 0x1F);
        const long long before = pty.bytes();
        terminal.present(cells.data());
        pty.settle(30);
        sent.push_back(pty.bytes() - before);
    }
    terminal.giveBackTerminal();
    const Spread<long long> s = spreadOf(sent);
    std::printf(
        "bench_row_bytes: %lld bytes for one 78-cell row changing attributes "
        "(median of %d, min %lld, max %lld); target at most %d: %s\n",
        s.median, kMoves, s.best, s.worst, kTarget, s.median <= kTarget ? "met" : "MISSED");
    return 0;
}
