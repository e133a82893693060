#pragma once
// The replies of the configuration pass that carry more than one number, read the way
// the unit writes them, and the error that ends a pass at a reply that does not read.
// Plain C++.
//
//   "ED"  a,b,c   three integers: the text before the first comma and the text between
//                 the first and the second (both right-trimmed), then the rest
//   "IL"  c,b     coax and backlight levels: before the first comma (right-trimmed),
//                 and after it
//   "SP"  x,y     X and Y size with a point, split the same way

#include <optional>
#include <stdexcept>
#include <string>

namespace tarvix {

struct EnergyReading {
  int First = 0;   // wavelength code, or a blend model's blend percentage
  int Second = 0;  // level step, or a blend model's energy mode
  int Level = 0;   // the general level

  friend bool operator==(const EnergyReading&, const EnergyReading&) = default;
};

struct IlluminationReading {
  int Coax = 0;
  int Backlight = 0;

  friend bool operator==(const IlluminationReading&, const IlluminationReading&) = default;
};

struct CutSizeReading {
  double XSize = 0;
  double YSize = 0;

  friend bool operator==(const CutSizeReading&, const CutSizeReading&) = default;
};

// Nothing when the reply does not read as its layout says.
std::optional<EnergyReading> ReadEnergyReply(const std::string& reply);
std::optional<IlluminationReading> ReadIlluminationReply(const std::string& reply);
std::optional<CutSizeReading> ReadCutSizeReply(const std::string& reply);

// A reply of the pass that does not read as the setting it carries. It names the query,
// the setting in the operator's words, the reply and what was expected, so the one box
// that reports it says which setting the panel could not show.
class SettingReadError : public std::runtime_error {
 public:
  SettingReadError(const std::string& query, const std::string& setting, const std::string& reply,
                   const std::string& expected);

  const std::string& Query() const { return query_; }
  const std::string& Setting() const { return setting_; }

 private:
  std::string query_;
  std::string setting_;
};

// What a pass that an unreadable reply ended tells the operator.
std::string SettingReadMessage(const std::string& query, const std::string& setting,
                               const std::string& reply, const std::string& expected);

// What the readers above expect, as the message says it.
inline constexpr const char* kExpectWholeNumber = "a whole number";
inline constexpr const char* kExpectIdentity = "the unit's identity with its model";
inline constexpr const char* kExpectNumber = "a number";
inline constexpr const char* kExpectThreeWholeNumbers = "three whole numbers separated by commas";
inline constexpr const char* kExpectTwoWholeNumbers = "two whole numbers separated by a comma";
inline constexpr const char* kExpectTwoDecimals = "two numbers separated by a comma";

}  // namespace tarvix
