// The panel on a small screen scaled by its DPI: 1024 x 768 pixels at a scale factor of
// 1.25 (QT_SCALE_FACTOR), which leaves 819 x 614 for windows. Every model's window stays
// within the screen's available area, its client area scrolls to every group (System
// Status included), and the service window opens where it covers no Stop button, no
// Laser group and no menu bar. The screen is Qt's offscreen platform configured for the
// size; run with --frames for window frames as a window manager draws them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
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
#include "widgets/ClientArea.h"
#include "widgets/LaserGroup.h"
#include "widgets/SystemStatusGroup.h"
#include "widgets/TServiceForm.h"
#include "widgets/TurretGroup.h"
#include "widgets/ZAxisGroup.h"

namespace tarvix::test {
namespace {

bool framed = false;

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

class SmallScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(SmallScreen, TheWindowStaysOnTheScreenAndTheServiceWindowClearOfTheStops) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(available.size(), QSize(819, 614));  // 1024 x 768 at 1.25
  ComFolder folder;
  folder.AddUnit(1, sim::SimConfig::forModel(GetParam()));
  ScriptedDialogService boxes;
  NoRelaunch relauncher;
  TMainForm panel(boxes, relauncher, PanelConfig{folder.Ports(), {}, {}, LinkMode::Inline},
                  [] { return platform::KeysHeld{}; });
  ASSERT_TRUE(panel.FormCreate({}));
  panel.StatusTimer.stop();
  panel.move(0, 0);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QCoreApplication::processEvents();
  MainFormView& v = panel.View();
  EXPECT_TRUE(available.contains(panel.frameGeometry()))
      << panel.frameGeometry().width() << "x" << panel.frameGeometry().height();

  // Every group can be scrolled into view, whole where the window holds it.
  QScrollArea* scroll = ClientScrollOf(panel);
  for (QWidget* group : {static_cast<QWidget*>(v.SystemStatusGrp), static_cast<QWidget*>(v.Lasergrp),
                         static_cast<QWidget*>(v.Turretgrp), static_cast<QWidget*>(v.SystemInfoGrp)}) {
    if (group->isHidden()) continue;
    SCOPED_TRACE(group->objectName().toStdString());
    scroll->ensureWidgetVisible(group, 0, 0);
    const QRect shown(group->mapTo(scroll->viewport(), QPoint(0, 0)), group->size());
    const QRect viewport = scroll->viewport()->rect();
    if (group->width() <= viewport.width() && group->height() <= viewport.height())
      EXPECT_TRUE(viewport.contains(shown));
    else
      EXPECT_TRUE(viewport.intersects(shown));
  }
  scroll->ensureVisible(0, 0);

  panel.Service().ServiceWindowMenuClick();
  TServiceForm& service = panel.ServiceForm();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&service));
  const QRect frame = service.frameGeometry();
  EXPECT_TRUE(available.contains(frame));
  std::vector<QWidget*> keep = {v.MainMenu1, v.Lasergrp, v.ZAxisgrp->ZStopbtn, v.Turretgrp->Button1};
  for (QWidget* w : keep) {
    if (!w->isVisible()) continue;
    EXPECT_FALSE(frame.intersects(GlobalRect(w))) << w->objectName().toStdString();
  }
  // Smaller than designed only where the screen leaves no room: then it scrolls, and
  // still shows a good part of itself.
  EXPECT_GE(service.width() * service.height(), service.maximumWidth() * service.maximumHeight() / 3);
  service.close();
  panel.ComPort.Close();
}

INSTANTIATE_TEST_SUITE_P(Models, SmallScreen, ::testing::Values("RV-20", "RV-10", "RV-30", "RV-40"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace tarvix::test

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) tarvix::test::framed |= std::strcmp(argv[i], "--frames") == 0;
  QTemporaryDir dir;
  tarvix::test::UseOffscreenScreen(dir, 1024, 768, tarvix::test::framed);
  setenv("QT_SCALE_FACTOR", "1.25", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
