#include "app/TMainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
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
#include "widgets/HelpWindow.h"
#include "subsystems/SecondaryWindow.h"
#include "widgets/WheelGuard.h"
#include "widgets/LoadLock.h"
#include "subsystems/AboutBox.h"
#include "subsystems/LaserUnlock.h"
#include "subsystems/RecipeMenu.h"
#include "subsystems/ScreenCapture.h"
#include "link/Discovery.h"
#include "subsystems/ProbeSequence.h"
#include "decide/LaserRules.h"
#include "decide/PortMessages.h"
#include "decide/ZAxisRules.h"
#include "tarvix_version.h"

namespace tarvix {
namespace {

// Each line break of this prompt is LF then CR, in that order. What follows it names the
// ports that were asked and what each answer does.
const char* const kNoDeviceFound =
    "No device found. Try to reconnect?\n\r\n\r"
    "Make sure unit is fully powered on\n\r"
    "before selecting Yes";

// `causes`: what kept a port from opening (another program, a permission), so that the
// operator is not sent to check the power for a cause that is not the power.
std::string NoDeviceFoundText(const std::vector<std::string>& asked, const std::string& causes) {
  std::string text = kNoDeviceFound;
  text += "\n\r\n\r";
  if (asked.empty()) {
    text += "No serial port could be opened (COM1 to COM100).";
  } else {
    text += "Asked for the unit's identity, with no Tarvix unit answering: ";
    for (std::size_t i = 0; i < asked.size(); ++i) text += (i == 0 ? "" : ", ") + asked[i];
    text += ".";
  }
  if (!causes.empty()) text += "\n\r\n\r" + causes;
  text += "\n\r\n\rYes: start the panel again and look for the unit once more."
          "\n\rNo: close the panel (with left Shift held, No opens demo mode instead).";
  return text;
}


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

// The packaged icon, rendered into the program; the desktop's theme has it where the
// package is installed and the build had no renderer.
QIcon PanelIcon() {
  QIcon icon;
  for (const char* size : {"32", "48", "256"}) {
    const QString file = QStringLiteral(":/icon/tarvix-panel-%1.png").arg(QLatin1String(size));
    if (QFile::exists(file)) icon.addFile(file);
  }
  return icon.isNull() ? QIcon::fromTheme(QStringLiteral("tarvix-panel")) : icon;
}

constexpr int kPauseAfterExitCommandMs = 100;
constexpr int kPauseBeforeRestartMs = 500;
// To a unit whose last reply did not come, an exit line waits this long for its reply, so
// that a unit that no longer answers costs the exit no whole response time.
constexpr std::uint32_t kExitReplyFromSilentUnitMs = 200;

// The exchange routines echo on the link worker; the terminal shows it on the window's
// thread, in the same order.
class PostedEcho : public TerminalEcho {
 public:
  PostedEcho(TerminalEcho& target, LinkWorker& link) : target_(target), link_(link) {}
  void AppendLine(const std::string& text, EchoColor color) override {
    link_.Deliver([this, text, color] { target_.AppendLine(text, color); });
  }

 private:
  TerminalEcho& target_;
  LinkWorker& link_;
};

}  // namespace

TMainForm::TMainForm(DialogService& dialogs, Relauncher& relauncher, PanelConfig config,
                     KeysReader keys, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      link_(std::make_unique<LinkWorker>(Comm, static_cast<ResultPoster&>(*this), config.Link)),
      relauncher_(relauncher),
      config_(std::move(config)),
      keys_(std::move(keys)) {
  setObjectName("MainForm");
  setWindowIcon(PanelIcon());  // the service and help windows take it from this one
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
  ComPort.OnTimeout = [this](TCVComPort&) { link_->Deliver([this] { ComPortTimeout(); }); };
  // A termination signal stops every exchange at once, wherever the link worker waits;
  // the event loop then runs the exit (ExitOnSignal).
  Comm.SetStopCheck([] { return platform::SignalArrived(); });
  Comm.SetStopGraceMs(LinkWorker::kStopGraceMs);

  echo_ = std::make_unique<TerminalEchoList>(view_->TerminalBoxgrp->ResponseList);
  postedEcho_ = std::make_unique<PostedEcho>(*echo_, *link_);
  Comm.SetEcho(postedEcho_.get());
  terminal_ = std::make_unique<CommandTerminal>(context_, *view_->TerminalBoxgrp);
  poll_ = std::make_unique<StatusPoll>(context_, StatusDisplaysOf(*view_));
  unlock_ = std::make_unique<LaserUnlock>(context_, view_->UnlockSystemMenu);
  laser_ = std::make_unique<LaserController>(context_, *view_->Lasergrp, *unlock_);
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
  hooks.QueryAFSettings = [](Communication& comm) { return AutoFocusController::QueryAFSettings(comm); };
  hooks.ShowAFSettings = [this](const AFReplies& replies) { autoFocus_->ShowAFSettings(replies); };
  hooks.LoadRunning = [this](bool running) { LoadRunning(running); };
  hooks.SetLastAccepted = [this](const std::string& field, double value) { fields_->SetLastAccepted(field, value); };
  hooks.StorePulseMode = [this](int mode) { laser_->StoredPulseMode = mode; };
  hooks.StoreObjective = [this](int objective) { turret_->SelectedObjective = objective; };
  load_ = std::make_unique<SettingsLoad>(context_, *this, std::move(hooks));
  recipes_ = std::make_unique<RecipeMenu>(
      context_, RecipeMenuItems{view_->SaveItems, view_->RecallItems, view_->Default01, view_->Refresh1},
      [this](int recipe) { Queue.RequestRecall(recipe); });
  connect(view_->UnlockSystemMenu, &QAction::triggered, this,
          [this] { Guarded([this] { unlock_->UnlockSystemMenuClick(); }); });
  serviceForm_ = new TServiceForm(this);
  serviceForm_->EscapeStops = [this] { return EscapeStopsTheLaser(); };
  service_ = std::make_unique<ServiceController>(context_, *serviceForm_, view_->ServiceWindowMenu,
                                                 config_.ServiceAccessCode,
                                                 [this] { return StatusTimer.isActive(); });
  poll_->ServiceWindowVisible = [this] { return service_->Visible(); };
  poll_->ShowServiceRefresh = [this](const ServiceRefresh& refresh) { service_->ShowRefresh(refresh); };
  loadLock_ = std::make_unique<LoadLock>(
      view_->Central, std::vector<QAction*>{view_->Refresh1, view_->Default01, view_->Service1,
                                            view_->UnlockSystemMenu, view_->Receipe1->menuAction()});
  service_->OpenBeside(this, KeepClear());
  service_->SetConfigPath(config_.Path);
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
  connect(view_->OperatorHelp1, &QAction::triggered, this, [this] { Guarded([this] { ShowOperatorHelp(); }); });
  connect(view_->About1, &QAction::triggered, this,
          [this] { Guarded([this] { ShowAboutBox(dialogs_, AboutFactsNow()); }); });

  // A failed line of the worker's is told on this thread.
  Log.OnWriteFailed = [this](const std::string&) { link_->Deliver([this] { LogWriteFailed(); }); };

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

TMainForm::~TMainForm() {
  // The worker finishes its job in flight and its stops before anything it uses goes.
  link_->Shutdown();
  Comm.SetEcho(nullptr);
  Log.OnWriteFailed = nullptr;
}

void TMainForm::Post(std::function<void()> apply) {
  QMetaObject::invokeMethod(this, [this, apply = std::move(apply)] { Guarded(apply); }, Qt::QueuedConnection);
}

bool TMainForm::FormCreate(const CommandLine& commandLine) {
  // Numbers are read and written with a point, whatever the desktop's locale says.
  QLocale::setDefault(QLocale::c());
  userName_ = platform::UserName();
  startStamp_ = std::chrono::system_clock::now();
  // The six turret buttons SetObjPos1 to SetObjPos6 are held in order by the view.

  bool asked = false;
  const bool logging = commandLine.Log;
  Guarded([&] {
    ChooseStation(commandLine, [this, logging] { Guarded([this, logging] { AfterStation(logging); }); });
    asked = true;
  });
  if (!asked && !ending_) Guarded([this] { ExitApp(); });
  return !ending_;
}

void TMainForm::AfterStation(bool logging) {
  poll_->ClearFaultLatches();
  link_->Post([](Communication& comm) { comm.Port().SetResponseTime(5000); });
  Log.Bind(CommLog::FileName(userName_, startStamp_));
  if (logging) Guarded([this] { ToggleLoggingState(); });
  if (!Flags.DemoMode) ShowStartupStep("reading the unit's settings");
  // A load that fails part-way has been reported; the panel still polls and sends.
  Guarded([this] { load_->Initialize([this] { AfterLoad(); }); });
}

void TMainForm::AfterLoad() {
  if (ending_ || EndIfStopping()) return;
  StatusTimer.start();
  if (Queue.WorkWaiting()) TaskTimer.start();
}

void TMainForm::ShowStartupStep(const std::string& step) {
  setWindowTitle(QString::fromStdString("Tarvix Panel: " + step));
}

void TMainForm::ChooseStation(const CommandLine& commandLine, std::function<void()> chosen) {
  const platform::KeysHeld held = keys_ ? keys_() : platform::KeysHeld{};
  if (held.Space || commandLine.PickPort) {
    PickPort([this, chosen = std::move(chosen)](bool picked) {
      if (ending_) return;
      if (!picked) {
        ExitApp();
        return;
      }
      link_->Post([](Communication& comm) {
        comm.Port().Open();
        ConfigurePickedPort(comm.Port());
        // The unit on the picked port, identified, and its laser made safe first.
        IdentifyAndMakeSafe(comm);
      });
      chosen();
    });
    return;
  }
  if (held.LeftShift || commandLine.Demo) {
    EnterDemoMode(true, std::move(chosen));
    return;
  }
  struct Found {
    bool Any = false;
    DeviceIdentity Identity;
    std::vector<platform::PortRefusal> Refused;  // ports that did not open, and why
    std::vector<std::string> Asked;                // the ports that opened and were asked
  };
  ShowStartupStep("scanning the serial ports");
  link_->PostFor(
      [this, identity = Identity](Communication& comm) {
        Found found;
        found.Identity = identity;
        found.Any = FindDevice(
            comm.Port(), comm, found.Identity, {},
            [this, &found, &comm](int n) {
              found.Asked.push_back(PortLabel(n, comm.Port().DeviceName(n)));
              link_->Deliver([this, n] { ShowStartupStep("scanning COM" + std::to_string(n)); });
            },
            &found.Refused);
        // Whatever ran the unit before may have left its laser firing.
        if (found.Any) MakeLaserSafe(comm, TraitsOf(found.Identity.Model));
        return found;
      },
      [this, chosen = std::move(chosen)](const Found& found) {
        if (ending_) return;
        if (found.Any) {
          Identity = found.Identity;
          ClearTerminal();
          chosen();
          return;
        }
        NoDeviceFound(found.Asked, chosen, RefusedPortsText(found.Refused));
      });
}

void TMainForm::NoDeviceFound(const std::vector<std::string>& asked, std::function<void()> chosen,
                              const std::string& causes) {
  if (EndIfStopping()) return;
  const DialogButton answer = dialogs_.Message(DialogKind::Warning, NoDeviceFoundText(asked, causes),
                                               {DialogButton::Yes, DialogButton::No});
  if (ending_) return;
  if (answer == DialogButton::Yes) {
    RestartApp();
    return;
  }
  if (keys_ && keys_().LeftShift) {
    EnterDemoMode(false, std::move(chosen));
    return;
  }
  ExitApp();
}

void TMainForm::ConfigurePickedPort(TCVComPort& port) {
  port.SetBaud(57600);
  port.SetEndOfResponse("\r");
  port.SetAllowEvents(false);
  port.SetShowErrors(false);
  port.SetResponseTime(5000);
}

void TMainForm::EnterDemoMode(bool pickPort, std::function<void()> entered) {
  dialogs_.Show("Entering Demo Mode");
  Flags.DemoMode = true;
  StatusTimer.stop();
  const auto enter = [this, entered = std::move(entered)](bool) {
    if (!ending_ && entered) entered();
  };
  // The picker only sets the number the poll and the commands will use.
  if (pickPort) PickPort(enter);
  else enter(false);
}

void TMainForm::PickPort(std::function<void(bool picked)> done) {
  // The scan opens every port: on the link worker. The picker is the window's.
  link_->PostFor([](Communication& comm) { return comm.Port().ScanPorts(); },
                 [this, done = std::move(done)](const std::vector<int>& ports) {
                   const std::optional<int> choice = ComPort.PickFrom(ports);
                   if (choice) link_->Post([n = *choice](Communication& comm) { comm.Port().SetPort(n); });
                   done(choice.has_value());
                 });
}

void TMainForm::LoadRunning(bool running) {
  if (!running) {
    loadLock_->Release();
    fields_->RefreshHints();  // the unit's slit size bounds the cut sizes
    return;
  }
  // The ways to stop stay: the laser's Stop while it fires, the tick while it is set
  // (unticking stops), and the Z-axis and turret Stop buttons.
  std::vector<QWidget*> stops{view_->ZAxisgrp->ZStopbtn, view_->Turretgrp->Button1};
  if (laser_->FiringActive) stops.push_back(view_->Lasergrp->FireStopbtn);
  if (view_->Lasergrp->LaserEnableBtn->isChecked()) stops.push_back(view_->Lasergrp->LaserEnableBtn);
  loadLock_->Engage(stops);
}

AboutFacts TMainForm::AboutFactsNow() const {
  AboutFacts facts;
  facts.Version = TARVIX_FILE_VERSION;
  facts.DemoMode = Flags.DemoMode;
  facts.Identity = Identity;
  facts.PortNumber = ComPort.Port();
  if (facts.PortNumber > 0) facts.PortDevice = ComPort.DevicePath(facts.PortNumber);
  facts.ConfigPath = config_.Path;
  facts.ConfigRead = config_.FileRead;
  if (!Log.Path().empty()) facts.LogPath = QFileInfo(QString::fromStdString(Log.Path())).absoluteFilePath().toStdString();
  facts.Logging = Log.Enabled();
  return facts;
}

std::vector<QWidget*> TMainForm::KeepClear() const {
  return {view_->MainMenu1, view_->Lasergrp, view_->ZAxisgrp->ZStopbtn, view_->Turretgrp->Button1};
}

bool TMainForm::EscapeStopsTheLaser() {
  if (!laser_->FiringActive) return false;
  Guarded([this] { laser_->EscapePressed(); });
  return true;
}

void TMainForm::ShowOperatorHelp() {
  if (help_ == nullptr) {
    help_ = new HelpWindow(this, QUrl(QStringLiteral("qrc:/help/operator-help.html")));
    help_->EscapeStops = [this] { return EscapeStopsTheLaser(); };
  }
  if (!help_->isVisible()) PlaceSecondaryWindow(*help_, *this, KeepClear());
  help_->show();
  help_->raise();
  help_->activateWindow();
}

QTextEdit* TMainForm::ResponseList() const { return view_->TerminalBoxgrp->ResponseList; }

void TMainForm::ClearTerminal() { echo_->Clear(); }

void TMainForm::ParseIDN() {
  struct Read {
    DeviceIdentity Identity;
    ModelTraits Traits;
  };
  link_->PostFor(
      [identity = Identity](Communication& comm) {
        Read read{identity, {}};
        ReadIdentity(comm, read.Identity, read.Traits);
        return read;
      },
      [this](const Read& read) {
        Identity = read.Identity;
        State.Traits = read.Traits;
      });
}

void TMainForm::Tell(const std::string& text) {
  echo_->AppendLine("(" + TimeStamp(std::chrono::system_clock::now()) + ") " + text, EchoColor::Black);
}

void TMainForm::Initialize() {
  load_->Initialize();
}


void TMainForm::ProcessTasks() { Queue.ProcessTasks(); }

void TMainForm::QueuedCommandToPort(const std::string& command) {
  Queue.QueuedCommandToPort(command);
  ShowSending();
}

void TMainForm::QueuedRawLineToPort(const std::string& line) {
  Queue.QueueRawMode = true;
  Queue.QueuedCommandToPort(line);
  ShowSending();
}

namespace {
const QString kSendingMark = QStringLiteral(" - sending...");
}

void TMainForm::ShowSending() {
  // Only while a job holds the line: otherwise the command is on the wire at once.
  if (!Queue.QueuePending || link_->Idle() || !titleBeforeSending_.isNull()) return;
  titleBeforeSending_ = windowTitle();
  setWindowTitle(titleBeforeSending_ + kSendingMark);
}

void TMainForm::NothingWaits() {
  if (titleBeforeSending_.isNull()) return;
  // A load may have set the unit's caption meanwhile: that one stands.
  if (windowTitle() == titleBeforeSending_ + kSendingMark) setWindowTitle(titleBeforeSending_);
  titleBeforeSending_ = QString();
}

QueuedCommands TMainForm::TakeQueuedCommands() {
  const bool raw = Queue.QueueRawMode;
  return {Queue.TakeAll(), raw};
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

void TMainForm::QueueFull(const std::string& command) {
  dialogs_.Message(DialogKind::Warning,
                   "The command queue is full (" + std::to_string(DeferredQueue::kCapacity) +
                       " commands waiting): \"" + Printable(ShownForm(command)) +
                       "\" and further commands are not sent until the queue has gone out.",
                   {DialogButton::Ok});
}

void TMainForm::StatusTimerTimer() {
  if (Queue.TasksInProgress || Flags.PollInProgress || ending_) return;
  StatusTimer.stop();
  // The next poll is counted from the end of this one, also when this one failed.
  UpdateStatus([this] {
    Guarded([this] { service_->AfterStatusTick(); });
    if (!ending_) StatusTimer.start();
  });
}

void TMainForm::UpdateStatus(std::function<void()> finished) { poll_->UpdateStatus(std::move(finished)); }

void TMainForm::TaskTimerTimer() {
  if (!ending_) ProcessTasks();
}

void TMainForm::ExitApp() {
  if (ending_) return;
  // The queue is not sent any more: a jog still held stops before the exit lines.
  bool stopJog = false;
  Guarded([this, &stopJog] { stopJog = zAxis_->StopJogBeforeExit(); });
  StopTimers();
  // The exit lines go through the stop lane, ahead of whatever still waits, and are
  // the last lines on the wire.
  // A firing laser stops before the turret moves.
  const bool firing = laser_->FiringActive || (State.StatusKnown && Reports(State.SystemStatus, Masks.LaserActive));
  link_->PostStopFor(
      [stopJog, firing](Communication& comm) {
        std::exception_ptr failure;
        // Each step runs even when the one before it failed: the laser's enable must go off.
        const auto step = [&failure](const std::function<void()>& line) {
          try {
            line();
          } catch (...) {
            if (!failure) failure = std::current_exception();
          }
        };
        if (stopJog) step([&comm] { comm.SendStopCommand(kZStopCommand); });
        comm.BeginExitLines();
        comm.CommandsInhibited = false;  // the exit lines go out whatever was running
        // A unit whose last reply did not come (a poll that timed out, a wait the exit
        // cut short) is not waited for a whole response time per line.
        if (comm.LastReplyMissing()) comm.Port().SetResponseTime(kExitReplyFromSilentUnitMs);
        if (firing) step([&comm] { comm.SendStopCommand("FL 0"); });
        step([&comm] {
          comm.SendCommand("TOP 2");
          platform::PauseMs(kPauseAfterExitCommandMs);
        });
        step([&comm] {
          comm.SendCommand("EN 0");
          platform::PauseMs(kPauseAfterExitCommandMs);
        });
        // Nothing follows "EN 0": a box's continuation that runs after this sends nothing.
        comm.EndExchanges();
        comm.Port().Close();
        return failure;
      },
      [](const std::exception_ptr& failure) {
        QCoreApplication::quit();
        if (failure) std::rethrow_exception(failure);
      });
}

bool TMainForm::EndIfStopping() {
  if (!Comm.Stopping()) return false;
  ExitOnSignal();
  return true;
}

void TMainForm::RestartApp() {
  if (ending_) return;
  StopTimers();
  link_->PostStopFor(
      [](Communication& comm) {
        comm.EndExchanges();
        comm.Port().Close();
        platform::PauseMs(kPauseBeforeRestartMs);
        return 0;
      },
      [this](int) {
        relauncher_.StartOwnExecutable();
        QCoreApplication::quit();
      });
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
  dialogs_.CloseOpenBoxes();
  ExitApp();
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
  link_->Post([](Communication& comm) { comm.Port().Flush(); });
  StatusTimer.stop();
  const DialogButton answer = dialogs_.Message(
      DialogKind::Warning,
      "Communications lost. Restart?\n\nThe unit on " + PortLabel(ComPort.Port(), ComPort.DevicePath(ComPort.Port())) +
          " stopped answering.\n\n"
          "Yes: start the panel again and look for the unit anew.\n"
          "No: close the panel; the laser is disabled on the way out.\n"
          "Ignore: keep this panel and go on polling the unit.",
      {DialogButton::Yes, DialogButton::No, DialogButton::Ignore});
  if (ending_) return;
  if (answer == DialogButton::Yes) {
    RestartApp();
  } else if (answer == DialogButton::No) {
    ExitApp();
  } else {
    link_->Post([](Communication& comm) { comm.Port().Flush(); });
    StatusTimer.start();
  }
}

}  // namespace tarvix
