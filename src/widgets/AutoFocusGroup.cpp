/*
 * Builds the whole box in its constructor: two sub-boxes of entry fields on the left, the status
 * list at the upper right with the calibration button and readings below it, and the mode selector
 * along the bottom. Each widget has this box or one of its sub-boxes as parent, so Qt deletes them
 * together and the member pointers need no delete. No signals are connected here, and the fields
 * start out showing dashes.
 */
#include "widgets/AutoFocusGroup.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "widgets/LabeledEdit.h"
#include "widgets/WidgetFactory.h"
#include "widgets/CheckListBox.h"
#include "widgets/NamedComboBox.h"
#include "widgets/LayoutScale.h"
#include "decide/StatusWords.h"

namespace tarvix {

namespace {

// Puts the captions beside the fields rather than at the default place, which is why the fields
// begin well in from the left edge of their box, at 104 or 76.
constexpr auto kLeft = LabeledEdit::LabelPosition::Left;

}  // namespace

AutoFocusGroup::AutoFocusGroup(QWidget* parent) : QGroupBox(QStringLiteral("Auto Focus"), parent) {
  setObjectName(QStringLiteral("AutoFocusgrp"));
  setAccessibleName(title());
  setGeometry(Px(QRect(315, 232, 402, 228)));

  FocusWindowsgrp = new QGroupBox(QStringLiteral("Focus Windows"), this);
  FocusWindowsgrp->setObjectName(QStringLiteral("FocusWindowsgrp"));
  FocusWindowsgrp->setGeometry(Px(QRect(8, 16, 170, 98)));
  FocusWindowsgrp->setAccessibleName(FocusWindowsgrp->title());
  // Positions count from the sub-box's own corner, so moving the sub-box takes its fields along.
  AFTargetRangeEdit = MakeField(FocusWindowsgrp, "AFTargetRangeEdit", "Target Range", "----", QRect(104, 20, 58, 22), true, kLeft);
  AFFocusRangeEdit = MakeField(FocusWindowsgrp, "AFFocusRangeEdit", "Focus Range", "----", QRect(104, 45, 58, 22), true, kLeft);
  AFDockingRangeEdit =
      MakeField(FocusWindowsgrp, "AFDockingRangeEdit", "Docking Range", "----", QRect(104, 70, 58, 22), true, kLeft);

  FocusSpeedsgrp = new QGroupBox(QStringLiteral("Focus Speeds"), this);
  FocusSpeedsgrp->setObjectName(QStringLiteral("FocusSpeedsgrp"));
  FocusSpeedsgrp->setGeometry(Px(QRect(8, 118, 170, 74)));
  FocusSpeedsgrp->setAccessibleName(FocusSpeedsgrp->title());
  AFHighSpeedEdit = MakeField(FocusSpeedsgrp, "AFHighSpeedEdit", "High Speed", "----", QRect(76, 20, 48, 22), true, kLeft);
  AFHighSpeedEdit->SetUnit(QStringLiteral("um/sec"));
  AFLowSpeedEdit = MakeField(FocusSpeedsgrp, "AFLowSpeedEdit", "Low Speed", "----", QRect(76, 46, 48, 22), true, kLeft);
  AFLowSpeedEdit->SetUnit(QStringLiteral("um/sec"));

  AFStatusgrp = new QGroupBox(QStringLiteral("Status"), this);
  AFStatusgrp->setObjectName(QStringLiteral("AFStatusgrp"));
  AFStatusgrp->setGeometry(Px(QRect(186, 16, 208, 124)));
  // The visible title is just "Status", which alone would not tell a screen reader whose status it
  // is.
  AFStatusgrp->setAccessibleName(QStringLiteral("Auto Focus Status"));
  // Enabled, to read well: the list itself takes no input; the status poll ticks it.
  AFStatusList = new CheckListBox(AFStatusgrp, QStringLiteral("AFStatusList"), AutoFocusStatusItems());
  // The height follows the font through RowHeight(), with room for six rows. At the smallest row
  // of 16 and no scaling that is 6 * 16 + 4 = 100, so the list ends at 18 + 100 = 118 inside the
  // 124 high box.
  AFStatusList->setGeometry(Px(6), Px(18), Px(196), 6 * AFStatusList->RowHeight() + Px(4));
  AFStatusList->setAccessibleName(QStringLiteral("Auto Focus Status"));

  AFCalibratebtn = new QPushButton(QStringLiteral("Calibrate"), this);
  AFCalibratebtn->setObjectName(QStringLiteral("AFCalibratebtn"));
  AFCalibratebtn->setGeometry(Px(QRect(186, 146, 80, 25)));
  AFCalibratebtn->setAccessibleName(QStringLiteral("Auto Focus Calibrate"));
  AFCalPointlbl = MakeLabel(this, "AFCalPointlbl", "Cal Point: ---", QRect(274, 150, 120, 16));
  FocusLevellbl = MakeLabel(this, "FocusLevellbl", "Focus Level: ----", QRect(186, 176, 208, 16));

  AutoFocusModelbl = MakeLabel(this, "AutoFocusModelbl", "AutoFocus Mode", QRect(8, 200, 94, 16));
  AutoFocusModeSel = new NamedComboBox(this);
  AutoFocusModeSel->setObjectName(QStringLiteral("AutoFocusModeSel"));
  // An entry's index is its place in this list, so "On, No Motor Control" is 1; inserting or
  // reordering entries shifts the indexes of those after it.
  AutoFocusModeSel->addItems({QStringLiteral("Off"), QStringLiteral("On, No Motor Control"),
                              QStringLiteral("On, Actve Motor Control"),
                              QStringLiteral("On, Active Motor Control, Step Offset"),
                              QStringLiteral("Off, No Motor Control, Step Offset")});
  AutoFocusModeSel->setCurrentIndex(0);
  AutoFocusModeSel->setGeometry(Px(QRect(104, 197, 244, 22)));
  AutoFocusModelbl->setBuddy(AutoFocusModeSel);
  AutoFocusModeSel->setAccessibleName(QStringLiteral("AutoFocus Mode"));
}

}  // namespace tarvix
