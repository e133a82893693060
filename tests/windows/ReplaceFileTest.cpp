// Files put in place whole on Windows (the screen shot): a new temporary beside the
// name, moved over it; a folder under the name is refused and left alone.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/platform/ReplaceFile.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class Win32ReplaceFile : public ::testing::Test {
 protected:
  Win32ReplaceFile() {
    dir = fs::temp_directory_path() / ("tarvix-replace-" + std::to_string(GetCurrentProcessId()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Win32ReplaceFile() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  fs::path dir;
};

TEST_F(Win32ReplaceFile, ANewOrEarlierFileIsReplacedWholeAndAFolderIsRefused) {
  const fs::path picture = dir / "shot.jpg";
  // A file under the temporary's old fixed name is neither used nor touched.
  { std::ofstream(dir / "shot.jpg.part", std::ios::binary) << "keep me"; }
  EXPECT_EQ(platform::ReplaceFileWith(picture.string(), "first"), "");
  EXPECT_EQ(platform::ReplaceFileWith(picture.string(), "second"), "");
  EXPECT_EQ(Contents(picture), "second");
  EXPECT_EQ(Contents(dir / "shot.jpg.part"), "keep me");
  EXPECT_EQ(Entries(), 2u) << "no temporary left";

  const fs::path folder = dir / "folder.jpg";
  fs::create_directory(folder);
  EXPECT_NE(platform::ReplaceFileWith(folder.string(), "picture"), "");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(Entries(), 3u) << "no temporary left";
}

}  // namespace
}  // namespace tarvix
