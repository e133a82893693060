// The configuration file as an operator or a hostile folder leaves it: read only when it
// is a regular file, and every value the panel cannot use named at start.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/PanelConfig.h"
#include "support/Watchdog.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, puts files or other things in it and checks what
// LoadPanelConfig makes of them: the values taken over and the list of problems. The folder is
// named after the process and the running test, so tests running side by side don't meet; it is
// emptied before use and removed afterwards.
class ConfigFile : public ::testing::Test {
 protected:
  ConfigFile() {
    dir = fs::temp_directory_path() / ("tarvix-config-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~ConfigFile() override { fs::remove_all(dir); }
  // Binary mode writes the bytes as given. The stream is a temporary, closed at the end of its
  // statement, so the text is on disk before the path is returned. A second call overwrites the
  // first file.
  fs::path Write(const std::string& text) {
    const fs::path path = dir / "tarvix-panel.ini";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path dir;
};

TEST_F(ConfigFile, AFifoOrAFolderUnderTheNameIsNotOpenedAndTheDefaultsHold) {
  // A FIFO under a name the panel writes or reads must not block it: fail in seconds.
  Watchdog watchdog("a FIFO or device under a file name (AFifoOrAFolderUnderTheNameIsNotOpenedAndTheDefaultsHold)", std::chrono::seconds(20));
  const fs::path fifo = dir / "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);  // no writer: opening it would wait
  const fs::path folder = dir / "folder.ini";
  fs::create_directory(folder);
  for (const fs::path& path : {fifo, folder}) {
    SCOPED_TRACE(path.string());
    const PanelConfig config = LoadPanelConfig(path.string());
    EXPECT_EQ(config.Ports.Pattern, PortMap{}.Pattern);
    EXPECT_FALSE(config.ServiceAccessCode);
    ASSERT_EQ(config.Problems.size(), 1u);
    EXPECT_NE(config.Problems[0].find("\"" + path.string() + "\" is not a regular file"), std::string::npos)
        << config.Problems[0];
  }
  // No file at all is no problem: the defaults, said nothing.
  EXPECT_TRUE(LoadPanelConfig((dir / "missing.ini").string()).Problems.empty());
}

TEST_F(ConfigFile, AValueReadAsAListOrACodeWithControlCharactersIsNamedByItsKey) {
  struct Case {
    const char* what;
    std::string text;
    std::string key;  // as the message names it; empty: no problem
    std::function<void(const PanelConfig&)> more;
  };
  const std::vector<Case> cases = {
      {"a sound file",
       "[General]\nSerialPortPattern=/dev/ttyUSB{n-1}\nServiceAccessCode=1234567\n[Ports]\nCOM2=/dev/ttyACM0\n", "",
       [](const PanelConfig& c) {
         EXPECT_EQ(c.Ports.Pattern, "/dev/ttyUSB{n-1}");
         EXPECT_EQ(c.ServiceAccessCode, "1234567");
         EXPECT_EQ(c.Ports.Explicit.at(2), "/dev/ttyACM0");
       }},
      {"a quoted comma", "[General]\nSerialPortPattern=\"/dev/tty,USB{n-1}\"\n", "",
       [](const PanelConfig& c) { EXPECT_EQ(c.Ports.Pattern, "/dev/tty,USB{n-1}"); }},
      {"a pattern with an unquoted comma", "[General]\nSerialPortPattern=/dev/tty,USB{n-1}\n", "SerialPortPattern",
       [](const PanelConfig& c) { EXPECT_EQ(c.Ports.Pattern, PortMap{}.Pattern); }},
      {"a port path with an unquoted comma", "[Ports]\nCOM1=/dev/serial/by-id/a,b\n", "[Ports] COM1",
       [](const PanelConfig& c) { EXPECT_EQ(c.Ports.Explicit.count(1), 0u); }},
      {"a code holding a line feed", "[General]\nServiceAccessCode=\"123\\n4567\"\n", "ServiceAccessCode",
       [](const PanelConfig& c) { EXPECT_EQ(c.ServiceAccessCode, "123\n4567"); }},
      {"a code holding a carriage return", "[General]\nServiceAccessCode=\"1234567\\r\"\n", "ServiceAccessCode",
       [](const PanelConfig&) {}},
      {"a code with an unquoted comma", "[General]\nServiceAccessCode=123,4567\n", "ServiceAccessCode",
       [](const PanelConfig& c) { EXPECT_FALSE(c.ServiceAccessCode); }},
      // DEL (0x7F) is a control character too: no typed code could match it. (Last: a
      // file of the same size written within the same second would be read from
      // QSettings' cache.)
      {"a code holding a DEL", "[General]\nServiceAccessCode=1234567\x7F\n", "ServiceAccessCode",
       [](const PanelConfig&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PanelConfig config = LoadPanelConfig(Write(c.text).string());
    if (c.key.empty()) {
      EXPECT_TRUE(config.Problems.empty()) << config.Problems[0];
    } else {
      ASSERT_EQ(config.Problems.size(), 1u);
      EXPECT_NE(config.Problems[0].find(c.key), std::string::npos) << config.Problems[0];
    }
    c.more(config);
  }
}

}  // namespace
}  // namespace tarvix::test
