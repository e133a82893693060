#include "decide/PortMessages.h"

namespace tarvix {
namespace {

using platform::OpenCause;
using platform::PortRefusal;

// Windows' own \\.\COMn says nothing the number does not.
std::string PortName(const PortRefusal& r) {
  const bool own = r.Path == "\\\\.\\COM" + std::to_string(r.Com);
  return PortLabel(r.Com, own ? std::string() : r.Path);
}

std::string Holders(const std::vector<platform::PortHolder>& holders) {
  std::string text;
  for (const platform::PortHolder& h : holders) {
    if (!text.empty()) text += ", ";
    text += (h.Program.empty() ? "a program" : h.Program) + " (process " + std::to_string(h.Pid) + ")";
  }
  return text;
}

}  // namespace

std::string PortLabel(int com, const std::string& device) {
  const std::string name = "COM" + std::to_string(com);
  return device.empty() ? name : name + " (" + device + ")";
}

std::string PortOpenFailureText(const PortRefusal& r) {
  const std::string port = PortName(r);
  const platform::OpenFailure& f = r.Failure;
  switch (f.Cause) {
    case OpenCause::None:
      return port + " is open.";
    case OpenCause::HeldByOther:
      if (f.Holders.empty()) {
        return port + " is in use by another program. Close the program that uses it, then try again.";
      }
      return port + " is in use by another program: " + Holders(f.Holders) +
             ". Close that program, then try again.";
    case OpenCause::PermissionDenied:
      return port + " may not be opened by this user (permission denied). Serial ports belong to the "
                    "group dialout: add this user with the command \"sudo adduser $USER dialout\", "
                    "then log in again.";
    case OpenCause::NoSuchDevice:
      return port + " is not there. Plug in the unit's adapter, or name the unit's port in the "
                    "configuration file ([Ports]).";
    case OpenCause::Unplugged:
      return port + " has no device behind it: its adapter is unplugged, or the port has no hardware. "
                    "Plug the unit in, then try again.";
    case OpenCause::NotASerialPort:
      return port + " is not a serial port. Name the unit's serial device in the configuration file ([Ports]).";
    case OpenCause::Other:
      break;
  }
  return port + " cannot be opened" + (f.Detail.empty() ? std::string(".") : ": " + f.Detail + ".");
}

std::string RefusedPortsText(const std::vector<PortRefusal>& refused) {
  std::string text;
  for (const PortRefusal& r : refused) {
    if (!platform::WorthTelling(r)) continue;
    if (!text.empty()) text += "\n";
    text += PortOpenFailureText(r);
  }
  return text;
}

}  // namespace tarvix
