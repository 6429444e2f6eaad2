#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/terminal_signals.h"

namespace platform {

namespace {

// How long a child hung up at the program's end is waited for.
constexpr int kHangUpWaitMs = 1000;
constexpr int kHangUpPollMs = 20;

// The editor's dispositions while the child runs: Ctrl-C and Ctrl-\ are the child's
// alone, and a stop (Ctrl-Z in a child of the editor's own process group) stops the
// editor with it, as it stops any program that waits for another; the terminal is the
// child's meanwhile, so there is nothing to give back first.
struct ChildSignals {
    struct sigaction oldInt, oldQuit, oldStop;
    ChildSignals() {
        setSignalAction(SIGINT, SIG_IGN, &oldInt);
        setSignalAction(SIGQUIT, SIG_IGN, &oldQuit);
        setSignalAction(SIGTSTP, SIG_DFL, &oldStop);
    }
    ~ChildSignals() {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
        sigaction(SIGTSTP, &oldStop, nullptr);
    }
};

// A descriptor that polls readable once the child has ended, or -1 without one.
int childEndFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Sends SIGHUP, as a closed terminal would, to the child's process group when it made
// one of its own (an interactive shell does), otherwise to the child alone, since the
// group is then the editor's and its parent's; then SIGCONT, should it be stopped.
// Waits up to kHangUpWaitMs for it to end; true when it did, with its wait status.
bool hangUpChild(pid_t pid, int& status) {
    const pid_t group = getpgid(pid);
    const pid_t target = group > 0 && group != getpgrp() ? -group : pid;
    kill(target, SIGHUP);
    kill(target, SIGCONT);
    for (int waited = 0; waited < kHangUpWaitMs; waited += kHangUpPollMs) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return false;
        poll(nullptr, 0, kHangUpPollMs);
    }
    return false;
}

// Waits for the child. An ending signal noted meanwhile does not wait for it: the
// emergency copies are written at once (the editor only waits, the lines are all
// in memory), then the child is hung up. False when the wait failed or was cut short.
bool waitForChild(pid_t pid, int& status) {
    const int endFd = childEndFd(pid);
    const int wakeFd = signalWakeFd();
    bool ended = false;
    for (;;) {
        const pid_t done = waitpid(pid, &status, endFd >= 0 || wakeFd >= 0 ? WNOHANG : 0);
        if (done == pid) {
            ended = true;
            break;
        }
        if (done < 0 && errno != EINTR) break;
        if (pendingTermination() != 0) {
            blockEndingSignals();
            callTerminationHook();
            hangUpChild(pid, status);
            break;
        }
        if (done < 0) continue;  // interrupted without a wait of its own
        struct pollfd fds[2] = {{endFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        // Without a descriptor for the child's end, a short wait stands in for it.
        const int timeout = endFd >= 0 ? -1 : 100;
        if (poll(fds, 2, timeout) > 0 && fds[1].revents != 0) drainSignalWake();
    }
    if (endFd >= 0) close(endFd);
    return ended;
}

// In the child: never returns. Reports the errno of a failed start through errorFd.
// Pre: both argument vectors were built before fork, since the speaker thread may
// hold the allocator's lock at the moment of the fork.
[[noreturn]] void execChild(char* const* argv, char* const* shArgv, int errorFd) {
    signal(SIGINT, SIG_DFL);  // ignored dispositions would survive exec
    signal(SIGQUIT, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);  // the editor's own choice, not the child's
    signal(SIGXFSZ, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    execv(argv[0], argv);
    // A script without "#!": the shell reads it, as execvp would have it.
    if (errno == ENOEXEC) execv(shArgv[0], shArgv);
    const int error = errno;
    [[maybe_unused]] ssize_t n = write(errorFd, &error, sizeof error);
    _exit(127);
}

}  // namespace

int runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // The pipe closes on a successful exec; a failed one sends its errno through it.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> shArgv{const_cast<char*>("/bin/sh")};
    shArgv.insert(shArgv.end(), argv.begin(), argv.end());

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) return -1;

    ChildSignals childSignals;
    const pid_t pid = fork();
    if (pid < 0) {
        close(errorPipe[0]);
        close(errorPipe[1]);
        return -1;
    }
    if (pid == 0) {
        close(errorPipe[0]);
        execChild(argv.data(), shArgv.data(), errorPipe[1]);
    }
    close(errorPipe[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(errorPipe[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(errorPipe[0]);

    int status = 0;
    if (!waitForChild(pid, status)) return -1;
    if (got == static_cast<ssize_t>(sizeof error)) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

void takeForeground(int fd) {
    if (!isatty(fd)) return;
    const pid_t mine = getpgrp();
    if (tcgetpgrp(fd) == mine) return;
    struct sigaction old;
    setSignalAction(SIGTTOU, SIG_IGN, &old);
    tcsetpgrp(fd, mine);
    sigaction(SIGTTOU, &old, nullptr);
}

}  // namespace platform
