#pragma once
// setenv() for the shared tests that set a variable the POSIX way (the C run-time of
// Windows has _putenv_s instead).

#include <stdlib.h>

#include <cstddef>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value);
}

// A path's text is wide on Windows.
inline int setenv(const char* name, const wchar_t* value, int overwrite) {
  wchar_t wideName[64];
  std::size_t converted = 0;
  mbstowcs_s(&converted, wideName, name, _TRUNCATE);
  if (!overwrite && _wgetenv(wideName)) return 0;
  return _wputenv_s(wideName, value);
}
