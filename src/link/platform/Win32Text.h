/*
 * Converts in two passes: the first call only measures, the second fills a string of exactly that
 * size. Empty input and a failed measurement both give an empty string.
 */
#pragma once
// Text between the program's UTF-8 strings and the UTF-16 of the Windows interfaces.
// Windows only.

#include <windows.h>

#include <string>

namespace tarvix::platform {

inline std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  // The explicit length, unlike -1, counts no terminator and keeps embedded nulls; "é", two bytes
  // in UTF-8, gives n = 1.
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
  return wide;
}

inline std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
  return text;
}

}  // namespace tarvix::platform
