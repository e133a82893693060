/*
 * Builds the Z-axis command texts and tracks the held jog, so that End gives a stop only after a
 * Press.
 */
#include "decide/ZAxisRules.h"

namespace tarvix {
namespace {

const char* Sign(ZDirection direction) { return direction == ZDirection::Up ? "-" : "+"; }

}  // namespace

std::string JogCommand(ZDirection direction) { return std::string("ZCM ") + Sign(direction); }

std::string StepCommand(ZDirection direction, double amount) {
  return std::string("ZRM ") + Sign(direction) + std::to_string(static_cast<long long>(amount));
}

std::vector<std::string> HomeCommands() { return {"AEN 0", "ZHM"}; }

std::optional<std::string> JogRule::Press(ZDirection direction) {
  // An empty held_ equals no direction, so a first press passes; the opposite direction replaces
  // it without a stop between.
  if (held_ == direction) return std::nullopt;
  held_ = direction;
  return JogCommand(direction);
}

std::optional<std::string> JogRule::End() {
  if (!held_) return std::nullopt;
  held_.reset();
  return std::string(kZStopCommand);
}

}  // namespace tarvix
