// A picture of the panel's two spin edits, RepRateAdj and BurstCountAdj, for
// docs/spinedit.png. A simulated RV-20 holds a rate of 50 Hz and a burst count of 2500;
// the panel loads them, and each row of the picture is one step of an operator at the
// keyboard and mouse: as loaded, clicked near the right end of the number, two presses
// of Left, then one press of Up (which sends the new value to the unit). Run it on a
// display:
//   xvfb-run -a <build>/tests/app/spinedit_picture docs/spinedit.png

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <filesystem>
#include <vector>

#include "app/MainFormView.h"
#include "app/PicturePanel.h"
#include "widgets/PanelFont.h"
#include "widgets/TPlusSpinEdit.h"

using tarvix::test::PicturePanel;

namespace {

struct Step {
  const char* label;
  // What the operator does to the edit before its picture is taken.
  void (*act)(TPlusSpinEdit& edit);
};

void Nothing(TPlusSpinEdit& edit) { edit.window()->setFocus(); }
void ClickNearTheRightEnd(TPlusSpinEdit& edit) {
  // The rightmost digits sit just left of the arrow buttons.
  QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 32, edit.height() / 2));
}
void LeftTwice(TPlusSpinEdit& edit) {
  edit.setFocus(Qt::TabFocusReason);
  QTest::keyClick(&edit, Qt::Key_Left);
  QTest::keyClick(&edit, Qt::Key_Left);
}
void Up(TPlusSpinEdit& edit) {
  edit.setFocus(Qt::TabFocusReason);
  QTest::keyClick(&edit, Qt::Key_Up);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const auto file = std::filesystem::absolute(argc > 1 ? argv[1] : "spinedit.png");
  tarvix::sim::SimConfig unit = tarvix::sim::SimConfig::forModel("RV-20");
  PicturePanel panel(unit);
  panel.Unit().withStation([](tarvix::sim::SimStation& s) {
    s.settings().repRate = 50;
    s.settings().burstCount = 2500;
  });
  if (!panel.Start()) return 1;
  tarvix::TMainForm& form = panel.Form();
  // The window takes the keyboard, as the operator's window does (a virtual display has
  // no window manager to give it).
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  PicturePanel::Settle();
  tarvix::LaserGroup& laser = *form.View().Lasergrp;

  const std::vector<Step> steps = {
      {"as loaded", &Nothing},
      {"clicked near the right end", &ClickNearTheRightEnd},
      {"then Left twice", &LeftTwice},
      {"then Up", &Up},
  };
  std::vector<std::pair<QPixmap, QPixmap>> shots;
  for (const Step& step : steps) {
    step.act(*laser.RepRateAdj);
    form.ProcessTasks();  // a changed value goes to the unit as the task timer sends it
    PicturePanel::Settle();
    QPixmap rate = laser.RepRateGrp->grab();
    step.act(*laser.BurstCountAdj);
    form.ProcessTasks();
    PicturePanel::Settle();
    shots.emplace_back(rate, laser.BurstCountGrp->grab());
  }

  const int labelWidth = 200;
  const int cellW = std::max(shots[0].first.width(), shots[0].second.width());
  const int cellH = shots[0].first.height() + 4;
  const int headerH = 22;
  QImage sheet(labelWidth + 2 * cellW + 10, headerH + static_cast<int>(steps.size()) * cellH + 6,
               QImage::Format_RGB32);
  sheet.fill(form.palette().window().color());
  QPainter p(&sheet);
  p.setFont(tarvix::MainFormSpinFont());
  p.drawText(QRect(labelWidth, 0, cellW, headerH), Qt::AlignCenter, QStringLiteral("RepRateAdj"));
  p.drawText(QRect(labelWidth + cellW + 4, 0, cellW, headerH), Qt::AlignCenter, QStringLiteral("BurstCountAdj"));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const int y = headerH + static_cast<int>(i) * cellH;
    p.drawText(QRect(6, y, labelWidth - 6, cellH), Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(steps[i].label));
    p.drawPixmap(labelWidth, y, shots[i].first);
    p.drawPixmap(labelWidth + cellW + 4, y, shots[i].second);
  }
  p.end();
  return PicturePanel::Save(QPixmap::fromImage(sheet), file) ? 0 : 1;
}
