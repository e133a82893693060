// Pictures of the laser's states, each made by the panel against a simulated station the
// way an operator gets there (run it on a display, e.g. under xvfb-run):
//   <build>/tests/subsystems/laser_picture docs/laser-armed.png docs/laser-firing.png docs/silent-unit.png
// - armed: an RV-20, Laser Enable ticked (the unlock check, then "EN 1"), two polls;
// - firing: the same, then Fire in continuous mode ("FL 2", the button turns "Stop"), a poll;
// - silent: an RV-40 armed and fired likewise, then made silent as a pulled cable would and
//   polled once more: the status reads "no reply", the last ticks stay marked stale and
//   Stop stays usable (the whole window).

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <filesystem>

#include "app/MainFormView.h"
#include "app/PicturePanel.h"

namespace {

using tarvix::test::PicturePanel;

enum class Scene { Armed, Firing, Silent };

bool Take(Scene scene, const std::filesystem::path& file) {
  PicturePanel panel(tarvix::sim::SimConfig::forModel(scene == Scene::Silent ? "RV-40" : "RV-20"));
  if (!panel.Start()) return false;
  tarvix::TMainForm& form = panel.Form();
  tarvix::LaserGroup& laser = *form.View().Lasergrp;
  form.UpdateStatus();
  laser.LaserEnableBtn->click();  // arms: the unlock check, then "EN 1"
  form.ProcessTasks();
  form.UpdateStatus();
  form.UpdateStatus();
  if (scene != Scene::Armed) {
    laser.FireStopbtn->click();  // continuous: "FL 2", the button turns "Stop"
    form.ProcessTasks();
    form.UpdateStatus();
  }
  if (scene == Scene::Silent) {
    panel.Unit().setSilent(true);  // the unit stops answering
    form.UpdateStatus();           // waits out one response time, then asks nothing more
  }
  PicturePanel::Settle();
  std::printf("%s: %s, Laser Enable %s, button \"%s\" %s\n", file.filename().c_str(),
              form.View().SystemStatusGrp->SystemStatuslbl->text().toLatin1().constData(),
              laser.LaserEnableBtn->isChecked() ? "ticked" : "unticked",
              laser.FireStopbtn->text().toLatin1().constData(),
              laser.FireStopbtn->isEnabled() ? "enabled" : "disabled");
  return PicturePanel::Save(scene == Scene::Silent ? form.grab() : laser.grab(), file);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const auto out = [&](int i, const char* name) {
    return std::filesystem::absolute(argc > i ? argv[i] : name);
  };
  const bool saved = Take(Scene::Armed, out(1, "laser-armed.png")) &&
                     Take(Scene::Firing, out(2, "laser-firing.png")) &&
                     Take(Scene::Silent, out(3, "silent-unit.png"));
  return saved ? 0 : 1;
}
