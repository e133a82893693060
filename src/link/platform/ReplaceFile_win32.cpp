// Replacing a file on Windows: a CREATE_NEW temporary beside the target, opened as
// itself should a link appear there, then MoveFileExW over the target.

#include "link/platform/ReplaceFile.h"

#include <cstdio>

#include "link/platform/Win32Text.h"

namespace tarvix::platform {
namespace {

constexpr DWORD kRefused = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;

std::string Reason(DWORD error) {
  char text[64];
  std::snprintf(text, sizeof text, "Windows error %lu", static_cast<unsigned long>(error));
  return text;
}

// WriteFile may take fewer bytes than it was offered, so the loop advances by the count written.
// Empty input succeeds without a write.
bool WriteAll(HANDLE handle, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(bytes.size() - done);
    if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

std::string ReplaceFileWith(const std::string& path, const std::string& bytes) {
  const std::wstring target = Widen(path);
  if (target.empty()) return "the file has no name";
  const DWORD before = GetFileAttributesW(target.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so it is ruled out first; otherwise a target that
  // does not exist yet would look like a link or folder and be refused.
  if (before != INVALID_FILE_ATTRIBUTES && (before & kRefused) != 0) {
    return "it exists and is not a regular file";
  }
  std::wstring temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  // Up to 16 names are tried. The attempt number keeps them distinct even while the tick count
  // stands still, and only a name already taken leads to another try.
  for (int attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    wchar_t suffix[48];
    std::swprintf(suffix, 48, L".%08lx%08llx%02x.part", static_cast<unsigned long>(GetCurrentProcessId()),
                  static_cast<unsigned long long>(GetTickCount64()), static_cast<unsigned>(attempt));
    temporary = target + suffix;
    // CREATE_NEW fails rather than open something already there; share mode 0 keeps other opens
    // out while the bytes are written.
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) return Reason(GetLastError());
  DWORD error = 0;
  if (GetFileType(handle) != FILE_TYPE_DISK) error = ERROR_INVALID_HANDLE;
  else if (!WriteAll(handle, bytes)) error = GetLastError();
  // The close comes before the move because the handle shares nothing, not even the delete access
  // a rename needs. A failed close counts as a failed write, but an earlier error is kept as the
  // reason.
  if (!CloseHandle(handle) && error == 0) error = GetLastError();
  if (error == 0 && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
  // The move's error is fetched before DeleteFileW, which could overwrite it.
  if (error == 0) error = GetLastError();
  DeleteFileW(temporary.c_str());
  return Reason(error ? error : ERROR_WRITE_FAULT);
}

}  // namespace tarvix::platform
