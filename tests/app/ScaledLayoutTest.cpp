// The layout with the desktop's font: at the usual sizes the designed geometry holds to
// the pixel; with a larger desktop font the whole layout grows with it (the fonts, and
// every place and size with them), still tidy, and the model profiles scale as well.

#include <QApplication>
#include <QFontInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "support/LayoutChecks.h"
#include "widgets/ClientArea.h"
#include "widgets/LayoutScale.h"
#include "widgets/TPlusSpinEdit.h"
#include "widgets/TurretGroup.h"
#include <QCheckBox>

namespace tarvix::test {
namespace {

// Runs with the desktop font of `points`, and puts the default back afterwards.
class DesktopFont {
 public:
  explicit DesktopFont(double points) : saved_(QApplication::font()) {
    QFont font = saved_;
    font.setPointSizeF(points);
    QApplication::setFont(font);
  }
  ~DesktopFont() {
    QApplication::setFont(saved_);
    SetLayoutScale(1);
  }

 private:
  QFont saved_;
};

TEST(ScaledLayout, TheUsualDesktopFontsKeepTheDesignedGeometry) {
  for (const double points : {8.0, 9.0, 10.0, 11.0}) {
    SCOPED_TRACE(points);
    DesktopFont desktop(points);
    QMainWindow window;
    MainFormView view(&window);
    EXPECT_EQ(LayoutScale(), 1.0);
    EXPECT_EQ(view.Lasergrp->geometry(), QRect(3, 0, 310, 195));
    EXPECT_EQ(view.Central->size(), QSize(1091, 609));
    EXPECT_EQ(QFontInfo(window.font()).pixelSize(), 11);
  }
}

TEST(ScaledLayout, ALargerDesktopFontScalesTheWholeLayout) {
  DesktopFont desktop(16);  // 21 px at 96 dpi
  QMainWindow window;
  MainFormView view(&window);
  const double scale = LayoutScale();
  EXPECT_NEAR(scale, 21.0 / 15.0, 0.01);
  const auto px = [scale](int designed) { return static_cast<int>(std::lround(designed * scale)); };
  EXPECT_EQ(QFontInfo(window.font()).pixelSize(), px(11));
  // Rectangles scale by their edges: those that touch as designed still touch.
  EXPECT_EQ(view.Lasergrp->geometry(), QRect(px(3), px(0), px(313) - px(3), px(195)));
  EXPECT_EQ(view.ZAxisgrp->ZStopbtn->geometry(), QRect(px(330), px(158), px(394) - px(330), px(183) - px(158)));
  EXPECT_EQ(view.Lasergrp->RepRateAdj->size(), QSize(px(95), px(25)));
  EXPECT_EQ(view.Central->size(), QSize(px(1091), px(609)));
  // The designed outer size reads back as designed.
  EXPECT_EQ(view.FormOuterSize(), QSize(1107, 668));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Tidy as at the designed size (the energy-mode box lies over the two selectors by design).
  EXPECT_EQ(testing::OverlappingSiblings(view.Central, {{"EnergyModegrp", "WavelengthSel"},
                                                        {"EnergyModegrp", "EnergyLvlSel"}}),
            std::vector<std::string>{});
  EXPECT_EQ(testing::ControlsOutsideParent(view.Central), std::vector<std::string>{});
  EXPECT_EQ(testing::ClippedCaptions(view.Central), std::vector<std::string>{});
  // Wider than the 1280-pixel screen: the window stops at its edge and the client area
  // scrolls.
  const QRect available = window.screen()->availableGeometry();
  EXPECT_LE(window.frameGeometry().width(), available.width());
  EXPECT_LE(window.frameGeometry().height(), available.height());
  EXPECT_GT(ClientScrollOf(window)->horizontalScrollBar()->maximum(), 0);
}

// A unit's profile on the larger font: the window and the groups it moves, scaled.
TEST(ScaledLayout, AModelProfileScalesWithTheFont) {
  DesktopFont desktop(16);
  ComFolder folder;
  folder.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ScriptedDialogService boxes;
  RecordingRelauncher relauncher;
  TMainForm panel(boxes, relauncher, PanelConfig{folder.Ports(), {}, {}, LinkMode::Inline},
                  [] { return platform::KeysHeld{}; });
  ASSERT_TRUE(panel.FormCreate({}));
  panel.StatusTimer.stop();
  const double scale = LayoutScale();
  const auto px = [scale](int designed) { return static_cast<int>(std::lround(designed * scale)); };
  EXPECT_EQ(panel.View().FormOuterSize(), QSize(906, 658));
  EXPECT_EQ(panel.View().Central->size(), QSize(px(890), px(599)));
  EXPECT_EQ(panel.View().SystemInfoGrp->geometry(), QRect(px(719), px(341), px(887) - px(719), px(454) - px(341)));
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  // It fits on the screen whole: nothing to scroll.
  EXPECT_EQ(ClientScrollOf(panel)->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(ClientScrollOf(panel)->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(testing::ClippedCaptions(panel.View().Central), std::vector<std::string>{});
  panel.ComPort.Close();
}

// The RV-30's calibration box widens and narrows the turret group and the window by its
// designed width, on the larger font too.
TEST(ScaledLayout, TheRv30sCalibrationWidensTheWindowByItsDesignedWidth) {
  DesktopFont desktop(16);
  ComFolder folder;
  folder.AddUnit(1, sim::SimConfig::forModel("RV-30"));
  ScriptedDialogService boxes;
  RecordingRelauncher relauncher;
  TMainForm panel(boxes, relauncher, PanelConfig{folder.Ports(), {}, {}, LinkMode::Inline},
                  [] { return platform::KeysHeld{}; });
  ASSERT_TRUE(panel.FormCreate({}));
  panel.StatusTimer.stop();
  MainFormView& v = panel.View();
  const QSize form = v.FormOuterSize();
  EXPECT_EQ(form.width(), 610);
  const int group = v.Turretgrp->width();
  v.Turretgrp->TurretEnCal->click();
  EXPECT_EQ(v.FormOuterSize(), form + QSize(270, 0));
  EXPECT_NEAR(v.Turretgrp->width(), group + 270 * LayoutScale(), 1);
  v.Turretgrp->TurretEnCal->click();
  EXPECT_EQ(v.FormOuterSize(), form);
  EXPECT_EQ(v.Turretgrp->width(), group);
  panel.ComPort.Close();
}

}  // namespace
}  // namespace tarvix::test
