// Program entry: the application object, the main form, the message loop.

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/PanelConfig.h"
#include "app/QtDialogService.h"
#include "app/Relauncher.h"
#include "app/SignalExit.h"
#include "app/TMainForm.h"
#include "app/platform/Desktop.h"
#include "app/platform/KeysHeld.h"

int main(int argc, char* argv[]) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const tarvix::CommandLine commandLine = tarvix::ParseCommandLine(arguments);
  // Answered before the desktop check, so the usage text can be printed without a display.
  if (commandLine.Help) {
    std::fputs(tarvix::kUsage, stdout);
    return 0;
  }
  for (const auto& unknown : commandLine.Unknown) {
    std::fprintf(stderr, "tarvix-panel: ignoring unknown argument %s\n", unknown.c_str());
  }
  // Has to come before QApplication is constructed, which aborts the process when it cannot reach
  // a display.
  if (!tarvix::platform::HasDesktop()) {
    std::fputs("tarvix-panel needs a desktop session: no DISPLAY or WAYLAND_DISPLAY is set.\n"
               "Start it from a desktop, or under a virtual display (xvfb-run -a tarvix-panel).\n",
               stderr);
    return 1;
  }

  QApplication app(argc, argv);
  tarvix::SetUpApplication();

  tarvix::QtDialogService dialogs;
  tarvix::ProcessRelauncher relauncher;
  // The platform name is known only once the application object exists.
  const std::string windowSystem = QGuiApplication::platformName().toStdString();
  tarvix::PanelConfig config = tarvix::LoadPanelConfig(tarvix::DefaultConfigPath());
  // Copied out first, because config is moved into the form on the next line.
  const std::vector<std::string> configProblems = config.Problems;
  tarvix::TMainForm form(dialogs, relauncher, std::move(config),
                         [windowSystem] { return tarvix::platform::ReadKeysHeld(windowSystem); });
  dialogs.SetParent(&form);
  // Declared after the form and so destroyed before it: the handler holds a reference to the form.
  // The dialog service, declared earlier, outlives both.
  tarvix::SignalExit signalExit([&form] { form.ExitOnSignal(); });
  // What the configuration file holds that cannot be used is said before anything else.
  for (const std::string& problem : configProblems) {
    dialogs.Message(tarvix::DialogKind::Warning, problem, {tarvix::DialogButton::Ok});
  }
  if (form.Ending()) return 0;  // a signal ended the panel while a box was open

  // quit() has no effect before exec() runs, so a start-up that ended the program must return here
  // and not enter the loop.
  if (!form.FormCreate(commandLine)) return 0;
  form.show();
  return app.exec();
}
