/*
 * Lays out the turret box in three parts from left to right: homing, stop and position; the
 * objective selector; and the calibration box with its nested function group. The constructor sets
 * up captions, names, geometry and the starting state but connects no signals. Whoever handles the
 * controls works through the member pointers, and the calibration functions stay out of reach
 * until that code reveals them.
 */
#include "widgets/TurretGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "widgets/ArrowGlyph.h"
#include "widgets/LabeledEdit.h"
#include "widgets/PanelFont.h"
#include "widgets/RadioGroup.h"
#include "widgets/WidgetFactory.h"
#include "widgets/LayoutScale.h"

namespace tarvix {

TurretGroup::TurretGroup(QWidget* parent) : QGroupBox(QStringLiteral("Turret"), parent) {
  setObjectName(QStringLiteral("Turretgrp"));
  setAccessibleName(title());
  setGeometry(Px(QRect(315, 460, 572, 137)));

  // Left part; it stays left of x 140 so that the RV-30's compacted box can take the
  // calibration switch at (5, 88) and the objective selector at 140.
  THomebtn = MakeButton(this, QStringLiteral("THomebtn"), QStringLiteral("Home"), QRect(8, 20, 60, 25));
  Button1 = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("Stop"), QRect(72, 20, 60, 25));
  Button1->setFont(PanelFont(kPanelFontPixels, true));
  THomebtn->setAccessibleName(QStringLiteral("Turret Home"));
  Button1->setAccessibleName(QStringLiteral("Turret Stop"));
  TurretPositionlbl = new QLabel(QStringLiteral("Position: ----"), this);
  // Text set later is shown literally, even if it contains characters that look like markup.
  TurretPositionlbl->setTextFormat(Qt::PlainText);
  TurretPositionlbl->setObjectName(QStringLiteral("TurretPositionlbl"));
  TurretPositionlbl->setGeometry(Px(QRect(8, 52, 124, 16)));
  StepOffsetEdit = new LabeledEdit(this, QStringLiteral("StepOffsetEdit"), QStringLiteral("Step Offset"),
                                   QStringLiteral("----"));
  StepOffsetEdit->setGeometry(Px(QRect(81, 88, 65, 24)));

  ObjSelect = new RadioGroup(this, QStringLiteral("ObjSelect"), QStringLiteral("Objective Select"),
                             {QStringLiteral("Objective 1"), QStringLiteral("Objective 2"),
                              QStringLiteral("Objective 3"), QStringLiteral("Objective 4"),
                              QStringLiteral("Objective 5"), QStringLiteral("Objective 6")});
  // Ends at 172 + 121 = 293, 6 before the calibration box at 299, which in turn ends at 569 of the
  // group's 572. Widening one means moving the others.
  ObjSelect->setGeometry(Px(QRect(172, 10, 121, 124)));
  ObjSelect->setToolTip(QStringLiteral("Objective Select: the arrow keys move between the objectives; Space or "
                                       "Enter turns the turret to the one chosen."));

  TurretCalgrp = new QGroupBox(QStringLiteral("Calibration"), this);
  TurretCalgrp->setObjectName(QStringLiteral("TurretCalgrp"));
  TurretCalgrp->setGeometry(Px(QRect(299, 10, 270, 124)));
  TurretCalgrp->setAccessibleName(QStringLiteral("Turret Calibration"));
  TurretEnCal = new QCheckBox(QStringLiteral("Enable Calibration"), TurretCalgrp);
  TurretEnCal->setObjectName(QStringLiteral("TurretEnCal"));
  TurretEnCal->setGeometry(Px(QRect(19, 20, 130, 20)));

  TurretCalFunctiongrp = new QGroupBox(TurretCalgrp);
  TurretCalFunctiongrp->setObjectName(QStringLiteral("TurretCalFunctiongrp"));
  TurretCalFunctiongrp->setGeometry(Px(QRect(6, 40, 258, 80)));
  // This box has no title, so the name for assistive technology has to be given explicitly.
  TurretCalFunctiongrp->setAccessibleName(QStringLiteral("Calibration Functions"));
  TStepNeg = MakeButton(TurretCalFunctiongrp, QStringLiteral("TStepNeg"), QStringLiteral("Step"),
                        QRect(8, 18, 66, 25));
  TStepNeg->setIcon(ArrowGlyph(Qt::LeftArrow));
  TStepNeg->setIconSize(Px(QSize(10, 10)));
  // Both step buttons carry the caption "Step"; the arrow shows the direction on screen and the
  // accessible name gives it to a screen reader.
  TStepNeg->setAccessibleName(QStringLiteral("Step Left"));
  TurretStepAdj = new LabeledEdit(TurretCalFunctiongrp, QStringLiteral("TurretStepAdj"),
                                  QStringLiteral("Relative Step"), QStringLiteral("1"));
  TurretStepAdj->SetDigitsOnly(true);
  TurretStepAdj->setGeometry(Px(QRect(94, 20, 70, 22)));
  TurretStepAdj->setAccessibleName(QStringLiteral("Turret Relative Step"));
  TurretStepAdj->setToolTip(QStringLiteral("Relative Step: how far the Step buttons turn the turret; read as it "
                                           "stands when a Step button is clicked."));
  TStepPos = MakeButton(TurretCalFunctiongrp, QStringLiteral("TStepPos"), QStringLiteral("Step"),
                        QRect(184, 18, 66, 25));
  TStepPos->setIcon(ArrowGlyph(Qt::RightArrow));
  TStepPos->setIconSize(Px(QSize(10, 10)));
  TStepPos->setLayoutDirection(Qt::RightToLeft);  // glyph right of the caption
  TStepPos->setAccessibleName(QStringLiteral("Step Right"));

  // One row, from left to right Set#6 down to Set#1.
  for (int k = 6; k >= 1; --k) {
    const int column = 6 - k;
    // Objective k is kept at index k - 1 but placed by column: k = 6 goes to index 5 at x 5, and k
    // = 1 to index 0 at x 5 + 5 * 42 = 215, ending at 255 of the group's 258. Creating the buttons
    // from left to right also makes Qt's default Tab order run that way.
    SetObjPos[k - 1] = MakeButton(TurretCalFunctiongrp, QStringLiteral("SetObjPos%1").arg(k),
                                  QStringLiteral("Set#%1").arg(k), QRect(5 + column * 42, 50, 40, 25));
    SetObjPos[k - 1]->setAccessibleName(QStringLiteral("Set Position of Objective %1").arg(k));
  }
  // The numbered members are second pointers to the same buttons, so they can be filled only after
  // the loop. Replacing a button in the array later would leave its numbered member pointing at
  // the old one.
  SetObjPos1 = SetObjPos[0];
  SetObjPos2 = SetObjPos[1];
  SetObjPos3 = SetObjPos[2];
  SetObjPos4 = SetObjPos[3];
  SetObjPos5 = SetObjPos[4];
  SetObjPos6 = SetObjPos[5];
  // Hidden until calibration is enabled.
  TurretCalFunctiongrp->setVisible(false);
  // Hiding and disabling are separate states in Qt, and both reach the buttons inside. Code that
  // turns calibration on has to undo both; showing the group alone would leave its buttons grey
  // and dead.
  TurretCalFunctiongrp->setEnabled(false);
}

}  // namespace tarvix
