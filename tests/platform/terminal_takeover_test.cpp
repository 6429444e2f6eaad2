// The real terminal backend on a pseudo-terminal: the bytes it writes when it takes
// the terminal and gives it back, on every way out, and what it does around a child.
// Each case runs in a child process of its own (ncurses, signal handlers and atexit
// are process-wide), with the pty as its controlling terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_signals.h"

namespace platform {
namespace {

constexpr char kTaken[] = "@@TAKEN@@";

struct PtyRun {
    std::string output;
    int status = -1;       // the raw wait status
    bool stopped = false;  // the child stopped (and was killed) instead of ending
};

void mark(int fd, const std::string& text) {
    [[maybe_unused]] ssize_t n = write(fd, text.data(), text.size());
}

// Runs body in a child whose controlling terminal is a new 80 x rows pty under TERM=term.
PtyRun runOnPty(const char* term, const std::function<void(int fd)>& body, int rows = 24) {
    PtyRun run;
    struct winsize size = {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(master);
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        setenv("TERM", term, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        body(slave);
        std::exit(0);
    }
    close(slave);
    // Read until the child has ended and the pty has nothing more (EIO once all is
    // closed, or a pause once the child has ended: a process it left behind may hold
    // the pty).
    bool ended = false;
    for (int waited = 0; waited < 1000; ++waited) {
        struct pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) {
                run.output.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno != EINTR && errno != EAGAIN) break;
        }
        if (ended) break;
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG | WUNTRACED);
        if (done == pid && WIFSTOPPED(status)) {
            run.stopped = true;
            break;
        }
        if (done == pid) {
            run.status = status;
            ended = true;
        }
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &run.status, 0);
    }
    close(master);
    return run;
}

// A terminfo capability through tput, the program's own reading not involved.
std::string tput(const char* term, const char* name) {
    const std::string command = std::string("tput -T ") + term + " " + name + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string visible(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) out += c == 0x1b ? std::string("\\e") : std::string(1, c);
    return out;
}

// What taking the terminal asks for, with what undoes it.
struct ModePair {
    const char* name;
    std::string on, off;
};

std::vector<ModePair> modePairs(const char* term) {
    std::vector<ModePair> pairs = {
        {"metaSendsEscape", "\x1b[?1036s\x1b[?1036h", "\x1b[?1036r"},
        {"modifyOtherKeys", "\x1b[>4;1m", "\x1b[>4m"},
        {"kitty keyboard flags", "\x1b[>1u", "\x1b[<u"},
    };
    if (!tput(term, "kmous").empty())
        pairs.push_back({"mouse", "\x1b[?1000h\x1b[?1006h", "\x1b[?1006l\x1b[?1000l"});
    if (const std::string smkx = tput(term, "smkx"); !smkx.empty())
        pairs.push_back({"keypad mode", smkx, tput(term, "rmkx")});
    if (const std::string smcup = tput(term, "smcup"); !smcup.empty())
        pairs.push_back({"alternate screen", smcup, tput(term, "rmcup")});
    else
        pairs.push_back({"no alternate screen: cleared", "", "\x1b[H\x1b[J"});
    return pairs;
}

// Every mode set before the marker is undone after it.
void expectEveryModeUndone(const char* term, const PtyRun& run, const std::string& way) {
    const size_t taken = run.output.find(kTaken);
    ASSERT_NE(taken, std::string::npos) << way << ": the terminal was never taken\n"
                                        << visible(run.output);
    const std::string take = run.output.substr(0, taken);
    const std::string give = run.output.substr(taken);
    EXPECT_EQ(run.output.find("$<"), std::string::npos)
        << term << ", " << way << ": terminfo padding written as text: " << visible(run.output);
    for (const ModePair& m : modePairs(term)) {
        EXPECT_NE(take.find(m.on), std::string::npos)
            << term << ", " << way << ": " << m.name << " not asked for: " << visible(take);
        EXPECT_NE(give.find(m.off), std::string::npos)
            << term << ", " << way << ": " << m.name << " not undone: " << visible(give);
    }
}

class TerminalTakeover : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (tput("xterm", "smkx").empty()) GTEST_SKIP() << "tput is not installed";
    }
};

void takeAndMark(TerminalBackend& t, int fd) {
    t.takeTerminal();
    mark(fd, kTaken);
}

TEST_P(TerminalTakeover, GiveBackUndoesEveryModeOnEveryWayOut) {
    const char* term = GetParam();
    struct Way {
        std::string name;
        std::function<void(TerminalBackend&, int)> leave;
        int exitStatus;  // or the signal that ends the child, as -signal
    };
    std::vector<Way> ways = {
        {"given back", [](TerminalBackend& t, int) { t.giveBackTerminal(); }, 0},
        {"SIGTERM",
         [](TerminalBackend& t, int) {
             raise(SIGTERM);
             t.readInput(0);
         },
         128 + SIGTERM},
        {"SIGHUP",
         [](TerminalBackend& t, int) {
             raise(SIGHUP);
             t.readInput(0);
         },
         128 + SIGHUP},
        {"SIGSEGV", [](TerminalBackend&, int) { raise(SIGSEGV); }, -SIGSEGV},
        {"exit without giving back", [](TerminalBackend&, int) { std::exit(3); }, 3},
    };
    // Every other signal whose default ends the process ends it as SIGTERM does.
    for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU})
        ways.push_back({sigabbrev_np(sig),
                        [sig](TerminalBackend& t, int) {
                            raise(sig);
                            t.readInput(0);
                        },
                        128 + sig});
    for (int sig : {SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ways.push_back({sigabbrev_np(sig), [sig](TerminalBackend&, int) { raise(sig); }, -sig});
    // These are ignored: the program goes on to its own end.
    for (int sig : {SIGPIPE, SIGXFSZ})
        ways.push_back({std::string(sigabbrev_np(sig)) + " ignored",
                        [sig](TerminalBackend& t, int) {
                            raise(sig);
                            t.readInput(0);
                            t.giveBackTerminal();
                        },
                        0});
    for (const Way& way : ways) {
        const PtyRun run = runOnPty(term, [&way](int fd) {
            TerminalBackend t(fd, fd);
            takeAndMark(t, fd);
            way.leave(t, fd);
        });
        expectEveryModeUndone(term, run, way.name);
        if (way.exitStatus >= 0) {
            EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == way.exitStatus)
                << way.name << ": status " << run.status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == -way.exitStatus)
                << way.name << ": status " << run.status;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalTakeover,
                         ::testing::Values("xterm-256color", "screen-256color", "linux", "vt100"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// Closing a terminal sends two hang-ups; the second must not end the program before
// the emergency copies are written.
TEST(TerminalSignals, SecondEndingSignalDoesNotCutTheEndingShort) {
    const PtyRun run = runOnPty("xterm-256color", [](int fd) {
        static int hookFd = fd;
        TerminalBackend t(fd, fd);
        setTerminationHook([] {
            raise(SIGHUP);  // the kernel's hang-up, during the save
            raise(SIGTERM);
            mark(hookFd, "@@SAVED@@");
        });
        takeAndMark(t, fd);
        raise(SIGHUP);  // the shell's hang-up...
        raise(SIGHUP);  // ...and the kernel's, before the program came round to it
        t.readInput(0);
    });
    EXPECT_NE(run.output.find("@@SAVED@@"), std::string::npos) << "the ending was cut short";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 128 + SIGHUP)
        << "status " << run.status;
}

// An interactive shell makes itself the terminal's foreground group; killed with
// SIGKILL it cannot hand the terminal back, and the editor must take it itself.
TEST(TerminalChild, ForegroundIsTakenBackAfterAChildKilledOutright) {
    if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash";
    const PtyRun run = runOnPty("xterm-256color", [](int fd) {
        TerminalBackend t(fd, fd);
        takeAndMark(t, fd);
        t.runChild("/bin/bash", {"--norc", "--noprofile", "-i", "-c", "kill -9 $$"});
        mark(fd, tcgetpgrp(fd) == getpgrp() ? "@@FOREGROUND@@" : "@@BACKGROUND@@");
        t.giveBackTerminal();
    });
    EXPECT_FALSE(run.stopped) << "the editor was stopped setting the terminal modes";
    EXPECT_NE(run.output.find("@@FOREGROUND@@"), std::string::npos) << visible(run.output);
}

// SIGTERM or SIGHUP while the shell runs: the copies are written at once, the child
// is hung up (an interactive shell ignores SIGTERM) and the program ends although the
// child may not; status 128 + the signal.
TEST(TerminalChild, AnEndingSignalWhileAChildRunsWritesTheCopiesAtOnceAndHangsItUp) {
    if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash";
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> command;  // sends the signal to the editor itself
        const char* hungUp;                // what the child prints on its hang-up
    };
    const std::vector<Case> cases = {
        {"a child in the editor's own group",
         SIGTERM,
         {"/bin/sh", "-c",
          "trap '' TERM; trap 'echo @@CHILD-HUNG-UP@@; exit 0' HUP; kill -TERM $PPID; "
          "while :; do sleep 0.05; done"},
         "@@CHILD-HUNG-UP@@"},
        {"an interactive shell in a group of its own",
         SIGTERM,
         {"/bin/bash", "--norc", "--noprofile", "-i", "-c",
          "trap 'echo @@BASH-HUNG-UP@@' EXIT; kill -TERM $PPID; sleep 20"},
         "@@BASH-HUNG-UP@@"},
        {"the terminal closed",
         SIGHUP,
         {"/bin/bash", "--norc", "--noprofile", "-i", "-c",
          "trap 'echo @@BASH-HUNG-UP@@' EXIT; kill -HUP $PPID; sleep 20"},
         "@@BASH-HUNG-UP@@"},
        // One that ignores both is left behind after a short wait.
        {"a child that ignores the hang-up",
         SIGTERM,
         {"/bin/sh", "-c", "trap '' TERM HUP; kill -TERM $PPID; sleep 3"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PtyRun run = runOnPty("xterm-256color", [&c](int fd) {
            static int hookFd = fd;
            TerminalBackend t(fd, fd);
            setTerminationHook([] { mark(hookFd, "@@COPIES@@"); });
            takeAndMark(t, fd);
            const std::vector<std::string> arguments(c.command.begin() + 1, c.command.end());
            t.runChild(c.command[0], arguments);
            mark(fd, "@@WAITED-FOR-THE-CHILD@@");
        });
        const size_t copies = run.output.find("@@COPIES@@");
        EXPECT_NE(copies, std::string::npos) << visible(run.output);
        EXPECT_EQ(run.output.find("@@WAITED-FOR-THE-CHILD@@"), std::string::npos);
        if (c.hungUp) {
            EXPECT_LT(copies, run.output.find(c.hungUp))
                << "the copies waited for the child: " << visible(run.output);
        }
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 128 + c.signal)
            << "status " << run.status;
    }
}

// A screen of "AaAa..." (no runs for the terminal to compress), as the screen
// layer's video buffer would hold it.
void draw(std::vector<uint8_t>& cells, char ch) {
    for (size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = static_cast<uint8_t>(i % 4 == 0 ? ch : ch - 'A' + 'a');
        cells[i + 1] = 0x07;
    }
}

// A terminal whose mouse button the test holds down, as a press the terminal
// reported would.
class TerminalWithHeldButton : public TerminalBackend {
  public:
    using TerminalBackend::TerminalBackend;
    void holdLeftButton() { mouse.buttons = 1; }
};

TEST(TerminalChild, ScreenComesFromTheVideoBufferAroundDelaysChildrenAndTakeBacks) {
    const PtyRun run = runOnPty("xterm-256color", [](int fd) {
        TerminalWithHeldButton t(fd, fd);
        std::vector<uint8_t> video(24 * 80 * 2);
        draw(video, 'A');
        takeAndMark(t, fd);
        t.present(video.data());
        draw(video, 'B');  // drawn, not presented: a tune follows
        mark(fd, "@@DELAY@@");
        t.delay(1);
        draw(video, 'C');  // drawn, and the terminal lent out for a line of text
        mark(fd, "@@PRINT@@");
        t.printOnUserScreen("text\n");
        mark(fd, "@@CHILD@@");
        t.holdLeftButton();  // pressed when the child started; the release is lost
        draw(video, 'D');
        t.runChild("/bin/true", {});
        mark(fd, t.mouseDriver().buttons == 0 ? "@@RELEASED@@" : "@@HELD@@");
        t.giveBackTerminal();
    });
    const std::string& out = run.output;
    const size_t delay = out.find("@@DELAY@@"), print = out.find("@@PRINT@@"),
                 child = out.find("@@CHILD@@");
    ASSERT_TRUE(delay != std::string::npos && print != std::string::npos &&
                child != std::string::npos)
        << visible(out);
    EXPECT_NE(out.substr(delay, print - delay).find("BbBbBbBb"), std::string::npos)
        << "the screen was not presented before the delay";
    EXPECT_NE(out.substr(print, child - print).find("CcCcCcCc"), std::string::npos)
        << "the terminal was repainted from the last presented copy";
    const std::string afterChild = out.substr(child);
    const size_t given = afterChild.find("\x1b[?1049l");
    EXPECT_LT(afterChild.find("DdDdDdDd"), given) << "not presented before the child";
    EXPECT_NE(out.find("@@RELEASED@@"), std::string::npos) << "the button stays down";
}

// One frame per key: the cursor goes out with the cells of the next present, in the
// same write, not as an update of its own.
TEST(TerminalFrames, CursorGoesOutWithTheNextFrame) {
    const PtyRun run = runOnPty("xterm-256color", [](int fd) {
        TerminalBackend t(fd, fd);
        std::vector<uint8_t> video(24 * 80 * 2);
        draw(video, 'A');
        takeAndMark(t, fd);
        t.present(video.data());
        mark(fd, "@@CURSOR@@");
        t.setCursor(2, 9, 4);
        mark(fd, "@@PRESENT@@");
        video[0] = 'Z';
        t.present(video.data());
        mark(fd, "@@END@@");
        t.giveBackTerminal();
    });
    const std::string& out = run.output;
    const size_t cursor = out.find("@@CURSOR@@"), present = out.find("@@PRESENT@@"),
                 end = out.find("@@END@@");
    ASSERT_TRUE(cursor != std::string::npos && present != std::string::npos &&
                end != std::string::npos)
        << visible(out);
    EXPECT_EQ(present, cursor + std::strlen("@@CURSOR@@"))
        << "setCursor wrote: " << visible(out.substr(cursor, present - cursor));
    const std::string frame = out.substr(present, end - present);
    EXPECT_NE(frame.find('Z'), std::string::npos) << visible(frame);
    EXPECT_NE(frame.find("\x1b[5;10H"), std::string::npos)
        << "cursor not placed: " << visible(frame);
}

// A stop from outside gives the whole terminal back before the process stops, and
// continuing takes it again, every mode re-sent; a stop that cannot be caught
// (SIGSTOP) is made good when the process is continued. The editor runs as a job in
// a process group of its own, in the foreground, as a shell with job control starts
// it: there the stop is not discarded as it is in an orphaned group.
TEST(TerminalSignals, AStopGivesTheTerminalBackAndContinuingTakesItAgain) {
    const char* term = "xterm-256color";
    for (const int stop : {SIGTSTP, SIGSTOP}) {
        SCOPED_TRACE(sigabbrev_np(stop));
        const PtyRun run = runOnPty(term, [stop](int fd) {
            const pid_t job = fork();
            if (job == 0) {
                setpgid(0, 0);
                takeForeground(fd);
                TerminalBackend t(fd, fd);
                std::vector<uint8_t> video(24 * 80 * 2);
                draw(video, 'A');
                takeAndMark(t, fd);
                t.present(video.data());
                raise(stop);
                t.readInput(0);
                mark(fd, "@@RESUMED@@");
                t.giveBackTerminal();
                std::exit(0);
            }
            int status = 0;
            waitpid(job, &status, WUNTRACED);
            mark(fd, WIFSTOPPED(status) ? "@@STOPPED@@" : "@@NEVER-STOPPED@@");
            kill(job, SIGCONT);
            waitpid(job, &status, 0);
            std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
        });
        const std::string& out = run.output;
        const size_t taken = out.find(kTaken), stopped = out.find("@@STOPPED@@"),
                     resumed = out.find("@@RESUMED@@");
        ASSERT_TRUE(taken != std::string::npos && stopped != std::string::npos &&
                    resumed != std::string::npos && taken < stopped && stopped < resumed)
            << visible(out);
        const std::string whileStopped = out.substr(taken, stopped - taken);
        const std::string afterwards = out.substr(stopped, resumed - stopped);
        for (const ModePair& m : modePairs(term)) {
            if (stop == SIGTSTP) {
                EXPECT_NE(whileStopped.find(m.off), std::string::npos)
                    << m.name << " not undone before the stop: " << visible(whileStopped);
            }
            EXPECT_NE(afterwards.find(m.on), std::string::npos)
                << m.name << " not asked for again: " << visible(afterwards);
        }
        if (stop == SIGTSTP) {
            EXPECT_NE(whileStopped.find(tput(term, "cnorm")), std::string::npos)
                << "the cursor is not shown before the stop: " << visible(whileStopped);
        }
        // The whole screen again, though nothing changed meanwhile.
        EXPECT_NE(afterwards.find("AaAaAaAa"), std::string::npos)
            << "no repaint: " << visible(afterwards);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
            << "status " << run.status;
    }
}

TEST(TerminalSize, EightyByTwentyFourIsEnough) {
    struct Case {
        int columns, rows;
        bool fits;
    };
    for (const Case c :
         {Case{80, 24, true}, Case{80, 23, false}, Case{79, 24, false}, Case{120, 60, true}}) {
        struct winsize size = {};
        size.ws_row = static_cast<unsigned short>(c.rows);
        size.ws_col = static_cast<unsigned short>(c.columns);
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        setenv("TERM", "xterm-256color", 1);
        const std::string problem = TerminalBackend::startProblem(slave, slave);
        if (c.fits)
            EXPECT_EQ(problem, "") << c.columns << " x " << c.rows;
        else
            EXPECT_EQ(problem, "MORVANTE needs a terminal of at least 80 x 24; this one is " +
                                   std::to_string(c.columns) + " x " + std::to_string(c.rows) +
                                   ".");
        close(master);
        close(slave);
    }
}

// Without cursor addressing nothing could be drawn where it belongs.
TEST(TerminalSize, ATerminalThatCannotPlaceTheCursorIsRefused) {
    struct Case {
        const char* term;
        const char* problem;
    };
    for (const Case c :
         {Case{"dumb", "MORVANTE cannot place the cursor on the terminal type \"dumb\"."},
          Case{"xterm-256color", ""}, Case{"vt100", ""}}) {
        struct winsize size = {};
        size.ws_row = 24;
        size.ws_col = 80;
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        setenv("TERM", c.term, 1);
        EXPECT_EQ(TerminalBackend::startProblem(slave, slave), c.problem) << c.term;
        close(master);
        close(slave);
    }
}

}  // namespace
}  // namespace platform
