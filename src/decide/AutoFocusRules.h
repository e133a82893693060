#pragma once
// What the auto-focus controls send and show, as plain functions: the mode command, the
// calibration exchange, and the reload of the auto-focus and Z settings (ten integer
// queries, in a fixed order) turned into what the fields, the calibration label, the
// mode selector and the "Z Axis Movement" group show.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvix {

// The items of the mode selector, also the argument of "AEN".
inline constexpr int kAutoFocusModes = 5;

// "AEN n".
std::string AutoFocusModeCommand(int mode);

// "Calibrate": the command, the pause before the point is read back, and the query.
inline constexpr const char* kCalibrateCommand = "ACL !";
inline constexpr int kCalibratePauseMs = 200;
inline constexpr const char* kCalibrationQuery = "ACL";

// "Cal Point: n".
std::string CalPointText(std::int32_t point);

// The manual movement group is hidden while the auto focus drives the Z motor itself
// (modes 2 and 3).
bool MovementGroupVisible(int mode);

// Where the answer of one reload query goes.
enum class AFTarget {
  Field,             // an entry field: last accepted value and text, in plain decimal
  CalibrationPoint,  // the stored calibration point and its label
  Mode,              // the stored mode, the selector and the movement group
  PostHome,          // the post-home field: the answer in tenths, shown in the general format
};

struct AFQuery {
  const char* Word;   // queried with its "?"
  AFTarget Target;
  const char* Field;  // the entry field's name, for Field and PostHome
};

inline constexpr int kAFQueryCount = 10;
using AFReplies = std::array<std::int32_t, kAFQueryCount>;

// The queries of the reload, in the order they go out.
const std::array<AFQuery, kAFQueryCount>& AFSettingsQueries();

// One entry field as the reload leaves it.
struct AFFieldFill {
  std::string Field;
  double LastAccepted = 0;
  std::string Text;

  friend bool operator==(const AFFieldFill&, const AFFieldFill&) = default;
};

// What the panel shows after a reload.
struct AFSettingsShown {
  std::vector<AFFieldFill> Fields;  // in query order
  std::int32_t CalibrationPoint = 0;
  std::string CalPointLabel;
  int Mode = 0;             // as the unit reported it
  int ModeIndex = 0;        // the selector's item; -1 (none) for a mode it does not list
  bool MovementVisible = true;
};

// The answers of the queries of AFSettingsQueries(), in that order.
AFSettingsShown ShowAFSettings(const AFReplies& replies);

}  // namespace tarvix
