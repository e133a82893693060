// A picture of the panel when the unit stops answering mid-fire, for
// docs/silent-unit.png: a simulated RV-40 is armed ("EN 1" after the unlock check) and
// fired in continuous mode, then made silent (as a pulled cable would) and polled once.
// The status reads "no reply", the last ticks stay marked stale and Stop stays live.
// Run it on a display, e.g. under xvfb-run:
//   <build>/tests/subsystems/silent_unit_picture docs/silent-unit.png

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "app/MainFormView.h"
#include "app/TMainForm.h"
#include "support/ComFolder.h"
#include "support/NoRelaunch.h"
#include "support/ScriptedDialogService.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const std::string out = argc > 1 ? argv[1] : "silent-unit.png";
  const auto target = std::filesystem::absolute(out);
  tarvix::test::ComFolder units;
  auto& unit = units.AddUnit(1, tarvix::sim::SimConfig::forModel("RV-40"));
  std::filesystem::current_path(units.Dir());
  tarvix::test::ScriptedDialogService dialogs;
  tarvix::test::NoRelaunch relauncher;
  tarvix::TMainForm form(dialogs, relauncher, tarvix::PanelConfig{units.Ports(), {}},
                         [] { return tarvix::platform::KeysHeld{}; });
  if (!form.FormCreate({})) return 1;
  form.StatusTimer.stop();
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  tarvix::LaserGroup& laser = *form.View().Lasergrp;
  form.UpdateStatus();
  laser.LaserEnableBtn->click();  // arms: the unlock check, then "EN 1"
  form.ProcessTasks();
  form.UpdateStatus();
  form.UpdateStatus();
  laser.FireStopbtn->click();  // continuous: "FL 2", the button turns "Stop"
  form.ProcessTasks();
  form.UpdateStatus();
  unit.setSilent(true);  // the unit stops answering
  form.UpdateStatus();   // waits out one response time, then asks nothing more
  form.StatusTimer.stop();
  QTest::qWait(100);
  const bool saved = form.grab().save(QString::fromStdString(target.string()));
  std::printf("%s %s (%s, caption %s, Stop enabled %d)\n", saved ? "saved" : "could not save",
              target.c_str(), form.View().SystemStatusGrp->SystemStatuslbl->text().toLatin1().constData(),
              laser.FireStopbtn->text().toLatin1().constData(), laser.FireStopbtn->isEnabled());
  return saved ? 0 : 1;
}
