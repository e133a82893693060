// The communication log on the Win32 log file: created anew, written, closed with the
// log, and never written through a link or into a folder.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "link/CommLog.h"

namespace tarvix {
namespace {

class Win32LogFile : public ::testing::Test {
 protected:
  Win32LogFile() {
    dir = std::filesystem::temp_directory_path() /
          ("tarvix-log-" + std::to_string(GetCurrentProcessId()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~Win32LogFile() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  std::filesystem::path dir;
};

TEST_F(Win32LogFile, StartEmptiesTheFileAndLinesEndInCrLf) {
  const auto path = dir / "TarvixLogFile_ada.txt";
  { std::ofstream(path, std::ios::binary) << "an earlier run's lines\r\n"; }
  {
    CommLog log;
    log.Bind(path.string());
    ASSERT_TRUE(log.Start());
    log.Append("Sent    (12:00:00.000): ;LC:ID?");
    const std::string text = Contents(path);
    EXPECT_EQ(text.rfind("Tarvix3 Communication Log File ", 0), 0u) << text;
    EXPECT_EQ(text.find("earlier"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 33), "Sent    (12:00:00.000): ;LC:ID?\r\n");
    // While the log holds the file, nobody deletes it from under it.
    EXPECT_FALSE(DeleteFileW(path.wstring().c_str()));
    // Switching on again starts the file once more.
    ASSERT_TRUE(log.Start());
    EXPECT_EQ(Contents(path).find("LC:ID"), std::string::npos);
  }
  // Closed with the log.
  EXPECT_TRUE(DeleteFileW(path.wstring().c_str()));
}

TEST_F(Win32LogFile, AFolderAMissingFolderOrADeviceIsNoLog) {
  const auto folder = dir / "TarvixLogFile_folder.txt";
  std::filesystem::create_directories(folder);
  for (const auto& path : {folder, dir / "missing" / "TarvixLogFile_x.txt",
                           std::filesystem::path("NUL")}) {
    CommLog log;
    int failures = 0;
    log.OnWriteFailed = [&](const std::string&) { ++failures; };
    log.Bind(path.string());
    EXPECT_FALSE(log.Start()) << path;
    EXPECT_FALSE(log.Enabled()) << path;
    log.Append("line");
    EXPECT_EQ(failures, 0) << path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(Win32LogFile, ALinkPlantedUnderTheLogNameIsNotFollowed) {
  const auto target = dir / "target.txt";
  { std::ofstream(target, std::ios::binary) << "keep me\n"; }
  const auto planted = dir / "TarvixLogFile_ada.txt";
  // Wine answers success without making a link; Windows without the privilege to make
  // links fails.
  const bool made = CreateSymbolicLinkW(planted.wstring().c_str(), target.wstring().c_str(), 0);
  const DWORD attributes = GetFileAttributesW(planted.wstring().c_str());
  if (!made || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    GTEST_SKIP() << "no symbolic links can be made here";
  }
  CommLog log;
  log.Bind(planted.string());
  EXPECT_FALSE(log.Start());
  EXPECT_EQ(Contents(target), "keep me\n");
}

}  // namespace
}  // namespace tarvix
