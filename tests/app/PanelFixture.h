#pragma once
// A main form wired to simulated units, a scripted dialog service and a recording
// relauncher, in a working folder of its own (where the log file goes).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <memory>

#include "app/Relauncher.h"
#include "app/TMainForm.h"
#include "support/ComFolder.h"
#include "support/ScriptedDialogService.h"

namespace tarvix::test {

struct RecordingRelauncher : Relauncher {
  int starts = 0;
  void StartOwnExecutable() override { ++starts; }
};

class PanelFixture : public ::testing::Test {
 protected:
  PanelFixture() {
    oldDir = std::filesystem::current_path();
    std::filesystem::current_path(units.Dir());
  }
  ~PanelFixture() override {
    form.reset();
    std::filesystem::current_path(oldDir);
  }

  // Builds the form; keys are read from `keys` whenever the form asks. Inline, the
  // form's exchanges run on the test's thread as it calls them; threaded, as shipped.
  TMainForm& MakeForm(LinkMode link = LinkMode::Inline) {
    PanelConfig config;
    config.Link = link;
    config.Ports = units.Ports();
    form = std::make_unique<TMainForm>(dialogs, relauncher, config, [this] { return keys; });
    return *form;
  }

  bool Start(const std::vector<std::string>& arguments = {}) {
    if (!form) MakeForm();
    return form->FormCreate(ParseCommandLine(arguments));
  }

  // Runs the event loop until the condition holds or the time is up.
  template <typename F>
  bool RunUntil(F condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
      if (timer.elapsed() > timeoutMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

  std::vector<std::string> Lines(int n) { return units.Unit(n).transcript(); }

  ComFolder units;
  ScriptedDialogService dialogs;
  RecordingRelauncher relauncher;
  platform::KeysHeld keys;
  std::unique_ptr<TMainForm> form;
  std::filesystem::path oldDir;
};

}  // namespace tarvix::test
