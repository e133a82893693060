// A picture of an RV-20's Z-axis, auto-focus and turret groups at work, for
// docs/motion-optics.png: the panel runs against a simulated RV-20, the axis is stepped
// and jogged, the auto focus set to "On, No Motor Control" and calibrated, the second
// objective chosen with calibration enabled, and the poll shows what the unit reports.
// Run it on a display, e.g. under xvfb-run:
//   <build>/tests/subsystems/motion_picture docs/motion-optics.png

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "app/MainFormView.h"
#include "app/TMainForm.h"
#include "widgets/LabeledEdit.h"
#include "widgets/RadioGroup.h"
#include "support/ComFolder.h"
#include "support/NoRelaunch.h"
#include "support/ScriptedDialogService.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const std::string out = argc > 1 ? argv[1] : "motion-optics.png";
  const auto target = std::filesystem::absolute(out);
  tarvix::test::ComFolder units;
  tarvix::sim::SimConfig config = tarvix::sim::SimConfig::forModel("RV-20");
  config.readings.focusReading = 2010;
  units.AddUnit(1, config);
  std::filesystem::current_path(units.Dir());
  tarvix::test::ScriptedDialogService dialogs;
  tarvix::test::NoRelaunch relauncher;
  tarvix::TMainForm form(dialogs, relauncher, tarvix::PanelConfig{units.Ports(), {}, {}, tarvix::LinkMode::Inline},
                         [] { return tarvix::platform::KeysHeld{}; });
  if (!form.FormCreate({})) return 1;
  form.StatusTimer.stop();
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  tarvix::MainFormView& v = form.View();

  // Z: home, a step of 250 down, then a short jog down.
  v.ZAxisgrp->ZAHomebtn->click();
  tarvix::LabeledEdit* amount = v.ZAxisgrp->ZAxisStepAmountEdit;
  amount->setFocus();
  amount->selectAll();
  QTest::keyClicks(amount, "250");
  QTest::keyClick(amount, Qt::Key_Return);
  v.ZAxisgrp->ZStepDownbtn->click();
  form.ProcessTasks();
  QTest::mousePress(v.ZAxisgrp->ZJogDwnbtn, Qt::LeftButton);
  form.ProcessTasks();
  QTest::qWait(120);
  QTest::mouseRelease(v.ZAxisgrp->ZJogDwnbtn, Qt::LeftButton);
  form.ProcessTasks();

  // Auto focus on without motor control, calibrated a little off the reading.
  // Picked with the keyboard: one step down the list from "Off".
  QComboBox* mode = v.AutoFocusgrp->AutoFocusModeSel;
  mode->setFocus();
  QTest::keyClick(mode, Qt::Key_Down);
  v.AutoFocusgrp->AFCalibratebtn->click();

  // Turret: the second objective, calibration enabled.
  v.Turretgrp->ObjSelect->Button(1)->click();
  v.Turretgrp->TurretEnCal->click();
  form.ProcessTasks();

  form.UpdateStatus();
  form.StatusTimer.stop();
  v.Central->setFocus();
  QTest::qWait(100);
  const QRect groups = v.ZAxisgrp->geometry().united(v.AutoFocusgrp->geometry()).united(v.Turretgrp->geometry());
  const bool saved = v.Central->grab(groups.adjusted(-2, -2, 2, 2)).save(QString::fromStdString(target.string()));
  std::printf("%s %s (%s, %s)\n", saved ? "saved" : "could not save", target.c_str(),
              v.ZAxisgrp->ZAxisPositionlbl->text().toLatin1().constData(),
              v.AutoFocusgrp->AFCalPointlbl->text().toLatin1().constData());
  return saved ? 0 : 1;
}
