#include "link/platform/Environment.h"

#include "link/platform/Win32Text.h"

namespace tarvix::platform {

// Windows sets USERNAME for every session; the POSIX fallbacks do not apply.
std::string UserName() {
  const DWORD size = GetEnvironmentVariableW(L"USERNAME", nullptr, 0);
  if (size <= 1) return {};
  std::wstring value(size, L'\0');
  const DWORD n = GetEnvironmentVariableW(L"USERNAME", value.data(), size);
  if (n == 0 || n >= size) return {};
  value.resize(n);
  return Narrow(value);
}

}  // namespace tarvix::platform
