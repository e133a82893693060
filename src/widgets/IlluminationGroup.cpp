/*
 * Builds a group box with two digits-only level fields side by side, at designed places that Px
 * scales once, during construction.
 */
#include "widgets/IlluminationGroup.h"

#include "widgets/LabeledEdit.h"
#include "widgets/LayoutScale.h"

namespace tarvix {

IlluminationGroup::IlluminationGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Illumination"), parent) {
  setObjectName(QStringLiteral("Illuminationgrp"));
  setAccessibleName(title());
  setGeometry(Px(QRect(3, 287, 310, 58)));
  // Captions left of the fields: the group is only one field high.
  CoaxIllumAdj = new LabeledEdit(this, QStringLiteral("CoaxIllumAdj"), QStringLiteral("Coax Level"),
                                 QStringLiteral("----"), LabeledEdit::LabelPosition::Left);
  CoaxIllumAdj->SetDigitsOnly(true);
  // The caption takes the room left of x 76. This field ends at 76 + 51 = 127 and the next starts
  // at 229, which leaves 102 designed pixels for the longer caption.
  CoaxIllumAdj->setGeometry(Px(QRect(76, 21, 51, 24)));
  BacklightIllumAdj =
      new LabeledEdit(this, QStringLiteral("BacklightIllumAdj"), QStringLiteral("Backlight Level"),
                      QStringLiteral("----"), LabeledEdit::LabelPosition::Left);
  BacklightIllumAdj->SetDigitsOnly(true);
  BacklightIllumAdj->setGeometry(Px(QRect(229, 21, 51, 24)));
}

}  // namespace tarvix
