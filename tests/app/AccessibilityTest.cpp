// What a screen reader or a GUI automation tool reads of the panel: the accessibility
// tree of the main window of each model, and of the service window. Every control the
// operator can use has a name that says what it is, no two share one, the selectors are
// named after their labels rather than their current values, groups carry their own
// captions, and the spin edits tell their value and range.

#include <QAbstractButton>
#include <QApplication>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextEdit>
#include <QTest>
#include <map>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "widgets/LaserGroup.h"
#include "widgets/TPlusSpinEdit.h"
#include "widgets/TServiceForm.h"
#include "subsystems/ServiceController.h"
#include "widgets/TurretGroup.h"
#include "widgets/ZAxisGroup.h"
#include "widgets/AutoFocusGroup.h"
#include <QCheckBox>

namespace tarvix::test {
namespace {

QString NameOf(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a != nullptr ? a->text(QAccessible::Name) : QString();
}

std::string Describe(QWidget* w) {
  return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
      .toStdString();
}

// A control the operator can act on: a button, an entry, a selector, a spin edit, a
// text to read and select, a list whose items can be ticked, or anything that takes the
// focus. Scroll bars belong to the view they scroll.
bool Interactive(QWidget* w) {
  if (qobject_cast<QScrollBar*>(w) != nullptr) return false;
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->flags() & Qt::ItemIsUserCheckable) return true;
    }
    return false;
  }
  return qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr ||
         qobject_cast<QComboBox*>(w) != nullptr || qobject_cast<TPlusSpinEdit*>(w) != nullptr ||
         qobject_cast<QTextEdit*>(w) != nullptr || w->focusPolicy() != Qt::NoFocus;
}

// Walks the window's widget tree: one line per unnamed interactive control, per name
// that two visible ones share, and per group that has no name or its parent's.
std::vector<std::string> TreeFaults(QWidget* window) {
  std::vector<std::string> faults;
  std::map<QString, std::string> named;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisibleTo(window)) continue;
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
      const QString name = NameOf(group);
      if (name.isEmpty()) faults.push_back("group " + Describe(w) + " has no name");
      for (QWidget* p = group->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
        if (qobject_cast<QGroupBox*>(p) != nullptr && NameOf(p) == name && !name.isEmpty())
          faults.push_back("group " + Describe(w) + " carries the name of " + Describe(p));
      }
      continue;
    }
    if (!Interactive(w)) continue;
    const QString name = NameOf(w);
    if (name.trimmed().isEmpty()) {
      faults.push_back(Describe(w) + " has no name");
      continue;
    }
    const auto [it, fresh] = named.emplace(name, Describe(w));
    if (!fresh) faults.push_back(Describe(w) + " and " + it->second + " share the name \"" + name.toStdString() + "\"");
  }
  return faults;
}

class Accessibility : public PanelFixture {
 protected:
  void StartShown(sim::SimConfig unit) {
    units.AddUnit(1, std::move(unit));
    ASSERT_TRUE(Start());
    form->StatusTimer.stop();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
};

class EveryModel : public Accessibility, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryModel, EveryControlHasANameOfItsOwn) {
  StartShown(sim::SimConfig::forModel(GetParam()));
  EXPECT_EQ(TreeFaults(form.get()), std::vector<std::string>{});
  // With the turret's calibration functions shown too.
  if (!form->View().Turretgrp->isHidden()) {
    form->View().Turretgrp->TurretEnCal->click();
    EXPECT_EQ(TreeFaults(form.get()), std::vector<std::string>{});
  }
  form->Service().ServiceWindowMenuClick();
  EXPECT_EQ(TreeFaults(&form->ServiceForm()), std::vector<std::string>{});
  form->ServiceForm().close();
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel,
                         ::testing::Values("RV-20", "RV-10", "RV-30", "RV-40", "RV-40B", "KTZ-100", "KTZ-100BL"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

TEST_F(Accessibility, SelectorsAreNamedAfterTheirLabelsAndStopsAfterTheirGroups) {
  StartShown(sim::SimConfig::forModel("RV-20"));
  MainFormView& v = form->View();
  struct Case {
    QWidget* control;
    const char* name;
  };
  const std::vector<Case> cases = {
      {v.Lasergrp->SystemModeSel, "Pulse Mode"},
      {v.AutoFocusgrp->AutoFocusModeSel, "AutoFocus Mode"},
      {v.Lasergrp->RepRateAdj, "Rep Rate"},
      {v.Lasergrp->BurstCountAdj, "Burst Count"},
      {v.ZAxisgrp->ZJogUpbtn, "Jog Up"},
      {v.ZAxisgrp->ZJogDwnbtn, "Jog Down"},
      {v.ZAxisgrp->ZStepUpbtn, "Step Up"},
      {v.ZAxisgrp->ZStepDownbtn, "Step Down"},
      {v.ZAxisgrp->ZStopbtn, "Z-Axis Stop"},
      {v.Turretgrp->Button1, "Turret Stop"},
      {v.ZAxisgrp->ZAHomebtn, "Z-Axis Home"},
      {v.Turretgrp->THomebtn, "Turret Home"},
      {v.Lasergrp->FireStopbtn, "Laser Fire"},
      {v.ZAxisgrp->ZAxisMovementgrp, "Z Axis Movement"},
      {v.Lasergrp->EnergyAdjBlendgrp, "Energy Adjustment"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.control).toStdString(), c.name) << Describe(c.control);
}

// The focus frame drawn over the focused control is no part of it to assistive technology.
TEST_F(Accessibility, TheFocusFrameAddsNothingToTheTree) {
  StartShown(sim::SimConfig::forModel("RV-20"));
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  MainFormView& v = form->View();
  v.Lasergrp->FireStopbtn->setEnabled(true);
  for (QWidget* control : {static_cast<QWidget*>(v.Lasergrp->RepRateAdj), static_cast<QWidget*>(v.Lasergrp->FireStopbtn),
                           static_cast<QWidget*>(v.Lasergrp->SystemModeSel)}) {
    SCOPED_TRACE(Describe(control));
    v.ZAxisgrp->ZStopbtn->setFocus();
    const int children = QAccessible::queryAccessibleInterface(control)->childCount();
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    ASSERT_NE(form->findChild<QWidget*>("FocusFrame")->parentWidget(), nullptr);
    EXPECT_EQ(form->findChild<QWidget*>("FocusFrame")->parentWidget(), control);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->childCount(), children);
  }
}

// The spin edits show their value, range and step to assistive technology, and a change
// of value is announced.
TEST_F(Accessibility, SpinEditsExposeTheirValueAndRange) {
  StartShown(sim::SimConfig::forModel("RV-20"));
  TPlusSpinEdit* burst = form->View().Lasergrp->BurstCountAdj;
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(burst);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::SpinBox);
  QAccessibleValueInterface* value = a->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toDouble(), burst->Value());
  EXPECT_EQ(value->minimumValue().toDouble(), 1);
  EXPECT_EQ(value->maximumValue().toDouble(), 1000000);
  EXPECT_EQ(value->minimumStepSize().toDouble(), 1);
  EXPECT_EQ(a->text(QAccessible::Value), burst->Text());
  burst->SetValue(250);
  EXPECT_EQ(value->currentValue().toDouble(), 250);
  EXPECT_EQ(a->text(QAccessible::Value), burst->Text());
}

}  // namespace
}  // namespace tarvix::test
