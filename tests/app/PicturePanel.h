#pragma once
// The real panel for a picture program: a simulated station on COM1 of a private folder,
// the main form started the way the program starts it (discovery, settings load), shown
// on the display, and its status timer stopped so that the program decides when a poll
// runs. Everything on screen comes from the unit and the operator's actions.

#include <QTest>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/TMainForm.h"
#include "support/ComFolder.h"
#include "support/NoRelaunch.h"
#include "support/ScriptedDialogService.h"

namespace tarvix::test {

class PicturePanel {
 public:
  explicit PicturePanel(const sim::SimConfig& unit) : unit_(units_.AddUnit(1, unit)) {
    std::filesystem::current_path(units_.Dir());  // where the panel would write its log
  }
  ~PicturePanel() {
    form_.reset();
    std::filesystem::current_path(home_);
  }

  // The station before the panel starts: settings the unit already holds.
  sim::PtyServer& Unit() { return unit_; }
  ScriptedDialogService& Dialogs() { return dialogs_; }

  // Starts the panel as the program starts it and shows it; false when it did not come up.
  bool Start(PanelConfig config = {}) {
    config.Ports = units_.Ports();
    config.Link = LinkMode::Inline;
    form_ = std::make_unique<TMainForm>(dialogs_, relauncher_, std::move(config),
                                        [] { return platform::KeysHeld{}; });
    if (!form_->FormCreate({})) return false;
    form_->StatusTimer.stop();
    form_->show();
    return QTest::qWaitForWindowExposed(form_.get());
  }
  TMainForm& Form() { return *form_; }

  // Lets the window paint what it now holds.
  static void Settle() { QTest::qWait(150); }

  static bool Save(const QPixmap& picture, const std::filesystem::path& file) {
    const bool saved = picture.save(QString::fromStdString(file.string()));
    std::printf("%s %s\n", saved ? "saved" : "could not save", file.filename().string().c_str());
    return saved;
  }

 private:
  std::filesystem::path home_ = std::filesystem::current_path();
  ComFolder units_;
  sim::PtyServer& unit_;
  ScriptedDialogService dialogs_;
  NoRelaunch relauncher_;
  std::unique_ptr<TMainForm> form_;
};

}  // namespace tarvix::test
