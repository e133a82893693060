// The entry fields and the energy controls against a simulated station: what the
// operator types reaches the unit byte for byte, through the queue, between polls.

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "decide/EntryFields.h"
#include "widgets/FieldColors.h"
#include "widgets/LabeledEdit.h"
#include "widgets/LaserGroup.h"
#include <QPushButton>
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
  // The lines that are not queries.
  static std::vector<std::string> Settings(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
      if (line.back() != '?') out.push_back(line);
    }
    return out;
  }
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

// A value typed and left without Return has not gone out: the field says so (its
// marker, its colour, its hint and its accessible description) whichever way it is left,
// until Return sends it or Escape puts back what the unit has.
TEST_F(Fields, AnEditNotSentStaysMarkedUntilReturnSendsItOrEscapePutsItBack) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  MainFormView& v = form->View();
  LabeledEdit* speed = v.ZAxisgrp->ZAxisHomeSpeedEdit;
  const QString loaded = speed->text();
  ASSERT_NE(loaded, "----");
  struct Leave {
    const char* how;
    std::function<void()> leave;
  };
  const std::vector<Leave> ways = {
      {"Tab", [&] { QTest::keyClick(speed, Qt::Key_Tab); }},
      {"a click elsewhere", [&] { QTest::mouseClick(v.AutoFocusgrp->AFLowSpeedEdit, Qt::LeftButton); }},
  };
  for (const Leave& way : ways) {
    SCOPED_TRACE(way.how);
    speed->setFocus();
    speed->selectAll();
    QTest::keyClicks(speed, "2500");
    way.leave();
    ASSERT_FALSE(speed->hasFocus());
    EXPECT_TRUE(speed->Pending());
    EXPECT_TRUE(Active(speed));  // not the window colour of a sent value
    EXPECT_TRUE(speed->accessibleDescription().startsWith("Not sent yet: Return sends it, Escape puts back " + loaded));
    EXPECT_TRUE(speed->toolTip().startsWith("Not sent yet"));
    form->ProcessTasks();
    EXPECT_EQ(Settings(unit.transcript()), std::vector<std::string>{});

    // Escape, back in the field: the unit's value, nothing sent, nothing pending.
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_Escape);
    EXPECT_EQ(speed->text(), loaded);
    EXPECT_FALSE(speed->Pending());
    EXPECT_FALSE(speed->accessibleDescription().contains("Not sent"));
    form->ProcessTasks();
    EXPECT_EQ(Settings(unit.transcript()), std::vector<std::string>{});
  }
  // Typed again and sent with Return: no longer pending.
  Enter(speed, "2500");
  EXPECT_FALSE(speed->Pending());
  EXPECT_FALSE(Active(speed));
  form->ProcessTasks();
  EXPECT_EQ(Settings(unit.transcript()), std::vector<std::string>{";LC:ZHS 2500"});
  // Typing back the committed text is no edit.
  speed->setFocus();
  QTest::keyClick(speed, Qt::Key_Backspace);
  EXPECT_TRUE(speed->Pending());
  QTest::keyClicks(speed, "0");
  EXPECT_FALSE(speed->Pending());
}

// Escape in a field with an edit not sent puts the field back and, the laser firing,
// stops it as well: the field never keeps the key from the laser's stop.
TEST_F(Fields, EscapeInAFieldPutsItBackAndStillStopsAFiringLaser) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-40"));
  form->Comm.SendCommand("EN 1");
  form->UpdateStatus();
  LaserGroup& laser = *form->View().Lasergrp;
  laser.FireStopbtn->click();
  form->ProcessTasks();
  ASSERT_EQ(laser.FireStopbtn->text(), "Stop");
  unit.clearTranscript();
  LabeledEdit* angle = form->View().CutSizegrp->AngleEdit;
  const QString loaded = angle->text();
  angle->setFocus();
  angle->selectAll();
  QTest::keyClicks(angle, "45");
  ASSERT_TRUE(angle->Pending());
  QTest::keyClick(angle, Qt::Key_Escape);
  EXPECT_EQ(angle->text(), loaded);
  EXPECT_FALSE(angle->Pending());
  EXPECT_EQ(laser.FireStopbtn->text(), "Fire");
  form->ProcessTasks();
  EXPECT_EQ(Settings(unit.transcript()), std::vector<std::string>{";LC:FL 0"});
}

// A cut size left with Tab is kept for the next cut-size command, and marked until that
// command carries it; Escape takes it back, so the command carries the value shown.
TEST_F(Fields, ACutSizeLeftWithTabIsMarkedUntilTheCutSizeCommandCarriesIt) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  MainFormView& v = form->View();
  LabeledEdit* x = v.CutSizegrp->XSizeEdit;
  Enter(v.CutSizegrp->YSizeEdit, "7");
  Enter(x, "12.5", Qt::Key_Tab);
  EXPECT_TRUE(x->Pending());
  Enter(v.CutSizegrp->MagnificationEdit, "10");
  EXPECT_FALSE(x->Pending());
  form->ProcessTasks();
  unit.clearTranscript();

  Enter(x, "30", Qt::Key_Tab);
  ASSERT_TRUE(x->Pending());
  x->setFocus();
  QTest::keyClick(x, Qt::Key_Escape);
  EXPECT_EQ(x->text(), "12.5");
  EXPECT_FALSE(x->Pending());
  Enter(v.CutSizegrp->MagnificationEdit, "20");
  form->ProcessTasks();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:SP 20,12.5,7"}));
}

// What the settings load writes into a field is the unit's value: an edit pending there
// is gone with it.
TEST_F(Fields, TheUnitsValuesWrittenByARefreshEndAPendingEdit) {
  StartWith(sim::SimConfig::forModel("RV-20"));
  LabeledEdit* range = form->View().AutoFocusgrp->AFTargetRangeEdit;
  const QString loaded = range->text();
  Enter(range, "77", Qt::Key_Tab);
  ASSERT_TRUE(range->Pending());
  form->Initialize();
  EXPECT_EQ(range->text(), loaded);
  EXPECT_FALSE(range->Pending());
  EXPECT_FALSE(Active(range));
}

// An entry put back for being out of range says so beside the field, with the range, and
// the screen reader hears it; typing again takes the note away.
TEST_F(Fields, AnEntryPutBackForItsRangeSaysSoBesideTheField) {
  sim::SimConfig config = sim::SimConfig::forModel("RV-20");
  config.slit = "1.5";
  StartWith(config);
  MainFormView& v = form->View();
  struct Case {
    LabeledEdit* field;
    const char* typed;
    const char* note;  // the put-back value follows it
  };
  Enter(v.ZAxisgrp->ZAxisHomeSpeedEdit, "2500");
  Enter(v.CutSizegrp->XSizeEdit, "12.5");
  const std::vector<Case> cases = {
      {v.ZAxisgrp->ZAxisHomeSpeedEdit, "5001", "5001 is out of range (40 to 5000 um/sec): 2500 put back"},
      {v.ZAxisgrp->ZAxisHomeSpeedEdit, "39", "39 is out of range (40 to 5000 um/sec): 2500 put back"},
      {v.CutSizegrp->XSizeEdit, "1500.5", "1500.5 is out of range (0 to 1500): 12.5 put back"},
      {v.Turretgrp->StepOffsetEdit, "-32768", "-32768 is out of range (-32767 to 32767): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Enter(c.field, c.typed);
    const QString note = c.field->Note();
    EXPECT_TRUE(note.startsWith(c.note)) << note.toStdString();
    EXPECT_EQ(c.field->text().toStdString() + " put back", note.mid(note.lastIndexOf(": ") + 2).toStdString());
    ASSERT_NE(c.field->NoteLabel(), nullptr);
    EXPECT_TRUE(c.field->NoteLabel()->isVisible());
    // Beside the field: just below it, starting at its left edge.
    const QPoint fieldCorner = c.field->mapTo(form.get(), QPoint(0, c.field->height()));
    EXPECT_LE(std::abs(c.field->NoteLabel()->pos().y() - fieldCorner.y()), 2);
    EXPECT_TRUE(c.field->accessibleDescription().startsWith(note));
    EXPECT_FALSE(c.field->Pending());
  }
  LabeledEdit* speed = v.ZAxisgrp->ZAxisHomeSpeedEdit;
  Enter(speed, "5001");
  ASSERT_FALSE(speed->Note().isEmpty());
  QTest::keyClicks(speed, "1");
  EXPECT_TRUE(speed->Note().isEmpty());
  EXPECT_FALSE(speed->NoteLabel()->isVisible());
}

// Every field's hint (its tool tip and accessible description) says what it sets, its
// range with its unit, and how it is sent; the cut sizes' bound follows the slit size.
TEST_F(Fields, EveryFieldsHintGivesItsRangeItsUnitAndWhatItSets) {
  sim::SimConfig config = sim::SimConfig::forModel("RV-20");
  config.slit = "1.5";
  StartWith(config);
  int seen = 0;
  for (const EntryField& f : EntryFields()) {
    SCOPED_TRACE(f.Name);
    auto* field = form->findChild<LabeledEdit*>(QString::fromLatin1(f.Name));
    ASSERT_NE(field, nullptr);
    const QString hint = field->toolTip();
    EXPECT_TRUE(hint.startsWith(QString::fromLatin1(f.Caption) + ": ")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("Range " + QString::fromStdString(RangeText(f, 1.5)))) << hint.toStdString();
    EXPECT_TRUE(hint.contains("Return")) << hint.toStdString();
    EXPECT_EQ(field->accessibleDescription(), hint);
    ++seen;
  }
  EXPECT_EQ(seen, 22);
  auto* home = form->View().ZAxisgrp->ZAxisHomeSpeedEdit;
  EXPECT_TRUE(home->toolTip().contains("Range 40 to 5000 um/sec")) << home->toolTip().toStdString();
  EXPECT_TRUE(form->View().CutSizegrp->YSizeEdit->toolTip().contains("Range 0 to 1500 (up to 1000 times the slit size)"));
}

}  // namespace
}  // namespace tarvix::test
