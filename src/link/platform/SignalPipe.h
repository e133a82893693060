#pragma once
// The termination signals (SIGTERM, SIGINT, SIGHUP on POSIX) turned into readable bytes,
// so that the program can end itself from its own event loop rather than inside a
// signal handler. One implementation per platform, chosen by the build.

namespace tarvix::platform {

// Installs the handlers once. Returns a descriptor that becomes readable when a
// signal arrives, or -1 when none could be made.
int OpenSignalPipe();

// Reads away what the signals wrote, so that the descriptor waits again.
void DrainSignalPipe(int fd);

// True once a signal has arrived since the pipe was opened, whoever has read the pipe.
// A wait on the GUI thread (a reply from the unit) asks it, since the pipe is only
// read from the event loop. Safe to call from any thread.
bool SignalArrived();

// Gives the signals back their default action and forgets an arrived signal.
void CloseSignalPipe();

}  // namespace tarvix::platform
