#include "app/TMainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLocale>
#include <QTextEdit>

#include "app/CommandTerminal.h"
#include "app/MainFormView.h"
#include "app/Relauncher.h"
#include "app/TerminalEchoList.h"
#include "config/SettingsLoad.h"
#include "link/platform/Clock.h"
#include "status/StatusPoll.h"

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

constexpr int kPauseAfterExitCommandMs = 100;
constexpr int kPauseBeforeRestartMs = 500;

}  // namespace

TMainForm::TMainForm(DialogService& dialogs, Relauncher& relauncher, PanelConfig config,
                     KeysReader keys, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      relauncher_(relauncher),
      config_(std::move(config)),
      keys_(std::move(keys)) {
  setObjectName("MainForm");
  view_ = new MainFormView(this);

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
  ComPort.ProcessMessages = [] { QCoreApplication::processEvents(); };

  echo_ = std::make_unique<TerminalEchoList>(view_->ResponseList);
  Comm.SetEcho(echo_.get());
  terminal_ = std::make_unique<CommandTerminal>(*this);
  load_ = std::make_unique<SettingsLoad>(*this);
  poll_ = std::make_unique<StatusPoll>(*this);

  StatusTimer.setInterval(1000);
  connect(&StatusTimer, &QTimer::timeout, this, [this] { Guarded([this] { StatusTimerTimer(); }); });
  TaskTimer.setInterval(5);
  connect(&TaskTimer, &QTimer::timeout, this, [this] { Guarded([this] { TaskTimerTimer(); }); });
  TaskTimer.start();

  connect(view_->Exit1, &QAction::triggered, this, [this] { Guarded([this] { Exit1Click(); }); });
  connect(view_->EnableLoggingMenu, &QAction::triggered, this,
          [this] { Guarded([this] { EnableLoggingMenuClick(); }); });
}

TMainForm::~TMainForm() = default;

void TMainForm::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    dialogs_.ShowError(error.what());
  }
}

bool TMainForm::FormCreate(const CommandLine& commandLine) {
  // Numbers are read and written with a point, whatever the desktop's locale says.
  QLocale::setDefault(QLocale::c());
  userName_ = platform::UserName();
  startStamp_ = std::chrono::system_clock::now();
  // The six turret buttons SetObjPos1 to SetObjPos6 are held in order by the view.

  const platform::KeysHeld held = keys_ ? keys_() : platform::KeysHeld{};
  if (held.Space || commandLine.PickPort) {
    if (!ComPort.Pick()) {
      ExitApp();
      return false;
    }
    ComPort.Open();
    ConfigurePickedPort();
  } else if (held.LeftShift || commandLine.Demo) {
    EnterDemoMode(true);
  } else if (!FindDevice(ComPort, Comm, Identity, [this] { ClearTerminal(); })) {
    const DialogButton answer =
        dialogs_.Message(DialogKind::Warning, kNoDeviceFound, {DialogButton::Yes, DialogButton::No});
    if (answer == DialogButton::Yes) {
      RestartApp();
      return false;
    }
    if (keys_ && keys_().LeftShift) {
      EnterDemoMode(false);
    } else {
      ExitApp();
      return false;
    }
  }

  poll_->ClearFaultLatches();
  ComPort.SetResponseTime(5000);
  Log.Bind(CommLog::FileName(userName_, startStamp_));
  if (commandLine.Log) ToggleLoggingState();
  Initialize();
  StatusTimer.start();
  TaskTimer.start();
  return true;
}

void TMainForm::ConfigurePickedPort() {
  ComPort.SetBaud(57600);
  ComPort.SetEndOfResponse("\r");
  ComPort.SetAllowEvents(false);
  ComPort.SetShowErrors(false);
  ComPort.SetResponseTime(5000);
}

void TMainForm::EnterDemoMode(bool pickPort) {
  dialogs_.Show("Entering Demo Mode");
  Flags.DemoMode = true;
  StatusTimer.stop();
  // The picker only sets the number the poll and the commands will use.
  if (pickPort) ComPort.Pick();
}

QTextEdit* TMainForm::ResponseList() const { return view_->ResponseList; }

void TMainForm::ClearTerminal() { echo_->Clear(); }

void TMainForm::ParseIDN() { tarvix::ParseIDN(Comm, Identity); }

void TMainForm::Initialize() { load_->Initialize(); }

void TMainForm::UpdateStatus() { poll_->UpdateStatus(); }

void TMainForm::ProcessTasks() { Queue.ProcessTasks(); }

void TMainForm::QueuedCommandToPort(const QString& commandstr) {
  // Commands travel in the single-byte code page of the line.
  Queue.QueuedCommandToPort(commandstr.toLatin1().toStdString());
}

void TMainForm::SetStatusTimerEnabled(bool enabled) {
  if (ending_) return;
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
                       " commands waiting): \"" + command +
                       "\" and further commands are not sent until the queue has gone out.",
                   {DialogButton::Ok});
}

void TMainForm::StatusTimerTimer() {
  if (Queue.TasksInProgress || ending_) return;
  StatusTimer.stop();
  UpdateStatus();
  if (ending_) return;
  StatusTimer.start();
}

void TMainForm::TaskTimerTimer() {
  if (!ending_) ProcessTasks();
}

void TMainForm::ExitApp() {
  if (ComPort.InUse()) return;
  Comm.SendCommand("TOP 2");
  platform::PauseMs(kPauseAfterExitCommandMs);
  Comm.SendCommand("EN 0");
  platform::PauseMs(kPauseAfterExitCommandMs);
  ComPort.Close();
  ending_ = true;
  StatusTimer.stop();
  TaskTimer.stop();
  QCoreApplication::quit();
}

void TMainForm::RestartApp() {
  ComPort.Close();
  ending_ = true;
  StatusTimer.stop();
  TaskTimer.stop();
  platform::PauseMs(kPauseBeforeRestartMs);
  relauncher_.StartOwnExecutable();
  QCoreApplication::quit();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!ending_) Guarded([this] { ExitApp(); });
  event->accept();
}

void TMainForm::Exit1Click() {
  ExitApp();
  if (ending_) close();
}

void TMainForm::EnableLoggingMenuClick() { ToggleLoggingState(); }

void TMainForm::ToggleLoggingState() {
  QAction* item = view_->EnableLoggingMenu;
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
  StatusTimer.stop();
  const DialogButton answer =
      dialogs_.Message(DialogKind::Warning, "Communications lost. Restart?",
                       {DialogButton::Yes, DialogButton::No, DialogButton::Ignore});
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
