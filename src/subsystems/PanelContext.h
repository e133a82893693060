#pragma once
// What every subsystem of the panel gets from the shell, instead of the main form: the
// shared state records, the exchange routines (with the port and the log behind them),
// the dialog service, the one place that reports errors, the command sink and the
// shell's own actions. Plain C++: a subsystem and its test need no window to use it.

#include <cstdint>
#include <string>
#include <vector>

#include "decide/EnergyRules.h"
#include "decide/ModelProfile.h"
#include "link/DeviceIdentity.h"
#include "link/ModelTraits.h"
#include "decide/StatusWords.h"

namespace tarvix {

class Communication;
class DialogService;
class ErrorGuard;
class LinkWorker;
class TCVComPort;

// Flags the subsystems share.
struct PanelFlags {
  bool DemoMode = false;        // started in demo mode
  bool PollInProgress = false;  // a status poll is running
};

// The shared state records, one of each for the whole run.
struct PanelState {
  DeviceIdentity Identity;  // written by the identity query only
  ModelTraits Traits;       // of Identity.Model, computed with it
  PanelFlags Flags;
  StatusMasks Masks;
  CapabilityFlags Capabilities;
  std::uint32_t SystemStatus = 0;  // the last system status word the poll read
  bool StatusKnown = true;         // false while the last poll could not read it
  EnergySettings Energy;           // shared by the energy box, its fields and the load
};

// Commands taken out of the deferred queue, and whether they go out raw.
struct QueuedCommands {
  std::vector<std::string> Commands;
  bool Raw = false;
};

// Where handlers hand their setting commands: the deferred queue.
class CommandSink {
 public:
  virtual ~CommandSink() = default;
  // A bare setting command, sent with the target prefix at the next tick; dropped while
  // commands are inhibited.
  virtual void QueuedCommandToPort(const std::string& command) = 0;
  // A line exactly as typed: the whole drain that sends it goes out raw.
  virtual void QueuedRawLineToPort(const std::string& line) = 0;
  // False while the queue holds all the commands it can take, so one that must not be
  // refused (the stop of a jog) can wait for a slot instead.
  virtual bool QueueHasRoom() const = 0;
  // What waits in the queue, taken out of it: a stop to an answering unit sends it first,
  // in the operator's order, then itself.
  virtual QueuedCommands TakeQueuedCommands() = 0;
  // A stop goes ahead of what waits: the fire and arm commands among it are dropped.
  virtual void DropSupersededByStop() = 0;
};

// What only the shell can do.
class ShellActions {
 public:
  virtual ~ShellActions() = default;
  virtual void ExitApp() = 0;
  virtual void RestartApp() = 0;
  // The configuration pass: identity, layout, probes and settings.
  virtual void Initialize() = 0;
  // True once the program is ending (exit or restart has run).
  virtual bool Ending() const = 0;
  virtual void SetStatusTimerEnabled(bool enabled) = 0;
  // Empties the command terminal's response list.
  virtual void ClearTerminal() = 0;
  // A line the panel says to the operator in the command terminal (a stop sent again).
  virtual void Tell(const std::string& text) = 0;
};

struct PanelContext {
  PanelState& State;
  TCVComPort& Port;
  // The exchange routines (Comm.Log() is the communication log): the link worker's.
  // The window's thread posts its exchanges as jobs through Link and never calls Comm's
  // exchanges itself.
  Communication& Comm;
  LinkWorker& Link;
  DialogService& Dialogs;
  ErrorGuard& Guard;
  CommandSink& Commands;
  ShellActions& Shell;
};

}  // namespace tarvix
