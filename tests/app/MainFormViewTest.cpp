// The main window as designed: every group and control by name at its designed place,
// the main menu, the initial texts, and a tidy look (no overlaps, nothing clipped).

#include "app/MainFormView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QValidator>

#include "widgets/TerminalGroup.h"
#include "widgets/EnergyKTZGroup.h"
#include "widgets/SystemInfoGroup.h"
#include "widgets/AutoFocusGroup.h"
#include "widgets/CutSizeGroup.h"
#include "widgets/IlluminationGroup.h"
#include "widgets/LabeledEdit.h"
#include "widgets/LaserGroup.h"
#include "widgets/TurretGroup.h"
#include "widgets/ZAxisGroup.h"
#include "widgets/SystemStatusGroup.h"
#include "widgets/RadioGroup.h"
#include "widgets/CheckListBox.h"
#include "support/LayoutChecks.h"
#include "support/MenuCaption.h"
#include "support/QtPrinters.h"
#include "widgets/TPlusSpinEdit.h"

namespace tarvix {
namespace {

using test::Mnemonic;
using test::ShownCaption;

// Builds the main window once per test and compares what is on it with tables of expected values:
// places, captions, start texts, list contents, menus and fonts. Most table tests look a widget up
// by object name and also reach it through the typed pointers of the view, so both ways in must
// lead to the same object. Failed checks inside the loops mostly let the loop go on, so one run
// reports many wrong rows; the fatal ones guard a pointer used right after. The closing test
// measures the finished layout as a whole instead of single controls.
class MainFormViewTest : public ::testing::Test {
 protected:
  // Shown, as on the screen: hand-placed captions and radio buttons follow their
  // controls once these are laid out.
  MainFormViewTest() { window.show(); }

  // Searches the whole tree below the window, so a hit says nothing about the parent. A missing
  // name is recorded as a failure but the test runs on, because a fatal assertion can't be used in
  // a function that returns a value. The caller therefore has to check for null before using the
  // result.
  QWidget* Find(const char* name) {
    auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // Must stay declared before the view, which is built on its address. Members are destroyed in
  // reverse order, so the view also goes while the window still exists. The constructor body runs
  // after both, which is why it shows a window that already holds its controls.
  QMainWindow window;
  MainFormView view{&window};
};

// Ties three sizes together. The outer size exceeds the client area by 16 in width and 59 in
// height: 1107 - 16 = 1091 and 668 - 59 = 609. The Qt window is as tall as the client area plus
// its own menu bar, whose height comes from the size hint and so depends on font and style.
TEST_F(MainFormViewTest, DesignedFormSize) {
  EXPECT_EQ(view.FormOuterSize(), QSize(1107, 668));
  EXPECT_EQ(view.Central->size(), QSize(1091, 609));
  EXPECT_EQ(window.height(), 609 + window.menuBar()->sizeHint().height());
}

TEST_F(MainFormViewTest, OuterSizeMapsOntoTheClientArea) {
  // The sizes go down and up again on one and the same view, so a width left over from an earlier
  // step shows. For 906 x 658 the client area has to be 890 x 599.
  const std::vector<QSize> sizes = {{906, 658}, {525, 658}, {610, 668}, {1107, 668}};
  for (const QSize& size : sizes) {
    view.SetFormOuterSize(size);
    EXPECT_EQ(view.FormOuterSize(), size);
    EXPECT_EQ(view.Central->size(), size - QSize(16, 59));
    // Only the width is compared here. The window height also holds the menu bar, as the test of
    // the designed size shows, so it isn't simply the outer height less a constant.
    EXPECT_EQ(window.width(), size.width() - 16);
  }
}

// Bounds are relative to the direct parent, not to the window, so a row needs both the parent's
// name and the rectangle. SendBtn at x 232 in TerminalBoxgrp, itself at x 3, stands at 235 in the
// client area. Moving a group leaves the rows of its children as they are; moving a control into
// another group changes both columns.
TEST_F(MainFormViewTest, DesignedGeometry) {
  struct Case {
    const char* name;
    const char* parent;
    QRect bounds;
  };
  const std::vector<Case> cases = {
      {"Lasergrp", "ClientArea", {3, 0, 310, 195}},
      {"EnergyAdjBlendgrp", "Lasergrp", {143, 66, 145, 119}},
      {"CutSizegrp", "ClientArea", {3, 196, 310, 88}},
      {"Illuminationgrp", "ClientArea", {3, 287, 310, 58}},
      {"CoaxIllumAdj", "Illuminationgrp", {76, 21, 51, 24}},
      {"BacklightIllumAdj", "Illuminationgrp", {229, 21, 51, 24}},
      {"TerminalBoxgrp", "ClientArea", {3, 348, 310, 249}},
      {"SendEdit", "TerminalBoxgrp", {8, 21, 223, 24}},
      {"SendBtn", "TerminalBoxgrp", {232, 20, 67, 25}},
      {"ResponseList", "TerminalBoxgrp", {8, 51, 291, 190}},
      {"ZAxisgrp", "ClientArea", {315, 0, 402, 229}},
      {"AutoFocusgrp", "ClientArea", {315, 232, 402, 228}},
      {"Turretgrp", "ClientArea", {315, 460, 572, 137}},
      {"ObjSelect", "Turretgrp", {172, 10, 121, 124}},
      {"TurretCalgrp", "Turretgrp", {299, 10, 270, 124}},
      {"StepOffsetEdit", "Turretgrp", {81, 88, 65, 24}},
      {"SystemStatusGrp", "ClientArea", {720, 0, 167, 335}},
      {"SystemInfoGrp", "ClientArea", {719, 341, 168, 113}},
      {"EnergyAdjKTZgrp", "ClientArea", {893, 72, 177, 169}},
      {"GeneralEnergyAdj", "EnergyAdjKTZgrp", {14, 37, 65, 24}},
      {"PolarizationAdj", "EnergyAdjKTZgrp", {99, 37, 65, 24}},
      {"WavelengthSel", "EnergyAdjKTZgrp", {9, 61, 84, 53}},
      {"EnergyLvlSel", "EnergyAdjKTZgrp", {99, 61, 67, 53}},
      {"EnergyModegrp", "EnergyAdjKTZgrp", {86, 110, 83, 51}},
      {"BlendPercentKTZadj", "EnergyAdjKTZgrp", {15, 132, 65, 24}},
  };
  for (const Case& c : cases) {
    QWidget* widget = Find(c.name);
    // Find has already reported the missing widget; skipping the row avoids a null pointer and
    // lets the remaining rows run.
    if (widget == nullptr) continue;
    EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.parent)) << c.name;
    EXPECT_EQ(widget->geometry(), c.bounds) << c.name;
  }
  // These three are reached through typed pointers and only partly pinned: the check box by parent
  // and position but not size, the two spin edits by size but not position.
  EXPECT_EQ(view.Turretgrp->TurretEnCal->parentWidget(), view.Turretgrp->TurretCalgrp);
  EXPECT_EQ(view.Turretgrp->TurretEnCal->pos(), QPoint(19, 20));
  EXPECT_EQ(view.Lasergrp->RepRateAdj->size(), QSize(95, 25));
  EXPECT_EQ(view.Lasergrp->BurstCountAdj->size(), QSize(94, 25));
}

TEST_F(MainFormViewTest, GroupCaptionsAndTypedPointers) {
  struct Case {
    QGroupBox* group;
    const char* name;
    const char* caption;
  };
  const std::vector<Case> cases = {
      {view.Lasergrp, "Lasergrp", "Laser"},
      {view.Lasergrp->GroupBox88, "GroupBox88", "Pulse Mode"},
      {view.Lasergrp->RepRateGrp, "RepRateGrp", "Rep Rate"},
      {view.Lasergrp->BurstCountGrp, "BurstCountGrp", "Burst Count"},
      {view.Lasergrp->EnergyAdjBlendgrp, "EnergyAdjBlendgrp", "Energy Adjustment"},
      {view.CutSizegrp, "CutSizegrp", "Cut Size"},
      {view.Illuminationgrp, "Illuminationgrp", "Illumination"},
      {view.TerminalBoxgrp, "TerminalBoxgrp", "Command Terminal"},
      {view.ZAxisgrp, "ZAxisgrp", "Z-Axis"},
      {view.ZAxisgrp->ZAxisMovementgrp, "ZAxisMovementgrp", "Z Axis Movement"},
      {view.AutoFocusgrp, "AutoFocusgrp", "Auto Focus"},
      {view.AutoFocusgrp->FocusWindowsgrp, "FocusWindowsgrp", "Focus Windows"},
      {view.AutoFocusgrp->FocusSpeedsgrp, "FocusSpeedsgrp", "Focus Speeds"},
      {view.Turretgrp, "Turretgrp", "Turret"},
      {view.Turretgrp->ObjSelect, "ObjSelect", "Objective Select"},
      {view.Turretgrp->TurretCalgrp, "TurretCalgrp", "Calibration"},
      {view.Turretgrp->TurretCalFunctiongrp, "TurretCalFunctiongrp", ""},
      {view.SystemStatusGrp, "SystemStatusGrp", "System Status"},
      {view.SystemInfoGrp, "SystemInfoGrp", "System Information"},
      {view.EnergyAdjKTZgrp, "EnergyAdjKTZgrp", "Energy Adjustment"},
      {view.EnergyAdjKTZgrp->EnergyModegrp, "EnergyModegrp", "Energy Mode"},
  };
  for (const Case& c : cases) {
    // Comparing pointers shows that the member and the object name mean the same box, which a
    // comparison of captions couldn't: two groups are titled "Energy Adjustment". If the name is
    // missing, the lookup gives null and the row fails, while the title below is still read from
    // the view's own pointer.
    EXPECT_EQ(c.group, window.findChild<QGroupBox*>(QString::fromLatin1(c.name))) << c.name;
    EXPECT_EQ(c.group->title(), QString::fromLatin1(c.caption)) << c.name;
  }
}

// The start text "----" also stands in fields marked as digits only, so that mark limits what can
// be typed and not what code puts in. Fields whose action needs a number from the start, such as
// the relative steps, begin with "1" instead.
TEST_F(MainFormViewTest, EntryFieldsWithCaptionsAndInitialTexts) {
  struct Case {
    const char* name;
    const char* caption;
    const char* text;
    bool digitsOnly;
    const char* unit;
  };
  const std::vector<Case> cases = {
      {"IRLevelAdj", "IR Level", "----", true, ""},
      {"GreenLevelAdj", "Green Level", "----", true, ""},
      {"UVLevelAdj", "UV Level", "----", true, ""},
      {"GeneralEnergyAdj", "Level", "----", true, ""},
      {"PolarizationAdj", "Polarization", "----", false, ""},
      {"BlendPercentKTZadj", "Blend %", "----", true, ""},
      {"CoaxIllumAdj", "Coax Level", "----", true, ""},
      {"BacklightIllumAdj", "Backlight Level", "----", true, ""},
      {"ZAxisActiveSpeedEdit", "Active Speed", "----", true, "um/sec"},
      {"ZAxisHomeSpeedEdit", "Home Speed", "----", true, "um/sec"},
      {"ZAxisStepAmountEdit", "Relative Step", "1", true, ""},
      {"PostHomePosEdit", "Post Home Position(um)", "1", true, ""},
      {"AFTargetRangeEdit", "Target Range", "----", true, ""},
      {"AFFocusRangeEdit", "Focus Range", "----", true, ""},
      {"AFDockingRangeEdit", "Docking Range", "----", true, ""},
      {"AFHighSpeedEdit", "High Speed", "----", true, "um/sec"},
      {"AFLowSpeedEdit", "Low Speed", "----", true, "um/sec"},
      {"StepOffsetEdit", "Step Offset", "----", false, ""},
      {"MagnificationEdit", "Magnification", "1", true, ""},
      {"XSizeEdit", "X Size", "----", false, ""},
      {"YSizeEdit", "Y Size", "----", false, ""},
      {"AngleEdit", "Angle", "----", false, ""},
      {"TurretStepAdj", "Relative Step", "1", true, ""},
  };
  // Makes the table complete: the window holds as many of these fields as there are rows, here 23.
  // A field added anywhere in the window fails this line until it gets a row of its own.
  EXPECT_EQ(window.findChildren<LabeledEdit*>().size(), cases.size());
  for (const Case& c : cases) {
    auto* field = window.findChild<LabeledEdit*>(QString::fromLatin1(c.name));
    // Fatal, since the lines below use the pointer.
    ASSERT_NE(field, nullptr) << c.name;
    EXPECT_EQ(field->Caption(), QString::fromLatin1(c.caption)) << c.name;
    EXPECT_EQ(field->text(), QString::fromLatin1(c.text)) << c.name;
    EXPECT_EQ(field->DigitsOnly(), c.digitsOnly) << c.name;
    // The caption is a sibling of the field, not a child. The field's geometry thus covers the
    // entry box alone, and whatever moves or hides a field has to take its label along.
    EXPECT_EQ(field->Label()->parentWidget(), field->parentWidget()) << c.name;
    // A field without a unit may have no unit label at all; null then counts as an empty text and
    // matches the "" of the table.
    EXPECT_EQ(field->UnitLabel() ? field->UnitLabel()->text() : QString(), QString::fromLatin1(c.unit))
        << c.name;
  }
}

// Asks the validators directly instead of sending key presses. The same text can go either way by
// field: "12.5" is refused for the magnification but taken for the X size, and a leading minus is
// refused for the home speed but taken for the polarization.
TEST_F(MainFormViewTest, DigitsOnlyFieldsRefuseOtherCharacters) {
  struct Case {
    LabeledEdit* field;
    QString typed;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {view.ZAxisgrp->ZAxisHomeSpeedEdit, "2500", true},  {view.ZAxisgrp->ZAxisHomeSpeedEdit, "25a", false},
      {view.ZAxisgrp->ZAxisHomeSpeedEdit, "-5", false},   {view.CutSizegrp->MagnificationEdit, "12.5", false},
      {view.EnergyAdjKTZgrp->PolarizationAdj, "-900", true},     {view.CutSizegrp->XSizeEdit, "12.5", true},
  };
  for (const Case& c : cases) {
    // A copy, because validate() takes its text by non-const reference and may change it.
    QString text = c.typed;
    int pos = 0;
    // No validator means that anything goes. An Intermediate result counts as accepted too, since
    // Qt lets such text stand in the field while the user types on; only Invalid blocks the key.
    const bool accepted =
        c.field->validator() == nullptr || c.field->validator()->validate(text, pos) != QValidator::Invalid;
    EXPECT_EQ(accepted, c.accepted) << c.field->objectName().toStdString() << " " << c.typed.toStdString();
  }
}

TEST_F(MainFormViewTest, LaserControls) {
  EXPECT_FALSE(view.Lasergrp->SystemModeSel->isEditable());  // a list: no "PM -1" can be typed
  // The order of the entries matters as well as their text, since each is read by index. A wrong
  // count ends the test here, before the single entries are compared.
  ASSERT_EQ(view.Lasergrp->SystemModeSel->count(), 3);
  EXPECT_EQ(view.Lasergrp->SystemModeSel->itemText(0), "Continuous");
  EXPECT_EQ(view.Lasergrp->SystemModeSel->itemText(1), "Single Shot");
  EXPECT_EQ(view.Lasergrp->SystemModeSel->itemText(2), "Burst");
  EXPECT_EQ(view.Lasergrp->SystemModeSel->currentText(), "Continuous");

  struct Spin {
    TPlusSpinEdit* spin;
    const char* name;
    int leading;
    double max;
  };
  // The leading digits match the length of the upper limit: 100 has three digits and 1000000 has
  // seven. Raising a limit past the next power of ten means changing both numbers. Automatic
  // sizing must be off for the fixed sizes checked in DesignedGeometry to last.
  for (const Spin& s : {Spin{view.Lasergrp->RepRateAdj, "RepRateAdj", 3, 100}, Spin{view.Lasergrp->BurstCountAdj, "BurstCountAdj", 7, 1000000}}) {
    EXPECT_EQ(s.spin->objectName(), QString::fromLatin1(s.name));
    EXPECT_EQ(s.spin->Decimals(), 0) << s.name;
    EXPECT_EQ(s.spin->LeadingDigits(), s.leading) << s.name;
    EXPECT_EQ(s.spin->Increment(), 1.0) << s.name;
    EXPECT_EQ(s.spin->MinValue(), 1.0) << s.name;
    EXPECT_EQ(s.spin->MaxValue(), s.max) << s.name;
    EXPECT_EQ(s.spin->Value(), 1.0) << s.name;
    EXPECT_FALSE(s.spin->AutoSize()) << s.name;
    EXPECT_EQ(s.spin->BorderStyle(), TBorderStyle::bsNone) << s.name;
  }
  EXPECT_EQ(view.Lasergrp->BurstCountGrp->toolTip(), "Sets number of burst counts when in system burst mode");

  EXPECT_EQ(view.Lasergrp->LaserEnableBtn->text(), "Laser Enable");
  EXPECT_TRUE(view.Lasergrp->LaserEnableBtn->isEnabled());
  EXPECT_FALSE(view.Lasergrp->LaserEnableBtn->isChecked());
  EXPECT_EQ(view.Lasergrp->FireStopbtn->text(), "Fire");
  // At the start the laser isn't enabled, and the fire button can't be pressed, though the enable
  // button can.
  EXPECT_FALSE(view.Lasergrp->FireStopbtn->isEnabled());
  EXPECT_EQ(view.Lasergrp->FireStopbtn->toolTip(), "Starts(arms) or stops(disarms) the system");
  EXPECT_EQ(view.Lasergrp->BlendModeEn->text(), "Blend Mode");
  EXPECT_FALSE(view.Lasergrp->BlendModeEn->isChecked());
}

TEST_F(MainFormViewTest, TerminalControls) {
  EXPECT_EQ(view.TerminalBoxgrp, window.findChild<QWidget*>("TerminalBoxgrp"));
  EXPECT_EQ(window.findChild<QWidget*>("TerminalBoxgrp")->toolTip(),
            "Send and receive commands directly to unit");
  // The command box starts with an empty list but is editable, so a first command can be typed in.
  EXPECT_TRUE(view.TerminalBoxgrp->SendEdit->isEditable());
  EXPECT_EQ(view.TerminalBoxgrp->SendEdit->count(), 0);
  EXPECT_EQ(view.TerminalBoxgrp->SendBtn->text(), "Send");
  EXPECT_TRUE(view.TerminalBoxgrp->ResponseList->isReadOnly());
  EXPECT_TRUE(view.TerminalBoxgrp->ResponseList->acceptRichText());
  EXPECT_EQ(view.TerminalBoxgrp->ResponseList->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(view.TerminalBoxgrp->ResponseList->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  const QPalette palette = view.TerminalBoxgrp->ResponseList->palette();
  // Qt draws with the inactive colours once the window loses the focus. With both highlights
  // equal, a selection in the response list looks the same when the operator turns to another
  // window.
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
            palette.color(QPalette::Active, QPalette::Highlight));
}

// Each button is checked against its object name, which may differ from the member: ZStepDownbtn
// is found as "ZJogDownbtn", while "ZJogDwnbtn" is another button. Code that looks buttons up by
// name depends on these exact spellings. The last column tells whether the button has an icon; its
// picture isn't compared.
TEST_F(MainFormViewTest, MotionControls) {
  struct Case {
    QPushButton* button;
    const char* name;
    const char* caption;
    bool glyph;
  };
  const std::vector<Case> cases = {
      {view.ZAxisgrp->ZAHomebtn, "ZAHomebtn", "Home", false},      {view.ZAxisgrp->ZJogUpbtn, "ZJogUpbtn", "Jog", true},
      {view.ZAxisgrp->ZJogDwnbtn, "ZJogDwnbtn", "Jog", true},      {view.ZAxisgrp->ZStepUpbtn, "ZStepUpbtn", "Step", true},
      {view.ZAxisgrp->ZStepDownbtn, "ZJogDownbtn", "Step", true},   {view.ZAxisgrp->ZStopbtn, "ZStopbtn", "Stop", false},
      {view.ZAxisgrp->ZAxisPosReset, "ZAxisPosReset", "Reset", false},
      {view.AutoFocusgrp->AFCalibratebtn, "AFCalibratebtn", "Calibrate", false},
      {view.Turretgrp->THomebtn, "THomebtn", "Home", false},        {view.Turretgrp->Button1, "Button1", "Stop", false},
      {view.Turretgrp->TStepNeg, "TStepNeg", "Step", true},         {view.Turretgrp->TStepPos, "TStepPos", "Step", true},
      {view.Turretgrp->SetObjPos[0], "SetObjPos1", "Set#1", false},   {view.Turretgrp->SetObjPos[5], "SetObjPos6", "Set#6", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.button, window.findChild<QPushButton*>(QString::fromLatin1(c.name))) << c.name;
    EXPECT_EQ(c.button->text(), QString::fromLatin1(c.caption)) << c.name;
    EXPECT_EQ(!c.button->icon().isNull(), c.glyph) << c.name;
  }
  EXPECT_TRUE(view.Turretgrp->Button1->font().bold());
  EXPECT_EQ(view.Turretgrp->TStepPos->layoutDirection(), Qt::RightToLeft) << "glyph right of the caption";

  // The Z-axis buttons stand in their designed order.
  EXPECT_LT(view.ZAxisgrp->ZAHomebtn->y(), view.ZAxisgrp->ZJogUpbtn->y());
  // Only the order is compared, not exact coordinates, so spacing can change freely. Positions are
  // relative to the parent, so such a comparison means something only between controls in the same
  // one.
  EXPECT_LT(view.ZAxisgrp->ZJogUpbtn->y(), view.ZAxisgrp->ZJogDwnbtn->y());
  EXPECT_LT(view.ZAxisgrp->ZStepUpbtn->y(), view.ZAxisgrp->ZAxisStepAmountEdit->y());
  EXPECT_LT(view.ZAxisgrp->ZAxisStepAmountEdit->y(), view.ZAxisgrp->ZStepDownbtn->y());
  EXPECT_GT(view.ZAxisgrp->ZStepUpbtn->x(), view.ZAxisgrp->ZAHomebtn->x());
  // The stop button, the reset button and the position label hang directly on the Z-axis group and
  // not on its inner movement box, so disabling or hiding that box doesn't reach them.
  EXPECT_EQ(view.ZAxisgrp->ZStopbtn->parentWidget(), view.ZAxisgrp);
  EXPECT_EQ(view.ZAxisgrp->ZAxisPosReset->parentWidget(), view.ZAxisgrp);
  EXPECT_EQ(view.ZAxisgrp->ZAxisPositionlbl->parentWidget(), view.ZAxisgrp);

  // Set#6 to Set#1 in one row from left to right, in SetObjPos as 1 to 6.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(view.Turretgrp->SetObjPos[k]->objectName(), QStringLiteral("SetObjPos%1").arg(k + 1));
    EXPECT_EQ(view.Turretgrp->SetObjPos[k]->parentWidget(), view.Turretgrp->TurretCalFunctiongrp);
    // The first button has no predecessor to compare with. From then on x has to fall as the index
    // rises: SetObjPos[1], which is Set#2, stands left of SetObjPos[0], which is Set#1.
    if (k > 0) {
      EXPECT_EQ(view.Turretgrp->SetObjPos[k]->y(), view.Turretgrp->SetObjPos[0]->y());
      EXPECT_LT(view.Turretgrp->SetObjPos[k]->x(), view.Turretgrp->SetObjPos[k - 1]->x());
    }
  }
  EXPECT_LT(view.Turretgrp->TStepNeg->x(), view.Turretgrp->TurretStepAdj->x());
  EXPECT_LT(view.Turretgrp->TurretStepAdj->x(), view.Turretgrp->TStepPos->x());
  // The calibration buttons start both hidden and disabled. isHidden() is true only for a widget
  // hidden itself, so this can't pass merely because a parent isn't shown.
  EXPECT_TRUE(view.Turretgrp->TurretCalFunctiongrp->isHidden());
  EXPECT_FALSE(view.Turretgrp->TurretCalFunctiongrp->isEnabled());
  EXPECT_EQ(view.Turretgrp->TurretEnCal->text(), "Enable Calibration");

  EXPECT_EQ(view.Turretgrp->ObjSelect->Count(), 6);
  EXPECT_EQ(view.Turretgrp->ObjSelect->Items().first(), "Objective 1");

  // The whole list is compared at once, so order, count and exact wording are fixed together, and
  // an added mode fails as surely as a changed one. Index 0, the start value checked below, is
  // "Off".
  QStringList modes;
  for (int i = 0; i < view.AutoFocusgrp->AutoFocusModeSel->count(); ++i) modes << view.AutoFocusgrp->AutoFocusModeSel->itemText(i);
  EXPECT_EQ(modes, (QStringList{"Off", "On, No Motor Control", "On, Actve Motor Control",
                                "On, Active Motor Control, Step Offset",
                                "Off, No Motor Control, Step Offset"}));
  EXPECT_FALSE(view.AutoFocusgrp->AutoFocusModeSel->isEditable());
  EXPECT_EQ(view.AutoFocusgrp->AutoFocusModeSel->currentIndex(), 0);
  EXPECT_EQ(view.AutoFocusgrp->AFCalPointlbl->text(), "Cal Point: ---");
  EXPECT_EQ(view.AutoFocusgrp->FocusLevellbl->text(), "Focus Level: ----");
}

// The lists show states of the unit. They stay enabled so that Qt doesn't grey them out, and input
// is kept off by other means: no keyboard focus, and item flags without the selectable and
// user-checkable bits.
TEST_F(MainFormViewTest, StatusGroupsAreEnabledButTheirListsTakeNoInput) {
  EXPECT_TRUE(view.SystemStatusGrp->isEnabled());
  EXPECT_TRUE(view.ZAxisgrp->ZAxisStatusgrp->isEnabled());
  EXPECT_TRUE(view.AutoFocusgrp->AFStatusgrp->isEnabled());
  for (CheckListBox* list : {view.SystemStatusGrp->SystemStatusList, view.ZAxisgrp->ZAxisStatusList, view.AutoFocusgrp->AFStatusList}) {
    EXPECT_TRUE(list->isEnabled()) << list->objectName().toStdString();
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus) << list->objectName().toStdString();
    // Compared for equality, not tested for one bit, so any further flag on an item fails, above
    // all the one that would let a click flip a check mark.
    for (int i = 0; i < list->count(); ++i)
      EXPECT_EQ(list->item(i)->flags(), Qt::ItemIsEnabled) << list->objectName().toStdString() << " " << i;
  }
  EXPECT_EQ(view.SystemStatusGrp->SystemStatusList->count(), 18);
  // Counted from zero: index 5 is the sixth row. An entry put in before it shifts this one and
  // fails here.
  EXPECT_EQ(view.SystemStatusGrp->SystemStatusList->Items().at(5), "Shutter Mode Enabled");
  EXPECT_EQ(view.ZAxisgrp->ZAxisStatusList->Items(),
            (QStringList{"Limit A", "Limit B", "Motor Enabled", "Direction", "Moving", "Homing"}));
  EXPECT_EQ(view.AutoFocusgrp->AFStatusList->Items(), (QStringList{"In Focus", "In Focus Range", "In Docking Range",
                                                     "AF Enabled", "Invalid Data", "Auto Z-Axis"}));
  EXPECT_EQ(view.ZAxisgrp->ZAxisStatusList->parentWidget(), view.ZAxisgrp->ZAxisStatusgrp);
  EXPECT_EQ(view.AutoFocusgrp->AFStatusList->parentWidget(), view.AutoFocusgrp->AFStatusgrp);
  // Every item of the longest list is in sight without scrolling.
  EXPECT_GE(view.SystemStatusGrp->SystemStatusList->viewport()->height(), 18 * view.SystemStatusGrp->SystemStatusList->RowHeight());
  // The viewport is the list without its frame, so this is the room the rows really get. The same
  // rule bounds the row height of the long list: its group is 335 high, so 18 rows of 18 (324) can
  // fit, but 18 rows of 19 (342) can't. A larger font therefore needs a taller group.
  EXPECT_GE(view.ZAxisgrp->ZAxisStatusList->viewport()->height(), 6 * view.ZAxisgrp->ZAxisStatusList->RowHeight());
  EXPECT_GE(view.AutoFocusgrp->AFStatusList->viewport()->height(), 6 * view.AutoFocusgrp->AFStatusList->RowHeight());
}

TEST_F(MainFormViewTest, EnergyBoxSelectors) {
  EXPECT_EQ(view.EnergyAdjKTZgrp->WavelengthSel->Items(), (QStringList{"IR", "Green"}));
  EXPECT_EQ(view.EnergyAdjKTZgrp->EnergyLvlSel->Items(), (QStringList{"Low", "High"}));
  QStringList modes;
  for (int i = 0; i < view.EnergyAdjKTZgrp->EnergyModeSel->count(); ++i) modes << view.EnergyAdjKTZgrp->EnergyModeSel->itemText(i);
  EXPECT_EQ(modes, (QStringList{"Normal", "High", "Weld"}));
  EXPECT_EQ(view.EnergyAdjKTZgrp->EnergyModeSel->parentWidget(), view.EnergyAdjKTZgrp->EnergyModegrp);
  // Hidden, yet built and placed: the lookup by name finds it, and DesignedGeometry checks its
  // bounds like those of a visible field.
  EXPECT_TRUE(view.EnergyAdjKTZgrp->BlendPercentKTZadj->isHidden()) << "shown only for blend models";
}

TEST_F(MainFormViewTest, MainMenu) {
  EXPECT_EQ(view.MainMenu1, window.menuBar());
  QStringList top;
  for (QAction* action : view.MainMenu1->actions()) top << ShownCaption(action);
  EXPECT_EQ(top, (QStringList{"File", "Options", "Recipe", "Tools", "Help"}));

  struct Item {
    const char* name;
    QMenu* menu;
    const char* caption;
  };
  // A sample, not the full menus; the complete lists are compared further down. The menu column is
  // needed because the lookup by name finds an action wherever it hangs, so only the test for
  // membership shows that it is in the right menu.
  const std::vector<Item> items = {
      {"Exit1", view.File1, "Exit"},
      {"EnableLoggingMenu", view.N2, "Logging Enable"},
      {"CaptureScreenShot1", view.N2, "Capture Screen Shot"},
      {"Save1", view.Receipe1, "Save"},
      {"Recall1", view.Receipe1, "Recall"},
      {"Save11", view.Save1, "Save #1"},
      {"Save61", view.Save1, "Save #6"},
      {"Default01", view.Recall1, "Default 0"},
      {"REcall31", view.Recall1, "Recall #3"},
      {"REcall41", view.Recall1, "Recall#4"},
      {"Refresh1", view.ools1, "Refresh"},
      {"UnlockSystemMenu", view.ools1, "Unlock System"},
      {"Service1", view.ools1, "Service"},
      {"ServiceWindowMenu", view.ools1, "Service Window"},
      {"About1", view.Help1, "About"},
  };
  for (const Item& item : items) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(item.name));
    // Fatal, because the caption is read from the action right after.
    ASSERT_NE(action, nullptr) << item.name;
    EXPECT_EQ(ShownCaption(action), QString::fromLatin1(item.caption)) << item.name;
    EXPECT_TRUE(item.menu->actions().contains(action)) << item.name;
  }

  // Lists all actions of a menu in order, hidden ones included. That is why "Service Window" is
  // expected among the tools although it isn't visible at the start.
  auto captions = [](QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) texts << ShownCaption(action);
    return texts;
  };
  EXPECT_EQ(captions(view.Save1),
            (QStringList{"Save #1", "Save #2", "Save #3", "Save #4", "Save #5", "Save #6"}));
  EXPECT_EQ(captions(view.Recall1), (QStringList{"Default 0", "Recall #1", "Recall #2", "Recall #3",
                                                 "Recall#4", "Recall #5", "Recall #6"}));
  EXPECT_EQ(captions(view.ools1), (QStringList{"Refresh", "Unlock System", "Service", "Service Window"}));
  // Written out because no single pattern gives these names: the third and fourth are spelt
  // "REcall". "Default 0" comes first in the menu but isn't in this list, so RecallItems[2] is
  // "Recall #3", the fourth entry of the menu.
  const QStringList recallNames = {"Recall11", "Recall21", "REcall31", "REcall41", "Recall51", "Recall61"};
  for (int k = 0; k < 6; ++k) {
    // The last "1" is joined on afterwards because arg() would read "%11" as place marker eleven
    // and replace all of it. For k = 0 the right name is "Save11"; the shorter spelling would give
    // "Save1", which is the name of the submenu's own entry.
    EXPECT_EQ(view.SaveItems[k]->objectName(), QStringLiteral("Save%1").arg(k + 1) + "1");
    EXPECT_EQ(view.RecallItems[k]->objectName(), recallNames[k]);
  }

  EXPECT_TRUE(view.EnableLoggingMenu->isCheckable());
  EXPECT_FALSE(view.EnableLoggingMenu->isChecked());
  EXPECT_TRUE(view.UnlockSystemMenu->isVisible());
  // For an action this is its own setting, so it can be read while the menu is closed.
  EXPECT_FALSE(view.ServiceWindowMenu->isVisible());
}

TEST_F(MainFormViewTest, EveryMenuAndItemHasItsOwnMnemonic) {
  // Alt+F for File and so on; within each menu no two items share a letter.
  QStringList top;
  for (QAction* action : view.MainMenu1->actions()) top << Mnemonic(action);
  EXPECT_EQ(top, (QStringList{"f", "o", "r", "t", "h"}));
  for (QMenu* menu : {view.File1, view.N2, view.Receipe1, view.Save1, view.Recall1, view.ools1,
                      view.Help1}) {
    // Starts empty for each menu: the same letter may be used again in another menu, only not
    // twice in one. Save1 and Recall1 are walked on their own, and their titles are covered as
    // entries of Receipe1.
    QStringList letters;
    for (QAction* action : menu->actions()) {
      const QString letter = Mnemonic(action);
      EXPECT_FALSE(letter.isEmpty()) << ShownCaption(action).toStdString();
      EXPECT_FALSE(letters.contains(letter)) << ShownCaption(action).toStdString();
      letters << letter;
    }
  }
}

TEST_F(MainFormViewTest, PanelFontIsSetOnTheWindow) {
  EXPECT_EQ(window.font().family(), "DejaVu Sans");
  // Set in pixels, not points, so the text keeps its size relative to the hand-placed bounds
  // whatever the screen's resolution. A size given in points would make pixelSize() return -1.
  EXPECT_EQ(window.font().pixelSize(), 11);
  // A label deep in the tree shows that the family is passed down from the window. The fire button
  // takes a larger size of its own.
  EXPECT_EQ(view.ZAxisgrp->ZAxisPositionlbl->font().family(), "DejaVu Sans");
  EXPECT_GT(view.Lasergrp->FireStopbtn->font().pixelSize(), 11);
}

// Works on the laid-out form, so it catches what the tables can't, such as a caption too long for
// its button. The permitted overlap is small: WavelengthSel ends at 93 across and 114 down,
// EnergyModegrp starts at 86 and 110, which leaves 7 by 4 pixels. Any other overlapping pair needs
// an entry in the exceptions or a new place.
TEST_F(MainFormViewTest, DesignedFormIsTidy) {
  // The energy-mode box lies over the lower edge of the two selectors by design.
  const testing::NamePairs onPurpose = {{"EnergyModegrp", "WavelengthSel"},
                                        {"EnergyModegrp", "EnergyLvlSel"}};
  // Each fault found becomes a failure of its own, so one run names all of them.
  for (const std::string& fault : testing::OverlappingSiblings(view.Central, onPurpose))
    ADD_FAILURE() << fault;
  for (const std::string& fault : testing::ControlsOutsideParent(view.Central)) ADD_FAILURE() << fault;
  for (const std::string& fault : testing::ClippedCaptions(view.Central)) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace tarvix
