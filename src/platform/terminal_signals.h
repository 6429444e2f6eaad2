// Signals while the program owns the terminal. Ending signals (SIGTERM, SIGHUP,
// SIGINT and every other whose default is to end the process), a stop from outside
// (SIGTSTP), SIGCONT and SIGWINCH are only noted here and acted on by the backend
// outside the handler, since restoring the terminal and writing emergency copies is
// no work for a signal handler. SIGPIPE and SIGXFSZ are ignored, so that a write
// fails with an error the program reports. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) is served on an alternate stack with async-signal-safe calls only: the
// terminal is put back with write(2), the emergency copies are written (see
// crash_copies.h), and the signal's default action ends the program.
#pragma once

#include <cstddef>

struct termios;
struct sigaction;

namespace platform {

// Called after the terminal has been restored on an ending signal, before the
// program exits: the place to write emergency copies of modified files.
void setTerminationHook(void (*hook)());
// Runs the hook once: a second call (the ending reached again on another road) does
// nothing.
void callTerminationHook();

// Sets the disposition of sig (a handler, SIG_IGN or SIG_DFL) with no flags and no
// extra signals blocked, keeping the old one in *old when asked. Without SA_RESTART a
// blocking call returns when the signal comes, so the program serves it at once.
void setSignalAction(int sig, void (*handler)(int), struct sigaction* old = nullptr);

// Installs the handlers once; later calls do nothing.
void installTerminalSignals();

// What a fatal signal writes to outFd and the terminal modes it puts back on inFd
// while the program owns the terminal; cleared again when it gives it back. The
// crash's notices go to the last outFd armed (standard error before any).
void armEmergencyReset(int inFd, int outFd, const char* bytes, size_t length,
                       const struct termios& shellModes);
void disarmEmergencyReset();

// Holds every ending signal back for the rest of the process: once the ending has
// begun (closing a terminal sends two hang-ups), no further one may cut short the
// emergency copies.
void blockEndingSignals();

// Readable while a noted signal waits to be served; poll it with the input.
int signalWakeFd();
void drainSignalWake();
// The ending signal that arrived, or 0. It stays noted.
int pendingTermination();
// Whether the window changed size since the last call.
bool takeResize();
// Whether a stop (SIGTSTP) was asked for since the last call.
bool takeStopRequest();
// Whether the process was continued (SIGCONT) since the last call.
bool takeContinued();
// Stops the process as SIGTSTP's own action does and returns once it is continued
// (at once in an orphaned process group, which the system never stops so).
void stopProcess();

}  // namespace platform
