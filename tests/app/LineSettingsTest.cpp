// The line the main form sets up, however the port was reached: as the form is built,
// by discovery, or picked by hand. Read off the terminal calls of the serial handle,
// since the pseudo-terminal of a simulated unit keeps no parity bit and no modem lines.

#include <functional>

#include "app/PanelFixture.h"
#include "support/LineCallsRecorder.h"

namespace tarvix::test {
namespace {

class LineSettings : public PanelFixture {
 protected:
  LineSettings() { units.AddUnit(2, sim::SimConfig::forModel("RV-20")); }
};

TEST_F(LineSettings, EveryOpenIs57600EightEvenOneWithoutFlowControlAndModemLinesOff) {
  struct Case {
    const char* name;
    std::function<bool()> reach;
  };
  const Case cases[] = {
      {"the port as the form is built",
       [this] {
         MakeForm().ComPort.SetPort(2);
         return form->ComPort.Open();
       }},
      {"the port found by discovery", [this] { return Start(); }},
      {"the port picked by hand",
       [this] {
         keys.Space = true;
         dialogs.picks = {0};
         return Start();
       }},
      {"the port reopened by a status poll",
       [this] {
         if (!Start()) return false;
         form->UpdateStatus();
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.reset();
    keys = {};
    LineCallsRecorder seen;
    ASSERT_TRUE(c.reach());
    const auto applied = seen.Applied();
    ASSERT_FALSE(applied.empty());
    for (const termios& t : applied) EXPECT_TRUE(IsStationLine(t));
    EXPECT_TRUE(ModemLinesHeldOff(seen.ModemChanges()));
    EXPECT_EQ(seen.ModemChanges().size(), applied.size()) << "the modem lines are set at every open";
  }
}

}  // namespace
}  // namespace tarvix::test
