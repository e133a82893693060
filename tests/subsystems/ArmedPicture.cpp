// A picture of the Laser group armed and not firing, for docs/laser-armed.png: the panel
// runs against a simulated RV-20 and the laser is enabled (the unlock check, then
// "EN 1"); the poll shows what the unit reports. Run it on a display, e.g. under xvfb-run:
//   <build>/tests/subsystems/armed_picture docs/laser-armed.png

#include <QApplication>
#include <QCheckBox>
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
  const std::string out = argc > 1 ? argv[1] : "laser-armed.png";
  const auto target = std::filesystem::absolute(out);
  tarvix::test::ComFolder units;
  units.AddUnit(1, tarvix::sim::SimConfig::forModel("RV-20"));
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
  form.StatusTimer.stop();
  QTest::qWait(100);
  const bool saved = laser.grab().save(QString::fromStdString(target.string()));
  std::printf("%s %s (armed %d, caption %s)\n", saved ? "saved" : "could not save", target.c_str(),
              laser.LaserEnableBtn->isChecked(), laser.FireStopbtn->text().toLatin1().constData());
  return saved ? 0 : 1;
}
