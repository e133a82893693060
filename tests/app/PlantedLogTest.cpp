// Options > Logging Enable against what a hostile folder plants under the log's name: a
// FIFO without a reader, a link, a device. Each is refused at once with the message,
// nothing is written through it, and the panel goes on polling.

#include <sys/stat.h>

#include <QAction>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/MainFormView.h"
#include "support/Watchdog.h"
#include "app/PanelFixture.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

using PlantedLog = PanelFixture;

TEST_F(PlantedLog, AFifoALinkOrADeviceUnderTheLogNameIsRefusedAndThePanelPolls) {
  // A FIFO under a name the panel writes or reads must not block it: fail in seconds.
  Watchdog watchdog("a FIFO or device under a file name (AFifoALinkOrADeviceUnderTheLogNameIsRefusedAndThePanelPolls)", std::chrono::seconds(20));
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Start());
  { std::ofstream("victim.txt", std::ios::binary) << "keep me"; }
  struct Case {
    const char* what;
    std::function<std::string()> plant;  // the log's path
  };
  const std::vector<Case> cases = {
      {"a FIFO without a reader",
       [] {
         EXPECT_EQ(::mkfifo("TarvixLogFile_fifo.txt", 0644), 0);
         return std::string("TarvixLogFile_fifo.txt");
       }},
      {"a link", [] {
         fs::create_symlink("victim.txt", "TarvixLogFile_link.txt");
         return std::string("TarvixLogFile_link.txt");
       }},
      {"a device", [] { return std::string("/dev/null"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.shown.clear();
    form->Log.Bind(c.plant());
    form->View().EnableLoggingMenu->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Log file cannot be written to. Please run program from writable location. "
              "Logging will be disabled.");
    EXPECT_FALSE(form->Log.Enabled());
    EXPECT_FALSE(form->View().EnableLoggingMenu->isChecked());
  }
  std::ifstream victim("victim.txt", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>()), "keep me");
  unit.clearTranscript();
  EXPECT_TRUE(RunUntil([&] {
    const auto lines = unit.transcript();
    return std::find(lines.begin(), lines.end(), ";LC:SS?") != lines.end();
  }));
}

}  // namespace
}  // namespace tarvix::test
