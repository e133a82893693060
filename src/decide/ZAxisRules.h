#pragma once
// What the Z-axis buttons queue, as plain functions, and the rule that a held jog always
// ends with a stop: once the continuous move has been queued, the release of the button
// or anything that means the release can no longer come (the window deactivated, the
// button hidden or disabled, the panel closing) gives exactly one "ZST".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvix {

// The buttons with an up-arrow glyph move in the "-" direction, those with a
// down-arrow glyph in the "+" direction.
enum class ZDirection { Up, Down };

// "ZCM -" / "ZCM +": a continuous move until the stop.
std::string JogCommand(ZDirection direction);
// "ZRM -n" / "ZRM +n": a relative step of the amount, in plain decimal, no space.
std::string StepCommand(ZDirection direction, double amount);
// "AEN 0" then "ZHM": the auto focus goes off before the axis homes.
std::vector<std::string> HomeCommands();

inline constexpr const char* kZStopCommand = "ZST";
inline constexpr const char* kZPositionResetCommand = "ZSC -";

class JogRule {
 public:
  // A mouse button went down on a "Jog" button: the move to queue, or nothing when the
  // axis already jogs that way.
  std::optional<std::string> Press(ZDirection direction);
  // The release, or its loss: the stop to queue while a jog is held, else nothing.
  std::optional<std::string> End();
  bool Held() const { return held_.has_value(); }

 private:
  std::optional<ZDirection> held_;
};

}  // namespace tarvix
