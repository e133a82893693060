#pragma once
// Runs a step when the scope ends, however it ends (return or error): the way the panel
// makes sure a busy flag is cleared or a timer restarted after a pass that may fail.

#include <utility>

namespace tarvix {

template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F step) : step_(std::move(step)) {}
  ~ScopeExit() { step_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F step_;
};

}  // namespace tarvix
