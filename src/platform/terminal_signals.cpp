#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

void (*terminationHook)() = nullptr;

int wakePipe[2] = {-1, -1};
volatile sig_atomic_t pendingEnd = 0;
volatile sig_atomic_t resized = 0;

// The emergency reset, read by the fatal handler: only plain data and an atomic flag.
char resetBytes[256];
size_t resetLength = 0;
int resetIn = -1;
int resetOut = -1;
struct termios resetModes;
std::atomic<bool> resetArmed{false};

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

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

void onResize(int) {
    resized = 1;
    wake();
}

void onFatal(int sig) {
    emergencyReset();
    signal(sig, SIG_DFL);
    raise(sig);  // delivered when the handler returns, with the default action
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
    if (terminationHook) terminationHook();
}

void installTerminalSignals() {
    if (wakePipe[0] >= 0) return;
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    for (int sig : kEndingSignals) setSignalAction(sig, onEnding);
    for (int sig : kFatalSignals) setSignalAction(sig, onFatal);
    setSignalAction(SIGWINCH, onResize);
    // A file-size limit must fail the write (EFBIG), which the safe save reports,
    // instead of killing the editor with every edit in memory.
    setSignalAction(SIGXFSZ, SIG_IGN);
}

void armEmergencyReset(int inFd, int outFd, const char* bytes, size_t length,
                       const struct termios& shellModes) {
    resetArmed = false;
    resetLength = std::min(length, sizeof resetBytes);
    std::memcpy(resetBytes, bytes, resetLength);
    resetIn = inFd;
    resetOut = outFd;
    resetModes = shellModes;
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
    const bool r = resized != 0;
    resized = 0;
    return r;
}

}  // namespace platform
