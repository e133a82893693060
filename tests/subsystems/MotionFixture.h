#pragma once
// A panel against one simulated station, shown and active, for the motion and optics
// controls: the status timer is stopped so that each test runs its polls and drains
// itself, and the transcript starts empty after start-up.

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"

namespace tarvix::test {

class MotionFixture : public PanelFixture {
 protected:
  sim::PtyServer& StartWith(sim::SimConfig config) {
    auto& unit = units.AddUnit(1, std::move(config));
    EXPECT_TRUE(Start());
    form->StatusTimer.stop();
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    unit.clearTranscript();
    return unit;
  }
  MainFormView& View() { return form->View(); }
  // The queued commands go out, as the task timer would send them.
  void Drain() { form->ProcessTasks(); }
  // The operator picks an item from the drop-down list: the list takes it, then tells
  // that it was chosen (what the popup does on a click).
  static void ChooseItem(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  // The lines that are not queries.
  static std::vector<std::string> Settings(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
      if (line.back() != '?') out.push_back(line);
    }
    return out;
  }
};

// The reload's queries, in their order.
inline const std::vector<std::string> kAFReloadLines = {
    ";LC:AAS?", ";LC:AHS?", ";LC:ALS?", ";LC:AFT?", ";LC:AFR?",
    ";LC:ADR?", ";LC:ACL?", ";LC:ZCO?", ";LC:AEN?", ";LC:ZPH?"};

inline std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace tarvix::test
