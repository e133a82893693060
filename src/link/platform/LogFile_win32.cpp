// Log files on Windows: CreateFileW, the reparse point (link) opened as itself and
// refused. Handles are not inheritable, so a restarted panel does not get the file.

#include "link/platform/LogFile.h"

#include "link/platform/Win32Text.h"

namespace tarvix::platform {
namespace {

constexpr DWORD kRefused = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;

class Win32LogFile final : public LogFile {
 public:
  explicit Win32LogFile(HANDLE handle) : handle_(handle) {}
  ~Win32LogFile() override { CloseHandle(handle_); }

  bool WriteAll(const std::string& bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(bytes.size() - done);
      if (!WriteFile(handle_, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
        return false;
      }
      done += written;
    }
    return true;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<LogFile> LogFile::Create(const std::string& path) {
  const std::wstring name = Widen(path);
  if (name.empty()) return nullptr;
  const DWORD before = GetFileAttributesW(name.c_str());
  if (before != INVALID_FILE_ATTRIBUTES && (before & kRefused) != 0) return nullptr;
  // FILE_FLAG_OPEN_REPARSE_POINT: should a link appear between the look and the open,
  // the link itself is opened, never its target; it is refused below. OPEN_ALWAYS and
  // SetEndOfFile: nothing is emptied before the handle has shown a file on a disk (a
  // pipe or a device is refused).
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION opened{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &opened) ||
      (opened.dwFileAttributes & kRefused) != 0 ||
      SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
      !SetEndOfFile(handle)) {
    CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<Win32LogFile>(handle);
}

}  // namespace tarvix::platform
