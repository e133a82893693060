#pragma once
// The one place where an error that escapes a handler, a timer tick, a start-up step or
// the exit path ends up. It is shown in the application's standard error box and the
// panel goes on; once the program is ending no box can be answered any more, so the
// error goes to the standard error stream instead.

#include <functional>
#include <string>

namespace tarvix {

class DialogService;

class ErrorGuard {
 public:
  explicit ErrorGuard(DialogService& dialogs) : dialogs_(dialogs) {}

  // Runs the step; true when it ran to its end, false when an error escaped it (and
  // was reported).
  bool Run(const std::function<void()>& step) noexcept;
  // Reports an error that was caught elsewhere.
  void Report(const std::string& message) noexcept;

  void SetEnding() { ending_ = true; }

 private:
  DialogService& dialogs_;
  bool ending_ = false;
};

}  // namespace tarvix
