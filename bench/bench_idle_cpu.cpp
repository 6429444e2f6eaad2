// CPU time the key reader uses while it waits 10 s for a key that does not come,
// with an idle hook that keeps a clock on the screen as the status line does.
// Target: at most 0.05 s.
#include <sys/resource.h>

#include <cstdio>

#include "platform/terminal_backend.h"
#include "pty_terminal.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"

using screen::initScreen;
using screen::KeyCode;
using screen::presentScreen;
using screen::pushInput;
using screen::putText;
using screen::readKey;
using screen::setIdleHook;

namespace {

constexpr double kTarget = 0.05;
constexpr uint64_t kIdleMs = 10000;

uint64_t started = 0;
int lastSecond = -1;
int idleCalls = 0;
const uint8_t kEnter[] = {13};

// Redraws the clock when the second changes, and ends the wait after 10 s by
// queueing an Enter, the way a binding feeds the reader.
void idle() {
    ++idleCalls;
    platform::Backend& b = platform::backend();
    const platform::LocalTime t = b.localTime();
    if (t.second != lastSecond) {
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        putText(70, 0, clock, 0, 3);
        lastSecond = t.second;
    }
    if (b.milliseconds() - started >= kIdleMs) pushInput(kEnter, 1);
}

double cpuSeconds() {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main() {
    PtyTerminal pty;
    platform::TerminalBackend terminal(pty.slave(), pty.slave());
    platform::setBackend(&terminal);
    initScreen();
    terminal.takeTerminal();
    presentScreen();
    pty.settle();
    setIdleHook(idle);

    started = terminal.milliseconds();
    const double before = cpuSeconds();
    const KeyCode key = readKey();
    const double used = cpuSeconds() - before;
    const double waited = (terminal.milliseconds() - started) / 1000.0;
    terminal.giveBackTerminal();

    std::printf(
        "bench_idle_cpu: %.3f s of CPU in a %.1f s wait for a key (%d idle calls, "
        "key %d); target at most %.2f s: %s\n",
        used, waited, idleCalls, key, kTarget, used <= kTarget ? "met" : "MISSED");
    return 0;
}
