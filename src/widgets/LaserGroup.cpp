/*
 * Builds the controls of the Laser group at designed places and switches the Fire/Stop button
 * between its looks. The constructor reads the layout scale through Px as it places each control,
 * so the scale must be set before and a later change moves nothing here. The two spin edits get
 * their settings, place and names from the helpers at the top. ShowLaserLook keeps the current
 * look in look_ and changes the style sheet and the accessible description together.
 */
#include "widgets/LaserGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPalette>
#include <QPushButton>

#include "widgets/LabeledEdit.h"
#include "widgets/MainFormSpinEdits.h"
#include "widgets/PanelColors.h"
#include "widgets/PanelFont.h"
#include "widgets/WidgetFactory.h"
#include "widgets/TPlusSpinEdit.h"
#include "widgets/NamedComboBox.h"
#include "widgets/LayoutScale.h"

namespace tarvix {

namespace {

// The main form's settings of a spin edit, placed in its group.
TPlusSpinEdit* MakeSpinEdit(QWidget* parent, const SpinEditSettings& settings, QPoint place) {
  // The settings include the size, already scaled, so only the place is left to set. They are
  // applied before the caller has the pointer, so a notice of the initial value reaches no handler
  // of the caller's.
  TPlusSpinEdit* spin = CreateSpinEdit(settings, parent);
  spin->move(Px(place));
  return spin;
}

// The disabled rule gives an armed button that is greyed its own dark grey text; without it the
// black of the first rule would hold in that state too.
const char* const kArmedLook =
    "QPushButton { background-color: #ffd21f; color: black; border: 3px dashed black;"
    " border-radius: 4px; }"
    "QPushButton:disabled { color: #4a4a4a; }";
const char* const kFiringLook =
    "QPushButton { background-color: #b00000; color: white; border: 5px solid black;"
    " border-radius: 4px; font-weight: bold; }"
    "QPushButton:pressed { background-color: #700000; }";

// A spin edit and its two arrows are named after the value they set.
void NameSpinEdit(TPlusSpinEdit* spin, const QString& name, const QString& hint) {
  // The arrows are widgets of their own and need their own names: "Burst Count" gives "Burst Count
  // Up" and "Burst Count Down".
  spin->setAccessibleName(name);
  spin->setToolTip(hint);
  spin->setAccessibleDescription(hint);
  spin->UpButton()->setAccessibleName(name + QStringLiteral(" Up"));
  spin->DownButton()->setAccessibleName(name + QStringLiteral(" Down"));
}

}  // namespace

void LaserGroup::ShowLaserLook(LaserLook look) {
  // A repeated look costs nothing: the style sheet is set again only on a change. look_ starts as
  // Idle, which matches the button as built, with no style sheet and no description.
  if (look == look_) return;
  look_ = look;
  // The look's meaning, for those who do not see it.
  FireStopbtn->setAccessibleDescription(look == LaserLook::Idle    ? QString()
                                        : look == LaserLook::Armed ? QStringLiteral("The laser is armed")
                                                                   : QStringLiteral("The laser is firing"));
  switch (look) {
    // An empty style sheet hands the button back to its palette and font, so the text colour
    // chosen in the constructor shows again.
    case LaserLook::Idle: FireStopbtn->setStyleSheet(QString()); break;
    case LaserLook::Armed: FireStopbtn->setStyleSheet(QString::fromLatin1(kArmedLook)); break;
    case LaserLook::Firing: FireStopbtn->setStyleSheet(QString::fromLatin1(kFiringLook)); break;
  }
}

LaserGroup::LaserGroup(QWidget* parent) : QGroupBox(QStringLiteral("Laser"), parent) {
  setObjectName(QStringLiteral("Lasergrp"));
  setAccessibleName(title());
  setGeometry(Px(QRect(3, 0, 310, 195)));

  // Left column; it ends left of x 132, where the ED family's energy box comes in
  // front of this group.
  GroupBox88 = new QGroupBox(QStringLiteral("Pulse Mode"), this);
  GroupBox88->setObjectName(QStringLiteral("GroupBox88"));
  GroupBox88->setGeometry(Px(QRect(8, 14, 122, 48)));
  GroupBox88->setAccessibleName(GroupBox88->title());
  // The member is a plain QComboBox pointer, but the object is a NamedComboBox, whose accessible
  // value is the chosen mode's text.
  SystemModeSel = new NamedComboBox(GroupBox88);
  SystemModeSel->setObjectName(QStringLiteral("SystemModeSel"));
  // A drop-down list: nothing can be typed, so every change is one of the three modes.
  SystemModeSel->setEditable(false);
  // The order fixes the indexes: 0 Continuous, 1 Single Shot, 2 Burst. Inserting or reordering
  // entries shifts them for code that goes by index.
  SystemModeSel->addItems(
      {QStringLiteral("Continuous"), QStringLiteral("Single Shot"), QStringLiteral("Burst")});
  SystemModeSel->setCurrentIndex(0);
  SystemModeSel->setGeometry(Px(QRect(8, 18, 106, 22)));
  SystemModeSel->setAccessibleName(QStringLiteral("Pulse Mode"));
  SystemModeSel->setToolTip(QStringLiteral("Pulse Mode: how the laser fires (continuous, single shot or burst); a "
                                           "change is sent at once."));

  BurstCountGrp = new QGroupBox(QStringLiteral("Burst Count"), this);
  BurstCountGrp->setObjectName(QStringLiteral("BurstCountGrp"));
  BurstCountGrp->setToolTip(
      QStringLiteral("Sets number of burst counts when in system burst mode"));
  BurstCountGrp->setGeometry(Px(QRect(8, 66, 122, 48)));
  BurstCountGrp->setAccessibleName(BurstCountGrp->title());
  // The spin edit is 94 wide in a box of 122, so x 14 leaves 14 on the right as well and centres
  // it. A new width in the settings needs a new x here.
  BurstCountAdj = MakeSpinEdit(BurstCountGrp, kBurstCountAdjSettings, QPoint(14, 17));
  NameSpinEdit(BurstCountAdj, QStringLiteral("Burst Count"),
               QStringLiteral("Burst Count: the number of pulses of a burst, 1 to 1000000. The arrow keys "
                              "and digits change it, and every change is sent at once."));

  LaserEnableBtn = new QCheckBox(QStringLiteral("Laser Enable"), this);
  LaserEnableBtn->setObjectName(QStringLiteral("LaserEnableBtn"));
  LaserEnableBtn->setGeometry(Px(QRect(12, 120, 116, 20)));

  FireStopbtn = new QPushButton(QStringLiteral("Fire"), this);
  FireStopbtn->setObjectName(QStringLiteral("FireStopbtn"));
  FireStopbtn->setToolTip(QStringLiteral("Starts(arms) or stops(disarms) the system"));
  FireStopbtn->setAccessibleName(QStringLiteral("Laser Fire"));
  FireStopbtn->setFont(PanelFont(kFireButtonFontPixels));
  // Black as designed where it reads on the button (not on a dark desktop's).
  QPalette firePalette = FireStopbtn->palette();
  const QColor fireText = ReadableOr(Qt::black, firePalette.color(QPalette::Button), firePalette.color(QPalette::ButtonText));
  // Only the active and inactive groups are set. The disabled group keeps the desktop's colour, so
  // that a disabled Fire button still looks greyed.
  firePalette.setColor(QPalette::Active, QPalette::ButtonText, fireText);
  firePalette.setColor(QPalette::Inactive, QPalette::ButtonText, fireText);
  FireStopbtn->setPalette(firePalette);
  FireStopbtn->setGeometry(Px(QRect(8, 146, 122, 40)));
  FireStopbtn->setEnabled(false);  // the first status poll decides

  // Right column.
  RepRateGrp = new QGroupBox(QStringLiteral("Rep Rate"), this);
  // The column runs from 143 to 288 inside the group's 310, clear of the left column, which ends
  // at 130.
  RepRateGrp->setObjectName(QStringLiteral("RepRateGrp"));
  RepRateGrp->setGeometry(Px(QRect(143, 14, 145, 48)));
  RepRateGrp->setAccessibleName(RepRateGrp->title());
  // Centred like the burst count: 25 + 95 = 120 in a box of 145 leaves 25 on the right.
  RepRateAdj = MakeSpinEdit(RepRateGrp, kRepRateAdjSettings, QPoint(25, 17));
  NameSpinEdit(RepRateAdj, QStringLiteral("Rep Rate"),
               QStringLiteral("Rep Rate: the laser's repetition rate, from 1 up to the unit's maximum. The "
                              "arrow keys and digits change it, and every change is sent at once."));

  EnergyAdjBlendgrp = new QGroupBox(QStringLiteral("Energy Adjustment"), this);
  EnergyAdjBlendgrp->setObjectName(QStringLiteral("EnergyAdjBlendgrp"));
  EnergyAdjBlendgrp->setGeometry(Px(QRect(143, 66, 145, 119)));
  EnergyAdjBlendgrp->setAccessibleName(EnergyAdjBlendgrp->title());
  // The level fields stand 25 apart and are 22 high, with gaps of 3: they start at 18, 43 and 68.
  // The last ends at 90, which leaves the check box its place from 94 to 114 in a box 119 high.
  IRLevelAdj = MakeField(EnergyAdjBlendgrp, "IRLevelAdj", "IR Level", "----", QRect(76, 18, 60, 22),
                         true, LabeledEdit::LabelPosition::Left);
  GreenLevelAdj = MakeField(EnergyAdjBlendgrp, "GreenLevelAdj", "Green Level", "----",
                            QRect(76, 43, 60, 22), true, LabeledEdit::LabelPosition::Left);
  UVLevelAdj = MakeField(EnergyAdjBlendgrp, "UVLevelAdj", "UV Level", "----", QRect(76, 68, 60, 22),
                         true, LabeledEdit::LabelPosition::Left);
  BlendModeEn = new QCheckBox(QStringLiteral("Blend Mode"), EnergyAdjBlendgrp);
  BlendModeEn->setObjectName(QStringLiteral("BlendModeEn"));
  BlendModeEn->setGeometry(Px(QRect(10, 94, 126, 20)));
}

}  // namespace tarvix
