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

// Gives the signals back their default action.
void CloseSignalPipe();

}  // namespace tarvix::platform
