// Where the service window opens on a 1280 x 1024 screen, with window frames (as a
// window manager draws them) and without (no window manager): never over the menu bar
// or the Laser group, and wholly on the screen, for every model's window size. The
// screen is Qt's offscreen platform configured for the size; run with --frames for the
// framed case.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/MainFormView.h"
#include "support/OffscreenScreen.h"
#include "app/TMainForm.h"
#include "subsystems/ServiceController.h"
#include "support/ComFolder.h"
#include "support/NoRelaunch.h"
#include "support/ScriptedDialogService.h"
#include "widgets/LaserGroup.h"
#include "widgets/TServiceForm.h"

namespace tarvix::test {
namespace {

bool framed = false;

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

TEST(ServicePlacement, AwayFromTheMenuBarAndTheLaserGroupOnA1280By1024Screen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
  for (const char* model : {"RV-20", "RV-10", "RV-30", "RV-40", "KTZ-100"}) {
    for (const QPoint& at : {QPoint(0, 0), QPoint(90, 150), QPoint(170, 330)}) {
      SCOPED_TRACE(std::string(model) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
      ComFolder folder;
      folder.AddUnit(1, sim::SimConfig::forModel(model));
      ScriptedDialogService boxes;
      NoRelaunch relauncher;
      TMainForm panel(boxes, relauncher, PanelConfig{folder.Ports(), {}, {}, tarvix::LinkMode::Inline}, [] { return platform::KeysHeld{}; });
      ASSERT_TRUE(panel.FormCreate({}));
      panel.StatusTimer.stop();
      panel.move(at);
      panel.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
      EXPECT_EQ(panel.frameGeometry() != panel.geometry(), framed);
      panel.Service().ServiceWindowMenuClick();
      TServiceForm& service = panel.ServiceForm();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&service));
      const QRect frame = service.frameGeometry();
      EXPECT_FALSE(frame.intersects(GlobalRect(panel.View().MainMenu1)));
      EXPECT_FALSE(frame.intersects(GlobalRect(panel.View().Lasergrp)));
      EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(frame));
      service.close();
      panel.ComPort.Close();
    }
  }
}

}  // namespace
}  // namespace tarvix::test

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) tarvix::test::framed |= std::strcmp(argv[i], "--frames") == 0;
  QTemporaryDir dir;
  tarvix::test::UseOffscreenScreen(dir, 1280, 1024, tarvix::test::framed);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
