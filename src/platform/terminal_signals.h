// Signals while the program owns the terminal. Ending signals (SIGTERM, SIGHUP,
// SIGINT) and SIGWINCH are only noted here and acted on by the backend outside the
// handler, since restoring the terminal and writing emergency copies is no work for
// a signal handler. Fatal signals put the terminal back with write(2) and re-raise.
#pragma once

#include <cstddef>

struct termios;
struct sigaction;

namespace platform {

// Called after the terminal has been restored on SIGTERM or SIGHUP, before the
// program exits: the place to write emergency copies of modified files.
void setTerminationHook(void (*hook)());
void callTerminationHook();

// Sets the disposition of sig (a handler, SIG_IGN or SIG_DFL) with no flags and no
// extra signals blocked, keeping the old one in *old when asked. Without SA_RESTART a
// blocking call returns when the signal comes, so the program serves it at once.
void setSignalAction(int sig, void (*handler)(int), struct sigaction* old = nullptr);

// Installs the handlers once; later calls do nothing.
void installTerminalSignals();

// What a fatal signal writes to outFd and the terminal modes it puts back on inFd
// while the program owns the terminal; cleared again when it gives it back.
void armEmergencyReset(int inFd, int outFd, const char* bytes, size_t length,
                       const struct termios& shellModes);
void disarmEmergencyReset();

// Holds SIGTERM, SIGHUP and SIGINT back for the rest of the process: once the ending
// has begun (closing a terminal sends two hang-ups), no further one may cut short the
// emergency copies.
void blockEndingSignals();

// Readable while a noted signal waits to be served; poll it with the input.
int signalWakeFd();
void drainSignalWake();
// The ending signal that arrived, or 0. It stays noted.
int pendingTermination();
// Whether the window changed size since the last call.
bool takeResize();

}  // namespace platform
