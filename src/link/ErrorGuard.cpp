#include "link/ErrorGuard.h"

#include <cstdio>
#include <exception>

#include "link/DialogService.h"

namespace tarvix {

bool ErrorGuard::Run(const std::function<void()>& step) noexcept {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    Report(error.what());
  } catch (...) {
    Report("Unknown error");
  }
  return false;
}

void ErrorGuard::Report(const std::string& message) noexcept {
  if (!ending_) {
    try {
      dialogs_.ShowError(message);
      return;
    } catch (...) {
      // No box could be shown: the stream below still tells someone.
    }
  }
  std::fprintf(stderr, "tarvix-panel: %s\n", message.c_str());
}

}  // namespace tarvix
