/*
 * Turns a COM number into a device path: an explicit entry wins, then the system's port list while
 * the map is automatic, and otherwise the pattern with its placeholders filled in.
 */
#include "link/PortMap.h"

namespace tarvix {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement is never itself searched again.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

const platform::ListedPort* PortMap::ListedFor(int comNumber) const {
  if (!Automatic()) return nullptr;
  for (const platform::ListedPort& port : Listed) {
    if (port.Com == comNumber) return &port;
  }
  return nullptr;
}

std::string PortMap::PathFor(int comNumber) const {
  if (auto it = Explicit.find(comNumber); it != Explicit.end()) return it->second;
  if (const platform::ListedPort* listed = ListedFor(comNumber)) return listed->Path;
  std::string path = Pattern;
  ReplaceAll(path, "{n-1}", std::to_string(comNumber - 1));
  ReplaceAll(path, "{n}", std::to_string(comNumber));
  return path;
}

}  // namespace tarvix
