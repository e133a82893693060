/*
 * Builds the panel's window, connects its controls and timers to the subsystem controllers, and
 * steers start-up, polling and the end of the program. The constructor only wires; FormCreate then
 * chooses a station, loads the settings and starts the timers. After that the status timer drives
 * the poll and the task timer drains the queue, both over the same port. Dialogs and port waits
 * can run events in the middle of a handler, so ending_ is checked again after them. Once
 * StopTimers has set it, the timers stay off.
 */
#include "app/TMainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLocale>
#include <QMenuBar>
#include <QShortcut>
#include <QTextEdit>

#include "app/CommandTerminal.h"
#include "app/MainFormView.h"
#include "app/Relauncher.h"
#include "widgets/TerminalEchoList.h"
#include "subsystems/SettingsLoad.h"
#include "subsystems/EnergyController.h"
#include "subsystems/AutoFocusController.h"
#include "subsystems/EntryFieldController.h"
#include "subsystems/LaserController.h"
#include "subsystems/TurretController.h"
#include "subsystems/ZAxisController.h"
#include "link/LineFormat.h"
#include "link/ScopeExit.h"
#include "link/platform/Clock.h"
#include "link/platform/Environment.h"
#include "link/platform/SignalPipe.h"
#include "subsystems/ServiceController.h"
#include "subsystems/StatusPoll.h"
#include "widgets/TServiceForm.h"
#include "widgets/PendingPaint.h"
#include "widgets/WheelGuard.h"
#include "subsystems/AboutBox.h"
#include "subsystems/LaserUnlock.h"
#include "subsystems/RecipeMenu.h"
#include "subsystems/ScreenCapture.h"

namespace tarvix {
namespace {

// Each line break of this prompt is LF then CR, in that order.
const char* const kNoDeviceFound =
    "No device found. Try to reconnect?\n\r\n\r"
    "Make sure unit is fully powered on\n\r"
    "before selecting Yes";

const char* const kLogNotWritable =
    "Log file cannot be written to. Please run program from writable location. "
    "Logging will be disabled.";

const char* const kLogWriteFailed =
    "The communication log cannot be written any more (the disk may be full or the file "
    "removed). Logging has been switched off.";

// Filled by position: the order must follow the fields of StatusDisplays, since two displays of
// the same type could be swapped without a compile error.
StatusDisplays StatusDisplaysOf(MainFormView& v) {
  return {v.ZAxisgrp->ZAxisPositionlbl, v.AutoFocusgrp->FocusLevellbl, v.ZAxisgrp->ZAxisStatusList, v.AutoFocusgrp->AFStatusList,
          v.Turretgrp->TurretPositionlbl, v.SystemStatusGrp->SystemStatuslbl, v.SystemStatusGrp->SystemStatusList};
}

std::vector<LabeledEdit*> EntryFieldsOf(MainFormView& v) {
  return {v.Lasergrp->IRLevelAdj, v.Lasergrp->GreenLevelAdj, v.Lasergrp->UVLevelAdj,
          v.EnergyAdjKTZgrp->GeneralEnergyAdj, v.EnergyAdjKTZgrp->PolarizationAdj,
          v.EnergyAdjKTZgrp->BlendPercentKTZadj, v.Illuminationgrp->CoaxIllumAdj,
          v.Illuminationgrp->BacklightIllumAdj, v.ZAxisgrp->ZAxisActiveSpeedEdit,
          v.ZAxisgrp->ZAxisHomeSpeedEdit, v.ZAxisgrp->ZAxisStepAmountEdit, v.ZAxisgrp->PostHomePosEdit,
          v.AutoFocusgrp->AFTargetRangeEdit, v.AutoFocusgrp->AFFocusRangeEdit,
          v.AutoFocusgrp->AFDockingRangeEdit, v.AutoFocusgrp->AFHighSpeedEdit,
          v.AutoFocusgrp->AFLowSpeedEdit, v.Turretgrp->StepOffsetEdit, v.CutSizegrp->MagnificationEdit,
          v.CutSizegrp->XSizeEdit, v.CutSizegrp->YSizeEdit, v.CutSizegrp->AngleEdit};
}

// Follows each of the two exit commands, so an exit in which both go through spends at least 200
// ms here.
constexpr int kPauseAfterExitCommandMs = 100;
constexpr int kPauseBeforeRestartMs = 500;

}  // namespace

// The order of construction matters, because controllers take references to earlier ones: the
// laser needs unlock_, auto focus needs fields_, and the Z axis and turret need both fields_ and
// autoFocus_. The lambdas capture this and look the members up only when called, so they may name
// a controller only if it exists by the time they run.
TMainForm::TMainForm(DialogService& dialogs, Relauncher& relauncher, PanelConfig config,
                     KeysReader keys, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      relauncher_(relauncher),
      config_(std::move(config)),
      keys_(std::move(keys)) {
  setObjectName("MainForm");
  view_ = std::make_unique<MainFormView>(this);

  // The port as the form designs it: 57600 bit/s, even parity, no boxes of its own.
  ComPort.SetPortMap(config_.Ports);
  ComPort.SetDialogs(&dialogs_);
  ComPort.SetBaud(57600);
  ComPort.SetParity(TParity::parEven);
  ComPort.SetHandshaking(THandshake::hsNone);
  ComPort.SetShowErrors(false);
  ComPort.SetAllowEvents(false);
  ComPort.SetResponseTime(5000);
  ComPort.OnTimeout = [this](TCVComPort&) { ComPortTimeout(); };
  // Timers and clicks can run inside this call, before the port's caller gets control back. Code
  // that follows an exchange must therefore not assume that the panel's state is unchanged.
  ComPort.ProcessMessages = [] { QCoreApplication::processEvents(); };
  // A termination signal stops every exchange at once, wherever the GUI thread waits;
  // the event loop then runs the exit (ExitOnSignal).
  Comm.SetStopCheck([] { return platform::SignalArrived(); });
  // A reply can take the whole response time: the window keeps drawing meanwhile.
  ComPort.WhileWaiting = [] { DrawPendingChanges(); };

  echo_ = std::make_unique<TerminalEchoList>(view_->TerminalBoxgrp->ResponseList);
  Comm.SetEcho(echo_.get());
  terminal_ = std::make_unique<CommandTerminal>(context_, *view_->TerminalBoxgrp);
  poll_ = std::make_unique<StatusPoll>(context_, StatusDisplaysOf(*view_));
  unlock_ = std::make_unique<LaserUnlock>(context_, view_->UnlockSystemMenu);
  laser_ = std::make_unique<LaserController>(context_, *view_->Lasergrp, *unlock_);
  // Set here and not where poll_ is made, because laser_ exists only from this point on.
  poll_->RefreshLaserControls = [this](std::optional<std::uint32_t> word) {
    laser_->RefreshFromStatus(word);
  };
  energy_ = std::make_unique<EnergyController>(context_, *view_->Lasergrp, *view_->EnergyAdjKTZgrp);
  fields_ = std::make_unique<EntryFieldController>(
      context_, EntryFieldsOf(*view_), [this](int wavelength) { energy_->SetEnergyLevel(wavelength); });
  ZAxisGroup& z = *view_->ZAxisgrp;
  const AutoFocusNeighbours reloaded{z.ZAxisActiveSpeedEdit, z.PostHomePosEdit,
                                     view_->Turretgrp->StepOffsetEdit, z.ZAxisMovementgrp};
  autoFocus_ = std::make_unique<AutoFocusController>(context_, *view_->AutoFocusgrp, reloaded, *fields_);
  zAxis_ = std::make_unique<ZAxisController>(context_, z, *fields_, *autoFocus_);
  turret_ = std::make_unique<TurretController>(context_, *view_->Turretgrp, *fields_, *autoFocus_);
  SettingsHooks hooks;
  hooks.RecallAFSettings = [this] { autoFocus_->RecallAFSettings(); };
  hooks.SetLastAccepted = [this](const std::string& field, double value) { fields_->SetLastAccepted(field, value); };
  hooks.StorePulseMode = [this](int mode) { laser_->StoredPulseMode = mode; };
  hooks.StoreObjective = [this](int objective) { turret_->SelectedObjective = objective; };
  load_ = std::make_unique<SettingsLoad>(context_, *this, std::move(hooks));
  // A recall chosen in the menu is handed to the queue, not run inside the menu's handler; the
  // task timer picks it up.
  recipes_ = std::make_unique<RecipeMenu>(
      context_, RecipeMenuItems{view_->SaveItems, view_->RecallItems, view_->Default01, view_->Refresh1},
      [this](int recipe) { Queue.RequestRecall(recipe); });
  // Qt does not support exceptions that leave a slot, so each connection made in this constructor
  // runs its handler through Guarded, which reports the error in a box. A new connection needs the
  // same wrapper.
  connect(view_->UnlockSystemMenu, &QAction::triggered, this,
          [this] { Guarded([this] { unlock_->UnlockSystemMenuClick(); }); });
  serviceForm_ = new TServiceForm(this);
  service_ = std::make_unique<ServiceController>(context_, *serviceForm_, view_->ServiceWindowMenu,
                                                 config_.ServiceAccessCode,
                                                 [this] { return StatusTimer.isActive(); });
  poll_->RefreshServiceWindow = [this] { service_->RefreshIfVisible(); };
  service_->OpenBeside(this, {view_->MainMenu1, view_->Lasergrp});
  auto* wheel = new WheelGuard(this);
  wheel->GuardControlsOf(view_->Central);
  wheel->GuardControlsOf(serviceForm_);
  // Escape stops a firing laser from anywhere in the window, as its Stop does.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] { Guarded([this] { laser_->EscapePressed(); }); });
  connect(view_->Service1, &QAction::triggered, this,
          [this] { Guarded([this] { service_->Service1Click(); }); });
  connect(view_->ServiceWindowMenu, &QAction::triggered, this,
          [this] { Guarded([this] { service_->ServiceWindowMenuClick(); }); });
  connect(view_->CaptureScreenShot1, &QAction::triggered, this,
          [this] { Guarded([this] { CaptureScreenShot(*this); }); });
  connect(view_->About1, &QAction::triggered, this, [this] { Guarded([this] { ShowAboutBox(dialogs_); }); });

  Log.OnWriteFailed = [this](const std::string&) { LogWriteFailed(); };

  // Counted from the end of the previous poll, and never early: a coarse timer may fire
  // up to 5 % before its interval.
  StatusTimer.setTimerType(Qt::PreciseTimer);
  StatusTimer.setInterval(1000);
  connect(&StatusTimer, &QTimer::timeout, this, [this] { Guarded([this] { StatusTimerTimer(); }); });
  // Armed by the queue while work waits (a command or a recall), idle otherwise.
  TaskTimer.setInterval(5);
  connect(&TaskTimer, &QTimer::timeout, this, [this] { Guarded([this] { TaskTimerTimer(); }); });

  connect(view_->Exit1, &QAction::triggered, this, [this] { Guarded([this] { Exit1Click(); }); });
  connect(view_->EnableLoggingMenu, &QAction::triggered, this,
          [this] { Guarded([this] { EnableLoggingMenuClick(); }); });
}

// Defined here, where the controllers' types are complete; the header only declares them, and
// unique_ptr needs the full type to delete its object.
TMainForm::~TMainForm() = default;

// Has to run once, after construction and before the event loop. On false the program is to end
// and the caller must not show the window or enter the loop.
bool TMainForm::FormCreate(const CommandLine& commandLine) {
  // Numbers are read and written with a point, whatever the desktop's locale says.
  QLocale::setDefault(QLocale::c());
  userName_ = platform::UserName();
  startStamp_ = std::chrono::system_clock::now();
  // The six turret buttons SetObjPos1 to SetObjPos6 are held in order by the view.

  bool chosen = false;
  Guarded([&] { chosen = ChooseStation(commandLine); });
  if (!chosen || ending_) {
    // An error thrown in ChooseStation has been reported by Guarded but leaves chosen false with
    // the panel not yet ending, so the exit is run here.
    if (!ending_) Guarded([this] { ExitApp(); });
    return false;
  }

  poll_->ClearFaultLatches();
  ComPort.SetResponseTime(5000);
  // The file name is bound before the command line can switch logging on in the next step.
  Log.Bind(CommLog::FileName(userName_, startStamp_));
  if (commandLine.Log) Guarded([this] { ToggleLoggingState(); });
  // A load that fails part-way has been reported; the panel still polls and sends.
  Guarded([this] { Initialize(); });
  // The main event loop is not running yet, so a signal that stopped the load's exchanges may not
  // have been delivered to ExitOnSignal. It is checked for here, before the timers start.
  if (ending_ || EndIfStopping()) return false;
  StatusTimer.start();
  // The load may have queued commands; without this they would wait until something else armed the
  // timer.
  if (Queue.WorkWaiting()) TaskTimer.start();
  return true;
}

// Tries the ways to a station in a fixed order: the port picker first, then demo mode, then the
// search for a device. With Space and the left Shift both held, the picker wins. Without a key
// reader no key counts as held, and the command line alone decides.
bool TMainForm::ChooseStation(const CommandLine& commandLine) {
  const platform::KeysHeld held = keys_ ? keys_() : platform::KeysHeld{};
  if (held.Space || commandLine.PickPort) {
    const bool picked = ComPort.Pick();
    if (ending_) return false;
    if (!picked) {
      ExitApp();
      return false;
    }
    ComPort.Open();
    ConfigurePickedPort();
    return true;
  }
  if (held.LeftShift || commandLine.Demo) {
    EnterDemoMode(true);
    return !ending_;
  }
  if (FindDevice(ComPort, Comm, Identity, [this] { ClearTerminal(); })) return true;
  // A signal also makes the search come back empty-handed; the exit then runs at once and the
  // no-device question is not asked.
  if (EndIfStopping()) return false;
  const DialogButton answer =
      dialogs_.Message(DialogKind::Warning, kNoDeviceFound, {DialogButton::Yes, DialogButton::No});
  // A signal can end the panel while the box is open. The answer then comes from the closing and
  // not from the operator, so it must not be acted on.
  if (ending_) return false;
  if (answer == DialogButton::Yes) {
    RestartApp();
    return false;
  }
  // Reached when the answer was not Yes. The keys are read afresh, so Shift has to be down now;
  // what was held at the start does not count.
  if (keys_ && keys_().LeftShift) {
    EnterDemoMode(false);
    return !ending_;
  }
  ExitApp();
  return false;
}

void TMainForm::ConfigurePickedPort() {
  ComPort.SetBaud(57600);
  ComPort.SetEndOfResponse("\r");
  ComPort.SetAllowEvents(false);
  ComPort.SetShowErrors(false);
  ComPort.SetResponseTime(5000);
}

// The picker is offered when demo mode was asked for at the start, and skipped when it follows a
// failed search. A signal can end the panel during either dialog, so the callers check ending_
// afterwards.
void TMainForm::EnterDemoMode(bool pickPort) {
  dialogs_.Show("Entering Demo Mode");
  Flags.DemoMode = true;
  StatusTimer.stop();
  // The picker only sets the number the poll and the commands will use.
  if (pickPort) ComPort.Pick();
}

QTextEdit* TMainForm::ResponseList() const { return view_->TerminalBoxgrp->ResponseList; }

void TMainForm::ClearTerminal() { echo_->Clear(); }

void TMainForm::ParseIDN() { ReadIdentity(context_); }

void TMainForm::Initialize() {
  load_->Initialize();
}

void TMainForm::UpdateStatus() { poll_->UpdateStatus(); }

void TMainForm::ProcessTasks() { Queue.ProcessTasks(); }

void TMainForm::QueuedCommandToPort(const std::string& command) { Queue.QueuedCommandToPort(command); }

void TMainForm::QueuedRawLineToPort(const std::string& line) {
  // Set before the call, so that raw mode already holds when the queue takes the line.
  Queue.QueueRawMode = true;
  Queue.QueuedCommandToPort(line);
}

void TMainForm::SetStatusTimerEnabled(bool enabled) {
  // A handler still unwinding after the exit must not bring a stopped timer back to life.
  if (ending_) return;
  // start() on a running timer begins its interval anew, so the next poll comes a full second
  // after the latest call.
  if (enabled) StatusTimer.start();
  else StatusTimer.stop();
}

void TMainForm::SetTaskTimerEnabled(bool enabled) {
  if (ending_) return;
  if (!enabled) TaskTimer.stop();
  else if (!TaskTimer.isActive()) TaskTimer.start();
}

void TMainForm::ProcessMessagesOnce() { QCoreApplication::processEvents(); }

void TMainForm::QueueFull(const std::string& command) {
  dialogs_.Message(DialogKind::Warning,
                   "The command queue is full (" + std::to_string(DeferredQueue::kCapacity) +
                       " commands waiting): \"" + Printable(ShownForm(command)) +
                       "\" and further commands are not sent until the queue has gone out.",
                   {DialogButton::Ok});
}

void TMainForm::StatusTimerTimer() {
  // A tick that meets running tasks is dropped, not postponed. The timer has not been stopped at
  // this point, so the next try comes one interval later.
  if (Queue.TasksInProgress || ending_) return;
  StatusTimer.stop();
  // The next poll is counted from the end of this one, also when this one failed.
  ScopeExit restart([this] {
    if (!ending_) StatusTimer.start();
  });
  UpdateStatus();
  service_->AfterStatusTick();
}

void TMainForm::TaskTimerTimer() {
  if (!ending_) ProcessTasks();
}

void TMainForm::ExitApp() {
  // While an exchange holds the port this returns with nothing done and ending_ still false.
  // Callers that need to know whether the exit took place must look at ending_ afterwards.
  if (ending_ || ComPort.InUse()) return;
  // The queue is not sent any more: a jog still held stops before the exit lines.
  Guarded([this] { zAxis_->StopJogBeforeExit(); });
  // Each step runs even when the one before it failed: the laser's enable must go off.
  Comm.BeginExitLines();
  Guarded([this] {
    Comm.SendCommand("TOP 2");
    platform::PauseMs(kPauseAfterExitCommandMs);
  });
  Guarded([this] {
    Comm.SendCommand("EN 0");
    platform::PauseMs(kPauseAfterExitCommandMs);
  });
  // Nothing follows "EN 0": a box's continuation that runs after this sends nothing.
  Comm.EndExchanges();
  ComPort.Close();
  StopTimers();
  QCoreApplication::quit();
}

bool TMainForm::EndIfStopping() {
  if (!Comm.Stopping()) return false;
  ExitOnSignal();
  return true;
}

// The port is closed and half a second passes before the new instance starts, because that
// instance searches the ports for itself. ending_ is set before the pause, so no timer is re-armed
// on the way out.
void TMainForm::RestartApp() {
  if (ending_) return;
  Comm.EndExchanges();
  ComPort.Close();
  StopTimers();
  platform::PauseMs(kPauseBeforeRestartMs);
  relauncher_.StartOwnExecutable();
  QCoreApplication::quit();
}

void TMainForm::StopTimers() {
  // Set before the timers are stopped, since the timer setters and the restart after a poll test
  // it.
  ending_ = true;
  guard_.SetEnding();
  StatusTimer.stop();
  TaskTimer.stop();
}

void TMainForm::ExitOnSignal() {
  if (ending_) return;
  // The boxes go first: a handler waiting on one resumes only when it closes. By then ending_ is
  // normally set, and the handler's own check makes it return.
  dialogs_.CloseOpenBoxes();
  ExitApp();
  // A reply wait in progress holds the port: try again once it is over.
  if (!ending_) QTimer::singleShot(50, this, [this] { ExitOnSignal(); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
  ExitApp();
  event->accept();
}

void TMainForm::Exit1Click() {
  ExitApp();
  // close() comes back through closeEvent and calls ExitApp a second time, which returns at once
  // because ending_ is set. If the port was busy the window stays open.
  if (ending_) close();
}

void TMainForm::EnableLoggingMenuClick() { ToggleLoggingState(); }

void TMainForm::LogWriteFailed() {
  view_->EnableLoggingMenu->setChecked(false);
  // Told after the exchange that met the failure has finished.
  QTimer::singleShot(0, this, [this] { Guarded([this] { dialogs_.Show(kLogWriteFailed); }); });
}

void TMainForm::ToggleLoggingState() {
  QAction* item = view_->EnableLoggingMenu;
  // The new state is derived from the log and not from the menu's tick, which a click may already
  // have flipped. Setting the tick emits toggled() and not triggered(), so it does not call this
  // again.
  const bool on = !Log.Enabled();
  item->setChecked(on);
  if (!on) {
    Log.Stop();
    return;
  }
  if (!Log.Start()) {
    dialogs_.Show(kLogNotWritable);
    item->setChecked(false);
  }
}

void TMainForm::ComPortTimeout() {
  CommunicationsLost();
  if (!ending_) StatusTimer.stop();
}

void TMainForm::CommunicationsLost() {
  ComPort.Flush();
  // The box below runs an event loop, in which a running timer would go on polling the lost link
  // behind the question.
  StatusTimer.stop();
  const DialogButton answer =
      dialogs_.Message(DialogKind::Warning, "Communications lost. Restart?",
                       {DialogButton::Yes, DialogButton::No, DialogButton::Ignore});
  if (ending_) return;
  if (answer == DialogButton::Yes) {
    RestartApp();
  } else if (answer == DialogButton::No) {
    ExitApp();
  } else {
    ComPort.Flush();
    StatusTimer.start();
  }
}

}  // namespace tarvix
