// The panel rendered on a light and on a dark desktop palette: the spin edits' digits and
// the command terminal's lines are measured on the pixels drawn, and each reads at 4.5:1
// or more against its background; so do an entry field being edited and values marked
// stale. On the light palette the designed colours stay (black, the classic dark green).

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "app/MainFormView.h"
#include "support/DarkPalette.h"
#include "app/PanelFixture.h"
#include "widgets/LaserGroup.h"
#include "widgets/PanelColors.h"
#include "widgets/TPlusSpinEdit.h"
#include "widgets/TerminalGroup.h"

namespace tarvix::test {
namespace {


// The strongest contrast any pixel of the area has against the background: that of the
// text's own colour, where a stroke covers a whole pixel.
double StrongestContrast(const QImage& image, const QRect& area, const QColor& background) {
  double strongest = 1;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      strongest = std::max(strongest, Contrast(image.pixelColor(x, y), background));
  return strongest;
}

class PaletteContrast : public PanelFixture, public ::testing::WithParamInterface<bool> {
 protected:
  PaletteContrast() {
    saved_ = QApplication::palette();
    QApplication::setPalette(GetParam() ? DarkPalette() : QApplication::style()->standardPalette());
  }
  ~PaletteContrast() override {
    form.reset();
    QApplication::setPalette(saved_);
  }
  bool Dark() const { return GetParam(); }
  sim::PtyServer& StartShown() {
    auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
    EXPECT_TRUE(Start());
    form->StatusTimer.stop();
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return unit;
  }

 private:
  QPalette saved_;
};

TEST_P(PaletteContrast, SpinEditDigitsRead) {
  StartShown();
  LaserGroup& laser = *form->View().Lasergrp;
  laser.FireStopbtn->setFocus();  // the spin edits unfocused: digits in their text colour
  for (TPlusSpinEdit* spin : {laser.RepRateAdj, laser.BurstCountAdj}) {
    SCOPED_TRACE(spin->objectName().toStdString());
    spin->SetValue(888);
    const QImage image = spin->grab().toImage();
    const QRect client = spin->ClientRect();
    // The digits: the client area left of the arrow buttons.
    const QRect digits(client.left(), client.top(), spin->UpButton()->geometry().left() - client.left(),
                       client.height());
    const QColor background = image.pixelColor(digits.left(), digits.top());
    EXPECT_EQ(background, spin->Color());
    EXPECT_GE(StrongestContrast(image, digits, background), kReadableContrast);
    if (!Dark()) EXPECT_EQ(spin->FontColor(), QColor(Qt::black));
  }
}

TEST_P(PaletteContrast, TerminalCommandAndReplyLinesRead) {
  auto& unit = StartShown();
  QComboBox* edit = form->View().TerminalBoxgrp->SendEdit;
  edit->lineEdit()->setFocus();
  edit->setEditText(";LC:ID?");
  form->View().TerminalBoxgrp->SendBtn->click();
  form->ProcessTasks();
  ASSERT_EQ(unit.transcript().back(), ";LC:ID?");
  QTextEdit* list = form->ResponseList();
  QCoreApplication::processEvents();
  const QImage image = list->viewport()->grab().toImage();
  const QColor base = list->palette().color(QPalette::Base);
  QAbstractTextDocumentLayout* layout = list->document()->documentLayout();
  const QPoint scrolled(list->horizontalScrollBar()->value(), list->verticalScrollBar()->value());
  int measured = 0;
  for (QTextBlock b = list->document()->begin(); b.isValid(); b = b.next()) {
    if (b.text().isEmpty()) continue;
    const QRect line = layout->blockBoundingRect(b).toAlignedRect().translated(-scrolled);
    if (!image.rect().contains(line.center())) continue;  // scrolled out of sight
    SCOPED_TRACE(b.text().toStdString());
    EXPECT_GE(StrongestContrast(image, line, base), kReadableContrast);
    ++measured;
  }
  EXPECT_GE(measured, 2);  // the command and the reply at least
}

TEST_P(PaletteContrast, AFieldBeingEditedAndValuesMarkedStaleRead) {
  const QPalette palette = QApplication::palette();
  const QColor text = palette.color(QPalette::Text);
  EXPECT_GE(Contrast(ActiveFieldColor(palette), text), kReadableContrast);
  EXPECT_NE(ActiveFieldColor(palette), palette.color(QPalette::Base));  // it stands out
  if (!Dark()) EXPECT_EQ(ActiveFieldColor(palette), kActiveBorderColor);
  const QColor stale = StaleTextColor(palette);
  EXPECT_NE(stale, text);  // softer than the text
  for (const QColor& behind : {palette.color(QPalette::Base), palette.color(QPalette::Window), StaleHatchColor(palette)})
    EXPECT_GE(Contrast(stale, behind), kReadableContrast) << behind.name().toStdString();
  EXPECT_GE(Contrast(ReplyGreen(palette.color(QPalette::Base)), palette.color(QPalette::Base)), kReadableContrast);
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteContrast, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Dark" : "Light"); });

}  // namespace
}  // namespace tarvix::test
