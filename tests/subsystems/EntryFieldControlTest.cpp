// The entry fields and the energy controls against a simulated station: what the
// operator types reaches the unit byte for byte, through the queue, between polls.

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "widgets/FieldColors.h"
#include "widgets/LabeledEdit.h"
#include "widgets/RadioGroup.h"

namespace tarvix::test {
namespace {

class Fields : public PanelFixture {
 protected:
  sim::PtyServer& StartWith(sim::SimConfig config) {
    auto& unit = units.AddUnit(1, std::move(config));
    EXPECT_TRUE(Start());
    form->StatusTimer.stop();
    unit.clearTranscript();
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return unit;
  }
  // Types the text into the field as the operator does and presses the key.
  void Enter(LabeledEdit* field, const QString& text, Qt::Key key = Qt::Key_Return) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, key);
  }
  bool Active(LabeledEdit* field) { return field->palette().color(QPalette::Base) == kActiveBorderColor; }
};

TEST_F(Fields, RepresentativeFieldsReachTheUnitAsTyped) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  MainFormView& v = form->View();
  Enter(v.ZAxisgrp->ZAxisHomeSpeedEdit, "2500");
  Enter(v.AutoFocusgrp->AFTargetRangeEdit, "0100");
  Enter(v.ZAxisgrp->PostHomePosEdit, "25");
  Enter(v.Illuminationgrp->CoaxIllumAdj, "0");
  Enter(v.ZAxisgrp->ZAxisHomeSpeedEdit, "5001");  // refused: the last accepted value returns
  EXPECT_EQ(v.ZAxisgrp->ZAxisHomeSpeedEdit->text(), "2500");
  EXPECT_FALSE(Active(v.ZAxisgrp->ZAxisHomeSpeedEdit));
  form->UpdateStatus();  // a poll in between: the queue waits for it
  form->ProcessTasks();
  std::vector<std::string> sent;
  for (const auto& line : unit.transcript()) {
    if (line.back() != '?') sent.push_back(line);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{";LC:ZHS 2500", ";LC:AFT 0100", ";LC:ZPH 250", ";LC:IL 0 0"}));
}

TEST_F(Fields, TheCutSizeCommandCarriesASizeLeftWithTab) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  MainFormView& v = form->View();
  Enter(v.CutSizegrp->YSizeEdit, "7");
  Enter(v.CutSizegrp->XSizeEdit, "12.5", Qt::Key_Tab);
  form->ProcessTasks();
  unit.clearTranscript();
  Enter(v.CutSizegrp->MagnificationEdit, "10");
  form->ProcessTasks();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:SP 10,12.5,7"}));
}

TEST_F(Fields, ATextThatIsNoNumberShowsTheConversionErrorAndStaysActive) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  LabeledEdit* field = form->View().ZAxisgrp->ZAxisActiveSpeedEdit;
  field->setFocus();
  field->setText("----");
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().kind, DialogKind::Error);
  EXPECT_EQ(dialogs.shown.back().text, "'----' is not a valid integer value");
  EXPECT_TRUE(Active(field));
  EXPECT_EQ(field->text(), "----");
  form->ProcessTasks();
  EXPECT_TRUE(unit.transcript().empty());
}

TEST_F(Fields, EnergyLevelsOfTheBlendUnitsAndOfTheEdFamily) {
  auto& rv20 = StartWith(sim::SimConfig::forModel("RV-20"));  // IR/GRN
  MainFormView& v = form->View();
  Enter(v.Lasergrp->GreenLevelAdj, "300");
  Enter(v.Lasergrp->IRLevelAdj, "600");
  EXPECT_EQ(v.Lasergrp->GreenLevelAdj->text(), "0");  // Blend Mode off: one level at a time
  v.Lasergrp->BlendModeEn->click();
  form->ProcessTasks();
  EXPECT_EQ(rv20.transcript(), (std::vector<std::string>{";LC:BL 0,300", ";LC:BL 600,0", ";LC:BL 0,0"}));
}

TEST_F(Fields, TheEdFamilyWavelengthAndPolarization) {
  sim::SimConfig ed = sim::SimConfig::forModel("RV-40");
  ed.wavelengths = "GRN/DUV";
  auto& unit = StartWith(ed);
  MainFormView& v = form->View();
  Enter(v.EnergyAdjKTZgrp->GeneralEnergyAdj, "650");
  v.EnergyAdjKTZgrp->WavelengthSel->Button(1)->click();
  Enter(v.EnergyAdjKTZgrp->PolarizationAdj, "007");
  form->ProcessTasks();
  // The unit's wavelength (green, code 2) came with the start-up pass.
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ED 2,0,650", ";LC:ED 4,0,650", ";LC:PA 7"}));
}

}  // namespace
}  // namespace tarvix::test
