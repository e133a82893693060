/*
 * Builds the box with its level and polarization fields, the two radio selectors, the energy-mode
 * sub-box and a blend field that starts hidden. The constructor only creates and places them; it
 * connects no signals. Positions are design units that Px converts to screen pixels, and Qt's
 * parent ownership deletes the widgets.
 */
#include "widgets/EnergyKTZGroup.h"

#include <QComboBox>

#include "widgets/LabeledEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/NamedComboBox.h"
#include "widgets/LayoutScale.h"

namespace tarvix {

EnergyKTZGroup::EnergyKTZGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Energy Adjustment"), parent) {
  setObjectName(QStringLiteral("EnergyAdjKTZgrp"));
  setAccessibleName(title());
  setGeometry(Px(QRect(893, 72, 177, 169)));

  GeneralEnergyAdj = new LabeledEdit(this, QStringLiteral("GeneralEnergyAdj"), QStringLiteral("Level"),
                                     QStringLiteral("----"));
  // Set for the level and the blend percentage, but not for polarization.
  GeneralEnergyAdj->SetDigitsOnly(true);
  GeneralEnergyAdj->setGeometry(Px(QRect(14, 37, 65, 24)));
  PolarizationAdj = new LabeledEdit(this, QStringLiteral("PolarizationAdj"),
                                    QStringLiteral("Polarization"), QStringLiteral("----"));
  PolarizationAdj->setGeometry(Px(QRect(99, 37, 65, 24)));

  // The selector has no title of its own, so the accessible name set below is what identifies it
  // to a screen reader.
  WavelengthSel = new RadioGroup(this, QStringLiteral("WavelengthSel"), QString(),
                                 {QStringLiteral("IR"), QStringLiteral("Green")});
  WavelengthSel->setGeometry(Px(QRect(9, 61, 84, 53)));
  WavelengthSel->setAccessibleName(QStringLiteral("Wavelength"));
  EnergyLvlSel = new RadioGroup(this, QStringLiteral("EnergyLvlSel"), QString(),
                                {QStringLiteral("Low"), QStringLiteral("High")});
  EnergyLvlSel->setGeometry(Px(QRect(99, 61, 67, 53)));
  EnergyLvlSel->setAccessibleName(QStringLiteral("Energy Level"));

  EnergyModegrp = new QGroupBox(QStringLiteral("Energy Mode"), this);
  EnergyModegrp->setObjectName(QStringLiteral("EnergyModegrp"));
  // The place comes from the layout plan's constant, so the box starts exactly where the layout
  // counts it as being at home.
  EnergyModegrp->setGeometry(Px(kEnergyModeBounds));
  EnergyModegrp->setAccessibleName(EnergyModegrp->title());
  // A child of the sub-box, not of the whole group, so it travels along when the sub-box is lent
  // to the form.
  EnergyModeSel = new NamedComboBox(EnergyModegrp);
  EnergyModeSel->setObjectName(QStringLiteral("EnergyModeSel"));
  EnergyModeSel->addItems({QStringLiteral("Normal"), QStringLiteral("High"), QStringLiteral("Weld")});
  EnergyModeSel->setGeometry(Px(QRect(6, 21, 71, 22)));
  EnergyModeSel->setAccessibleName(QStringLiteral("Energy Mode"));

  // Only blend models show the blend percentage; the ED-family layout places it.
  BlendPercentKTZadj = new LabeledEdit(this, QStringLiteral("BlendPercentKTZadj"),
                                       QStringLiteral("Blend %"), QStringLiteral("----"));
  BlendPercentKTZadj->SetDigitsOnly(true);
  BlendPercentKTZadj->setGeometry(Px(QRect(15, 132, 65, 24)));
  // An explicit hide is needed: a child left alone would appear as soon as its parent is shown.
  BlendPercentKTZadj->setVisible(false);
}

}  // namespace tarvix
