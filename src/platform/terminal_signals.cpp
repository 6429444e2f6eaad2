#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/crash_copies.h"

namespace platform {

namespace {

// Global because signal handlers can reach nothing else: the signal flags and what
// they act on, once per process.
void (*terminationHook)() = nullptr;

int wakePipe[2] = {-1, -1};
volatile sig_atomic_t pendingEnd = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t stopAsked = 0;
volatile sig_atomic_t continued = 0;

// The emergency reset, read by the fatal handler: only plain data and an atomic flag.
char resetBytes[256];
size_t resetLength = 0;
int resetIn = -1;
int resetOut = -1;
struct termios resetModes;
std::atomic<bool> resetArmed{false};
volatile sig_atomic_t noticeFd = 2;  // where a crash says which copies it wrote

// The stack a crash is served on: the one it happened on may be used up.
alignas(16) char alternateStack[1 << 16];

// Signals from outside whose default action would end the editor with every edit
// in memory: each ends it in order instead. SIGPIPE and SIGXFSZ, which a failed write
// raises, are ignored (below); the faults of the program itself are the fatal ones.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

void emergencyReset() {
    if (!resetArmed.exchange(false)) return;
    size_t done = 0;
    while (done < resetLength) {
        const ssize_t n = write(resetOut, resetBytes + done, resetLength - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    tcsetattr(resetIn, TCSANOW, &resetModes);
}

void wake() {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
    errno = saved;
}

void onEnding(int sig) {
    // A second ending signal changes nothing: the program is coming round to the
    // first, and ending at once here would lose the emergency copies.
    if (pendingEnd != 0) return;
    pendingEnd = sig;
    wake();
}

// Whether the handler set the flag since the last look, clearing it. Cleared only
// when found set: a signal that comes after the look is taken with the one found, or
// stays for the next look; none is lost.
bool taken(volatile sig_atomic_t& flag) {
    if (flag == 0) return false;
    flag = 0;
    return true;
}

void onResize(int) {
    resized = 1;
    wake();
}

void onStop(int) {
    stopAsked = 1;
    wake();
}

void onContinue(int) {
    continued = 1;
    wake();
}

void onFatal(int sig) {
    // From here a fault ends the program at once: each of these has its default
    // action again, and the kernel forces one that comes while held back.
    for (int s : kFatalSignals) setSignalAction(s, SIG_DFL);
    emergencyReset();
    writeCrashCopies(noticeFd);
    raise(sig);  // delivered when the handler returns, with the default action
}

void installFatalHandlers() {
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onFatal;
    sigfillset(&sa.sa_mask);  // nothing else is served until the copies are written
    sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : kFatalSignals) sigaction(sig, &sa, nullptr);
}

}  // namespace

void setSignalAction(int sig, void (*handler)(int), struct sigaction* old) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(sig, &sa, old);
}

void setTerminationHook(void (*hook)()) {
    terminationHook = hook;
}

void callTerminationHook() {
    void (*hook)() = terminationHook;
    terminationHook = nullptr;
    if (hook) hook();
}

void installTerminalSignals() {
    if (wakePipe[0] >= 0) return;
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    for (int sig : kEndingSignals) setSignalAction(sig, onEnding);
    installFatalHandlers();
    setSignalAction(SIGWINCH, onResize);
    setSignalAction(SIGTSTP, onStop);
    setSignalAction(SIGCONT, onContinue);
    // A closed pipe or a file-size limit must fail the write (EPIPE, EFBIG), which
    // the program reports, instead of killing the editor with every edit in memory.
    for (int sig : kIgnoredSignals) setSignalAction(sig, SIG_IGN);
}

void armEmergencyReset(int inFd, int outFd, const char* bytes, size_t length,
                       const struct termios& shellModes) {
    resetArmed = false;
    resetLength = std::min(length, sizeof resetBytes);
    std::memcpy(resetBytes, bytes, resetLength);
    resetIn = inFd;
    resetOut = outFd;
    resetModes = shellModes;
    noticeFd = outFd;
    resetArmed = true;
}

void disarmEmergencyReset() {
    resetArmed = false;
}

void blockEndingSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : kEndingSignals) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
}

int signalWakeFd() {
    return wakePipe[0];
}

void drainSignalWake() {
    char buf[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], buf, sizeof buf) > 0) {
    }
}

int pendingTermination() {
    return pendingEnd;
}

bool takeResize() {
    return taken(resized);
}

bool takeStopRequest() {
    return taken(stopAsked);
}

bool takeContinued() {
    return taken(continued);
}

void stopProcess() {
    struct sigaction own;
    setSignalAction(SIGTSTP, SIG_DFL, &own);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // the process stops here until SIGCONT
    sigaction(SIGTSTP, &own, nullptr);
}

}  // namespace platform
