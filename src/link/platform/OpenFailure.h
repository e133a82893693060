#pragma once
// Why a serial port did not open, as the system told it. Plain records, no system
// header: the serial handle fills them in, the port component keeps the last one, and
// the decisions turn one into the operator's text.

#include <string>
#include <vector>

namespace tarvix::platform {

enum class OpenCause {
  None,              // it opened
  NoSuchDevice,      // nothing by that name (POSIX ENOENT; Windows: no such COM port)
  Unplugged,         // the name is there, the device behind it is not (ENXIO, ENODEV, EIO;
                     // Windows: the adapter has gone)
  PermissionDenied,  // this user may not open it (EACCES, EPERM)
  HeldByOther,       // another program has it (EBUSY, a lock; Windows: access denied)
  NotASerialPort,    // the name leads to something that is no terminal device
  Other,             // anything else; the system's own words are in Detail
};

// A program that has the device open, as the system names it.
struct PortHolder {
  long Pid = 0;
  std::string Program;  // the process's command name; empty when the system keeps it back
  bool operator==(const PortHolder&) const = default;
};

struct OpenFailure {
  OpenCause Cause = OpenCause::None;
  long SystemError = 0;  // errno on POSIX, GetLastError() on Windows; 0 when none
  std::string Detail;    // the system's text for SystemError
  // For HeldByOther, where the system tells them: the lock's owner first, then every
  // other process with a descriptor on the same device.
  std::vector<PortHolder> Holders;
};

// A COM port that did not open: its number, the path tried and why.
struct PortRefusal {
  int Com = 0;
  std::string Path;
  OpenFailure Failure;
  // The path came from the configuration's [Ports] or from the system's own port list,
  // not from the pattern: a port that is not there is then worth telling.
  bool Named = false;
};

// Whether the operator should hear of a port a scan could not open: one that is there
// but would not open, or one the configuration or the system's port list names. A
// number the pattern makes up with nothing behind it is no news.
inline bool WorthTelling(const PortRefusal& refusal) {
  switch (refusal.Failure.Cause) {
    case OpenCause::None:
      return false;
    case OpenCause::NoSuchDevice:
    case OpenCause::Unplugged:
      return refusal.Named;
    default:
      return true;
  }
}

}  // namespace tarvix::platform
