#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/terminal_signals.h"

namespace platform {

namespace {

struct IgnoredSignals {
    struct sigaction oldInt, oldQuit;
    IgnoredSignals() {
        setSignalAction(SIGINT, SIG_IGN, &oldInt);
        setSignalAction(SIGQUIT, SIG_IGN, &oldQuit);
    }
    ~IgnoredSignals() {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
    }
};

// In the child: never returns. Reports the errno of a failed start through errorFd.
// Pre: both argument vectors were built before fork, since the speaker thread may
// hold the allocator's lock at the moment of the fork.
[[noreturn]] void execChild(char* const* argv, char* const* shArgv, int errorFd) {
    signal(SIGINT, SIG_DFL);  // ignored dispositions would survive exec
    signal(SIGQUIT, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);  // the editor's own choice, not the child's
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

    IgnoredSignals ignored;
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
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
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
