/*
 * Maps the reload of the auto-focus settings from raw integers to what the panel shows.
 * AFSettingsQueries gives the query words with a target for each answer, and ShowAFSettings pairs
 * reply i with query i, so the replies must be gathered in the table's order.
 */
#include "decide/AutoFocusRules.h"

#include "link/LineFormat.h"

namespace tarvix {

std::string AutoFocusModeCommand(int mode) { return "AEN " + std::to_string(mode); }

std::string CalPointText(std::int32_t point) { return "Cal Point: " + std::to_string(point); }

bool MovementGroupVisible(int mode) { return mode != 2 && mode != 3; }

const std::array<AFQuery, kAFQueryCount>& AFSettingsQueries() {
  using T = AFTarget;
  // A new row needs kAFQueryCount raised too: too many rows do not compile, and too few leave
  // entries with a null Word.
  static const std::array<AFQuery, kAFQueryCount> queries = {{
      {"AAS", T::Field, "ZAxisActiveSpeedEdit"},
      {"AHS", T::Field, "AFHighSpeedEdit"},
      {"ALS", T::Field, "AFLowSpeedEdit"},
      {"AFT", T::Field, "AFTargetRangeEdit"},
      {"AFR", T::Field, "AFFocusRangeEdit"},
      {"ADR", T::Field, "AFDockingRangeEdit"},
      {"ACL", T::CalibrationPoint, ""},
      {"ZCO", T::Field, "StepOffsetEdit"},
      {"AEN", T::Mode, ""},
      {"ZPH", T::PostHome, "PostHomePosEdit"},
  }};
  return queries;
}

AFSettingsShown ShowAFSettings(const AFReplies& replies) {
  AFSettingsShown shown;
  const auto& queries = AFSettingsQueries();
  for (std::size_t i = 0; i < queries.size(); ++i) {
    const AFQuery& q = queries[i];
    const std::int32_t value = replies[i];
    switch (q.Target) {
      case AFTarget::Field:
        shown.Fields.push_back({q.Field, static_cast<double>(value), std::to_string(value)});
        break;
      case AFTarget::PostHome: {
        // The unit counts tenths of a micrometre; the field shows micrometres.
        const double micrometres = value * 0.1;
        // A reply of 250 is stored as 25, while the plain fields above keep the reply unscaled.
        shown.Fields.push_back({q.Field, micrometres, FormatGeneral(micrometres)});
        break;
      }
      case AFTarget::CalibrationPoint:
        shown.CalibrationPoint = value;
        shown.CalPointLabel = CalPointText(value);
        break;
      case AFTarget::Mode:
        shown.Mode = value;
        shown.ModeIndex = value >= 0 && value < kAutoFocusModes ? value : -1;
        // Judged on the reported mode, not on the index: a mode of 7 selects no item but leaves
        // the movement group visible.
        shown.MovementVisible = MovementGroupVisible(value);
        break;
    }
  }
  return shown;
}

}  // namespace tarvix
