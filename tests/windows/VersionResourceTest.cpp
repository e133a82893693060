// The file version in a Windows executable's version resource: this test executable
// carries the same resource as the panel.

#include <windows.h>
// After windows.h, which it needs.
#include <winver.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the version in both places the resource stores it, the binary fixed block and the string
// table, because one can be changed without the other.
TEST(VersionResource, CarriesTheProjectsFileVersion) {
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(self, &ignored);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(self, 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The pointer is set into info's buffer, so it is not freed and info must outlive it.
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_NE(fixed, nullptr);
  const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                              std::to_string(LOWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, TARVIX_PROJECT_VERSION);

  wchar_t* text = nullptr;
  // The key is language 0409 (US English) with code page 04B0 (1200, Unicode); a table under
  // another key isn't found.
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\FileVersion",
                             reinterpret_cast<void**>(&text), &length));
  const std::wstring wide(text);
  EXPECT_EQ(std::string(wide.begin(), wide.end()), TARVIX_PROJECT_VERSION);
}

}  // namespace
