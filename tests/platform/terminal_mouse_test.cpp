// The real terminal backend reading mouse reports: what reaches the driver state and
// the queue of clicks when the terminal sends them. Each case runs in a child process
// (the backend installs process-wide signal handlers), reading from a pipe the case
// has filled, and reports on a second pipe.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal_backend.h"

namespace platform {
namespace {

// What the backend holds after one read of `input`, as one line of text.
std::string afterOneRead(const std::string& input) {
    int toBackend[2], report[2];
    if (pipe(toBackend) != 0 || pipe(report) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        setenv("TERM", "xterm-256color", 1);  // a terminal with mouse reports
        [[maybe_unused]] ssize_t n = write(toBackend[1], input.data(), input.size());
        TerminalBackend t(toBackend[0], toBackend[0]);
        t.readInput(100);
        std::string out = "keys " + std::to_string(t.waitingKeys().size()) + ", buttons " +
                          std::to_string(t.mouseDriver().buttons) + ", clicks";
        for (const MouseClick& c : t.waitingClicks())
            out += " [" + std::to_string(c.buttons) + " at " + std::to_string(c.x / 8) + "," +
                   std::to_string(c.y / 8) + " after " + std::to_string(c.keysAhead) + "]";
        n = write(report[1], out.data(), out.size());
        std::_Exit(0);
    }
    close(report[1]);
    close(toBackend[0]);
    close(toBackend[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(report[0]);
    waitpid(pid, nullptr, 0);
    return out;
}

// A quick click in xterm, rxvt-unicode or kitty, a touchpad tap or xdotool click
// sends the press and the release in one write: the click must outlast the release.
TEST(TerminalMouse, PressAndReleaseInOnePieceAreOneClickAtThePress) {
    struct Case {
        const char* name;
        std::string input;
        std::string holds;  // keys waiting, driver buttons, queued clicks
    } cases[] = {
        {"press and release", "\x1b[<0;11;4M\x1b[<0;11;4m",
         "keys 0, buttons 0, clicks [1 at 10,3 after 0]"},
        {"let go elsewhere", "\x1b[<0;11;4M\x1b[<0;40;9m",
         "keys 0, buttons 0, clicks [1 at 10,3 after 0]"},
        {"between two keys", "a\x1b[<0;2;3M\x1b[<0;2;3mb",
         "keys 2, buttons 0, clicks [1 at 1,2 after 1]"},
        {"two clicks", "\x1b[<0;11;4M\x1b[<0;11;4m\x1b[<1;5;6M\x1b[<1;5;6m",
         "keys 0, buttons 0, clicks [1 at 10,3 after 0] [4 at 4,5 after 0]"},
        {"a press alone", "\x1b[<0;11;4M", "keys 0, buttons 1, clicks [1 at 10,3 after 0]"},
        {"the old form, no SGR", "\x1b[M +%\x1b[M#+%",
         "keys 0, buttons 0, clicks [1 at 10,4 after 0]"},
        {"the wheel: three Ups, no click", "\x1b[<64;11;4M", "keys 3, buttons 0, clicks"},
    };
    for (const Case& c : cases) EXPECT_EQ(afterOneRead(c.input), c.holds) << c.name;
}

}  // namespace
}  // namespace platform
