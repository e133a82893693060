#pragma once
// The main form: the panel's shell. It owns the port, the exchange routines, the log,
// the link worker that runs them, the identity, the deferred queue and the two timers,
// and wires the groups of the window to the logic of each subsystem. It never waits on
// the line: exchanges are jobs of the link worker, and their results come back here.

#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeferredQueue.h"
#include "link/ErrorGuard.h"
#include "app/PanelConfig.h"
#include "subsystems/AboutBox.h"
#include "subsystems/PanelContext.h"
#include "link/CVComPort.h"
#include "link/CommLog.h"
#include "link/Communication.h"
#include "link/DeviceIdentity.h"
#include "link/DialogService.h"
#include "link/LinkWorker.h"
#include "app/platform/KeysHeld.h"
#include "decide/StatusWords.h"

class QTextEdit;

namespace tarvix {

class AutoFocusController;
class CommandTerminal;
class EnergyController;
class EntryFieldController;
class LaserController;
class LaserUnlock;
class MainFormView;
class RecipeMenu;
class Relauncher;
class ServiceController;
class SettingsLoad;
class StatusPoll;
class TerminalEchoList;
class TServiceForm;
class HelpWindow;
class TurretController;
class ZAxisController;

class TMainForm : public QMainWindow,
                  private TaskHost,
                  private CommandSink,
                  private ShellActions,
                  private ResultPoster {
  Q_OBJECT
 public:
  // The keys held "at this moment": read at start and again when the no-device prompt
  // is answered.
  using KeysReader = std::function<platform::KeysHeld()>;

  TMainForm(DialogService& dialogs, Relauncher& relauncher, PanelConfig config,
            KeysReader keys, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The creation handler: chooses the port, binds the log, loads the panel and starts
  // the timers, each step when the one before it is through. False when start-up ended
  // the program (exit or restart) before returning; threaded, the steps go on after.
  bool FormCreate(const CommandLine& commandLine);

  // True once ExitApp or RestartApp has run: the program is ending.
  bool Ending() const override { return ending_; }

  // Published methods of the panel's logic.
  void ParseIDN();
  void Initialize() override;
  void UpdateStatus(std::function<void()> finished = {});
  void ProcessTasks();
  // A bare setting command (already in the line's single-byte code page) for the queue.
  void QueuedCommandToPort(const std::string& command) override;
  void ExitApp() override;
  void RestartApp() override;
  // SIGTERM, SIGINT or SIGHUP: any open box is closed and the panel ends as File > Exit
  // ends it, also while start-up still waits on a box.
  void ExitOnSignal();
  void ToggleLoggingState();
  void CommunicationsLost();
  // Empties the command terminal's response list.
  void ClearTerminal() override;
  void Tell(const std::string& text) override;

  // Shared state, read by the subsystems and by tests.
  TCVComPort ComPort;
  CommLog Log;
  Communication Comm{ComPort, Log};
  PanelState State;
  DeviceIdentity& Identity = State.Identity;
  PanelFlags& Flags = State.Flags;
  StatusMasks& Masks = State.Masks;
  CapabilityFlags& Capabilities = State.Capabilities;
  DeferredQueue Queue{*this};
  QTimer StatusTimer;
  QTimer TaskTimer;

  LinkWorker& Link() override { return *link_; }
  MainFormView& View() { return *view_; }
  TServiceForm& ServiceForm() { return *serviceForm_; }
  // What Help > About tells: the version, the unit, the files in use.
  AboutFacts AboutFactsNow() const;
  // Help > Operator's Help (F1): the help page that ships with the panel.
  void ShowOperatorHelp();
  // Escape in a secondary window: a firing laser is stopped (true), else nothing.
  bool EscapeStopsTheLaser();
  HelpWindow* OperatorHelp() const { return help_; }
  ServiceController& Service() { return *service_; }
  QTextEdit* ResponseList() const;
  // What the subsystems get instead of the form.
  PanelContext& Context() { return context_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // TaskHost
  Communication& Exchange() override { return Comm; }
  bool PollInProgress() const override { return Flags.PollInProgress; }
  void SetStatusTimerEnabled(bool enabled) override;
  // CommandSink
  void QueuedRawLineToPort(const std::string& line) override;
  bool QueueHasRoom() const override { return Queue.HasRoom(); }
  QueuedCommands TakeQueuedCommands() override;
  void DropSupersededByStop() override { Queue.DropSupersededByStop(); }
  void SetTaskTimerEnabled(bool enabled) override;
  void QueueFull(const std::string& command) override;
  void NothingWaits() override;
  // While what the operator sent waits behind a job in flight, the title says so.
  void ShowSending();
  // ResultPoster: a job's result, applied on this thread in the one place for errors.
  void Post(std::function<void()> apply) override;

  void StatusTimerTimer();
  void TaskTimerTimer();
  void ComPortTimeout();
  void Exit1Click();
  void EnableLoggingMenuClick();
  static void ConfigurePickedPort(TCVComPort& port);
  // A termination signal has stopped the exchanges: runs the exit now. True when so.
  bool EndIfStopping();
  void EnterDemoMode(bool pickPort, std::function<void()> entered);
  // The port picker: the scan on the link worker, then the choice; `done` hears whether
  // a port was picked.
  void PickPort(std::function<void(bool picked)> done);
  // Start-up's choice of the station: picked port, demo mode or discovery; `chosen` runs
  // once there is one, otherwise start-up has ended the program (exit or restart).
  void ChooseStation(const CommandLine& commandLine, std::function<void()> chosen);
  void NoDeviceFound(const std::vector<std::string>& asked, std::function<void()> chosen,
                     const std::string& causes);
  // After the station is chosen: the log, the settings load, then the timers.
  void AfterStation(bool logging);
  void AfterLoad();
  // What start-up is doing, in the window's title until the unit's own caption.
  void ShowStartupStep(const std::string& step);
  // The controls greyed while a settings load runs, and the stops that stay.
  void LoadRunning(bool running);
  // The log could not be written any more: logging is off, the operator is told.
  void LogWriteFailed();
  // Runs a handler; an error that escapes it is shown in the standard error box.
  void Guarded(const std::function<void()>& handler) { guard_.Run(handler); }
  void StopTimers();
  // What a secondary window must not cover: the menu bar, the Laser group and the Stops.
  std::vector<QWidget*> KeepClear() const;

  DialogService& dialogs_;
  ErrorGuard guard_{dialogs_};
  std::unique_ptr<LinkWorker> link_;
  PanelContext context_{State, ComPort, Comm, *link_, dialogs_, guard_, *this, *this};
  Relauncher& relauncher_;
  PanelConfig config_;
  KeysReader keys_;
  std::string userName_;
  std::chrono::system_clock::time_point startStamp_;
  bool ending_ = false;
  QString titleBeforeSending_;  // the title, while " - sending..." is shown after it

  std::unique_ptr<MainFormView> view_;  // the widgets it names belong to the window
  std::unique_ptr<TerminalEchoList> echo_;
  std::unique_ptr<TerminalEcho> postedEcho_;  // the worker's echo, applied on this thread
  std::unique_ptr<class LoadLock> loadLock_;
  std::unique_ptr<CommandTerminal> terminal_;
  std::unique_ptr<LaserUnlock> unlock_;
  std::unique_ptr<LaserController> laser_;
  std::unique_ptr<EnergyController> energy_;
  std::unique_ptr<EntryFieldController> fields_;
  std::unique_ptr<AutoFocusController> autoFocus_;
  std::unique_ptr<ZAxisController> zAxis_;
  std::unique_ptr<TurretController> turret_;
  std::unique_ptr<SettingsLoad> load_;
  std::unique_ptr<RecipeMenu> recipes_;
  std::unique_ptr<StatusPoll> poll_;
  TServiceForm* serviceForm_;  // a window of its own, owned by this one
  HelpWindow* help_ = nullptr;  // made when first asked for, owned by this one
  std::unique_ptr<ServiceController> service_;
};

}  // namespace tarvix
