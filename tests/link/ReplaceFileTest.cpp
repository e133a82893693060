// Files put in place whole (the screen shot): a unique temporary beside the name,
// renamed over it; whatever was planted under a predictable name is never opened.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "link/platform/ReplaceFile.h"
#include "support/Watchdog.h"
#include "support/FileSizeLimit.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

// Reads in binary so the bytes compare exactly. A missing or unreadable file comes back as an
// empty string, which fails the comparison with any expected text.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Sorted because a directory iterator gives its entries in no fixed order. Comparing the whole
// list shows any leftover temporary, whatever it is called.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ReplaceFile : public ::testing::Test {
 protected:
  ReplaceFile() {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders; clearing it first removes what an earlier run under the same id may have left.
    dir = fs::temp_directory_path() / ("tarvix-replace-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    { std::ofstream(dir / "target.txt", std::ios::binary) << "keep me"; }
  }
  ~ReplaceFile() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ReplaceFile, ANewOrRegularFileIsReplacedWholeWithNothingLeftBeside) {
  const fs::path picture = dir / "shot.jpg";
  EXPECT_EQ(platform::ReplaceFileWith(picture.string(), "first"), "");
  EXPECT_EQ(Contents(picture), "first");
  // The name is free on the first call and held by a regular file on this one, so both accepted
  // cases are covered.
  EXPECT_EQ(platform::ReplaceFileWith(picture.string(), "second"), "");
  EXPECT_EQ(Contents(picture), "second");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"shot.jpg", "target.txt"}));
}

TEST_F(ReplaceFile, PlantedTemporariesAreNeverOpened) {
  // A FIFO under a name the panel writes or reads must not block it: fail in seconds.
  Watchdog watchdog("a FIFO or device under a file name (PlantedTemporariesAreNeverOpened)", std::chrono::seconds(20));
  // Links and a FIFO under the names a fixed temporary would have.
  const fs::path picture = dir / "shot.jpg";
  // Both links lead to target.txt, so a write through either would show there as changed contents.
  fs::create_symlink(dir / "target.txt", dir / "shot.jpg.part");
  fs::create_symlink(dir / "target.txt", dir / "shot.jpg.tmp");
  // Opening a FIFO for writing blocks until a reader comes, and none does here; that is the hang
  // the watchdog would end.
  ASSERT_EQ(::mkfifo((dir / "shot.jpg~").c_str(), 0644), 0);
  EXPECT_EQ(platform::ReplaceFileWith(picture.string(), "picture"), "");
  EXPECT_EQ(Contents(picture), "picture");
  // Had a planted link been renamed into place, the picture would be a link and its contents would
  // still read correctly, so the type is checked as well.
  EXPECT_FALSE(fs::is_symlink(picture));
  EXPECT_EQ(Contents(dir / "target.txt"), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir / "shot.jpg.part"));
}

TEST_F(ReplaceFile, ANameHeldByAnythingButARegularFileIsRefusedAndLeftAlone) {
  // A FIFO under a name the panel writes or reads must not block it: fail in seconds.
  Watchdog watchdog("a FIFO or device under a file name (ANameHeldByAnythingButARegularFileIsRefusedAndLeftAlone)", std::chrono::seconds(20));
  // Each case plants one kind of entry under the picture's name; left is the type that must still
  // be there after the refusal.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    fs::file_type left;
  };
  const std::vector<Case> cases = {
      {"a link to a file", [&](const fs::path& p) { fs::create_symlink(dir / "target.txt", p); },
       fs::file_type::symlink},
      {"a dangling link", [&](const fs::path& p) { fs::create_symlink(dir / "nowhere", p); },
       fs::file_type::symlink},
      {"a FIFO without a reader", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       fs::file_type::fifo},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The loop variable is a reference into the vector, so its distance from data() is the case's
    // index: shot-0.jpg for the link to a file, up to shot-3.jpg for the folder. A loop by copy
    // would break this.
    const fs::path picture = dir / (std::string("shot-") + std::to_string(&c - cases.data()) + ".jpg");
    c.plant(picture);
    EXPECT_NE(platform::ReplaceFileWith(picture.string(), "picture"), "");
    // symlink_status looks at the entry itself. Following the links would report a regular file
    // for the first case and nothing at all for the dangling one.
    EXPECT_EQ(fs::symlink_status(picture).type(), c.left);
  }
  EXPECT_EQ(Contents(dir / "target.txt"), "keep me");
  // Opening the dangling link with permission to create would have made this file.
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  for (const auto& name : Names(dir)) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

TEST_F(ReplaceFile, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporary) {
  const fs::path picture = dir / "shot.jpg";
  ASSERT_EQ(platform::ReplaceFileWith(picture.string(), "earlier"), "");
  std::string failure;
  {
    // The limit holds only inside this block, after the 7 bytes of "earlier" are in place and
    // before the checks run. The 4096 bytes cannot fit under 64, so the write has to fail partway;
    // failure is declared outside to outlive the block.
    FileSizeLimit full(64);  // a disk that fills after 64 bytes
    ASSERT_TRUE(full.Active());
    failure = platform::ReplaceFileWith(picture.string(), std::string(4096, 'x'));
  }
  EXPECT_NE(failure, "");
  EXPECT_EQ(Contents(picture), "earlier");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"shot.jpg", "target.txt"}));
}

}  // namespace
}  // namespace tarvix::test
