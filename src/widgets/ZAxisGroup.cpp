/*
 * Builds the whole Z-axis panel in one constructor and leaves it passive: no signal is connected
 * and no command is sent here, so other code drives the controls through the public pointers. Each
 * box is made before its contents, because the contents' bounds count from that box's corner.
 * Readings start as "----" placeholders. Captions such as Home and Stop get longer accessible
 * names that include the axis.
 */
#include "widgets/ZAxisGroup.h"

#include <QLabel>
#include <QPushButton>

#include "widgets/ArrowGlyph.h"
#include "widgets/LabeledEdit.h"
#include "widgets/WidgetFactory.h"
#include "widgets/CheckListBox.h"
#include "widgets/LayoutScale.h"
#include "decide/StatusWords.h"

namespace tarvix {

namespace {

// Only up and down arrows fit: any value but Qt::UpArrow is named " Down". "Jog" with Qt::UpArrow
// is read out as "Jog Up".
QPushButton* MakeArrowButton(QWidget* parent, const char* name, const char* caption,
                             Qt::ArrowType arrow, const QRect& bounds) {
  QPushButton* button = MakeButton(parent, name, caption, bounds);
  // Named with its arrow: the captions alone repeat.
  button->setAccessibleName(QString::fromLatin1(caption) +
                            (arrow == Qt::UpArrow ? QStringLiteral(" Up") : QStringLiteral(" Down")));
  button->setIcon(ArrowGlyph(arrow));
  // Scaled like the button's bounds, so the arrow keeps its proportion to the button.
  button->setIconSize(Px(QSize(10, 10)));
  return button;
}

}  // namespace

ZAxisGroup::ZAxisGroup(QWidget* parent) : QGroupBox(QStringLiteral("Z-Axis"), parent) {
  setObjectName(QStringLiteral("ZAxisgrp"));
  setAccessibleName(title());
  setGeometry(Px(QRect(315, 0, 402, 229)));

  // Manual movement: home and jog on the left, the speeds in the middle, relative
  // steps on the right. The up-arrow buttons move in the "-" direction.
  ZAxisMovementgrp = new QGroupBox(QStringLiteral("Z Axis Movement"), this);
  ZAxisMovementgrp->setObjectName(QStringLiteral("ZAxisMovementgrp"));
  ZAxisMovementgrp->setGeometry(Px(QRect(8, 16, 254, 132)));
  ZAxisMovementgrp->setAccessibleName(ZAxisMovementgrp->title());
  ZAHomebtn = MakeButton(ZAxisMovementgrp, "ZAHomebtn", "Home", QRect(8, 20, 66, 25));
  ZAHomebtn->setAccessibleName(QStringLiteral("Z-Axis Home"));
  ZJogUpbtn = MakeArrowButton(ZAxisMovementgrp, "ZJogUpbtn", "Jog", Qt::UpArrow, QRect(8, 59, 66, 25));
  ZJogDwnbtn =
      MakeArrowButton(ZAxisMovementgrp, "ZJogDwnbtn", "Jog", Qt::DownArrow, QRect(8, 98, 66, 25));

  ZAxisActiveSpeedEdit =
      MakeField(ZAxisMovementgrp, "ZAxisActiveSpeedEdit", "Active Speed", "----", QRect(82, 40, 50, 22));
  ZAxisActiveSpeedEdit->SetUnit(QStringLiteral("um/sec"));
  ZAxisHomeSpeedEdit =
      MakeField(ZAxisMovementgrp, "ZAxisHomeSpeedEdit", "Home Speed", "----", QRect(82, 96, 50, 22));
  ZAxisHomeSpeedEdit->SetUnit(QStringLiteral("um/sec"));

  ZStepUpbtn =
      MakeArrowButton(ZAxisMovementgrp, "ZStepUpbtn", "Step", Qt::UpArrow, QRect(178, 20, 70, 25));
  ZAxisStepAmountEdit =
      MakeField(ZAxisMovementgrp, "ZAxisStepAmountEdit", "Relative Step", "1", QRect(178, 64, 70, 22));
  ZAxisStepAmountEdit->setAccessibleName(QStringLiteral("Z-Axis Relative Step"));
  // A lookup by object name must ask for "ZJogDownbtn" here; "ZJogDwnbtn", one letter shorter,
  // finds the jog button instead.
  ZStepDownbtn =
      MakeArrowButton(ZAxisMovementgrp, "ZJogDownbtn", "Step", Qt::DownArrow, QRect(178, 98, 70, 25));

  ZAxisStatusgrp = new QGroupBox(QStringLiteral("Status"), this);
  ZAxisStatusgrp->setObjectName(QStringLiteral("ZAxisStatusgrp"));
  ZAxisStatusgrp->setGeometry(Px(QRect(268, 16, 126, 132)));
  ZAxisStatusgrp->setAccessibleName(QStringLiteral("Z-Axis Status"));
  // Enabled, to read well: the list itself takes no input; the status poll ticks it.
  ZAxisStatusList = new CheckListBox(ZAxisStatusgrp, QStringLiteral("ZAxisStatusList"), ZAxisStatusItems());
  // The height follows the list's own row height, which is not passed through Px again. At a scale
  // of 1 with 16-pixel rows it is 6 * 16 + 4 = 100, ending at 120 inside the 132-pixel box. The 6
  // is fixed, so a change in the number of status items needs a change here.
  ZAxisStatusList->setGeometry(Px(6), Px(20), Px(114), 6 * ZAxisStatusList->RowHeight() + Px(4));
  ZAxisStatusList->setAccessibleName(QStringLiteral("Z-Axis Status"));

  // From here on the parent is the group itself. Both boxes end at 16 + 132 = 148, so these
  // controls start below that.
  PostHomePosEdit = MakeField(this, "PostHomePosEdit", "Post Home Position(um)", "1", QRect(8, 190, 80, 22));

  ZAxisPositionlbl = new QLabel(QStringLiteral("Z-Axis Position(um): ----"), this);
  ZAxisPositionlbl->setTextFormat(Qt::PlainText);
  ZAxisPositionlbl->setObjectName(QStringLiteral("ZAxisPositionlbl"));
  ZAxisPositionlbl->setGeometry(Px(QRect(160, 162, 170, 16)));
  ZStopbtn = MakeButton(this, "ZStopbtn", "Stop", QRect(330, 158, 64, 25));
  ZStopbtn->setAccessibleName(QStringLiteral("Z-Axis Stop"));
  ZAxisPosReset = MakeButton(this, "ZAxisPosReset", "Reset", QRect(160, 188, 64, 25));
  ZAxisPosReset->setAccessibleName(QStringLiteral("Reset Z-Axis Position"));
}

}  // namespace tarvix
