// The spin edit's value model driven by any sequence of settings, keys and steps, as
// the operator and the panel's configuration give them.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "FuzzCheck.h"
#include "decide/PlusSpinModel.h"

using namespace plusspin;

namespace {

// The longest text a model can show: 50 integer places in base 2, a sign, a point,
// 18 decimals and a separator between every group of 4.
constexpr std::size_t kLongestText = 100;

// Each UTF-16 unit becomes one character, so positions in the failure message match those in the
// model's text. Anything outside printable ASCII shows as "?".
std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  return out;
}

// The first rule the model breaks, or "" when it keeps them all.
std::string BrokenRule(const PlusSpinModel& m) {
  const std::u16string& t = m.Text();
  // The finiteness test is needed beside the bound: a NaN compares false with everything, so ">
  // kMaxMagnitude" alone would let it pass.
  if (!std::isfinite(m.Value()) || std::fabs(m.Value()) > kMaxMagnitude) return "value out of bounds";
  if (!std::isfinite(m.MinValue()) || std::fabs(m.MinValue()) > kMaxMagnitude) return "min out of bounds";
  if (!std::isfinite(m.MaxValue()) || std::fabs(m.MaxValue()) > kMaxMagnitude) return "max out of bounds";
  // Limits bind the value only while the minimum is below the maximum. With 5 and 5, or 9 and 2,
  // this rule asks nothing of the value.
  if (m.HasLimits() && m.MinValue() < m.MaxValue() && (m.Value() < m.MinValue() || m.Value() > m.MaxValue()))
    return "value outside the limits";
  if (!std::isfinite(m.Increment()) || m.Increment() <= 0 || m.Increment() > kMaxMagnitude)
    return "increment out of bounds";
  if (m.Decimals() < 0 || m.Decimals() > kMaxDecimals) return "decimals out of range";
  if (m.Base() < kMinBase || m.Base() > kMaxBase) return "base out of range";
  // The focused place is an exponent of the base. With 2 decimals the lowest is -2, the last
  // decimal; the highest depends on the base, since the same magnitude takes more places in base 2
  // than in base 10.
  if (m.IncExponent() < -m.Decimals() || m.IncExponent() > LeadingExponent(m.Base(), kMaxMagnitude))
    return "focused place out of range";
  // The empty text has to be turned away here, because the focus rules below index into it.
  if (t.empty() || t.size() > kLongestText) return "text length " + std::to_string(t.size());
  // The focus counts from 1, so it may equal the text's length; the lookup below subtracts 1.
  if (m.FocusIndex() < 1 || m.FocusIndex() > static_cast<int>(t.size())) return "focus off the text";
  const char16_t focused = t[static_cast<std::size_t>(m.FocusIndex() - 1)];
  // A sign, a point or a separator may never hold the focus; a placeholder may, as it stands where
  // a digit can go.
  if (focused != kPlaceholder && DigitValue(focused) < 0) return "focus not on a digit";
  if (m.AutoSizeText().size() > kLongestText) return "auto-size text too long";
  return "";
}

// Mixes four sources, as random bits alone would seldom give zero, an infinity or a value right at
// the bound. The default case takes raw bytes, so it can also give NaNs and denormals, which
// ConsumeFloatingPoint does not.
double AnyNumber(FuzzedDataProvider& in) {
  static constexpr double kNotable[] = {0,
                                        1,
                                        -1,
                                        0.5,
                                        0.1,
                                        100,
                                        1000000,
                                        kMaxMagnitude,
                                        -kMaxMagnitude,
                                        1e-20,
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::min(),
                                        std::numeric_limits<double>::denorm_min()};
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return in.PickValueInArray(kNotable);
    case 1:
      return in.ConsumeIntegralInRange<int>(-1000000, 1000000);
    case 2:
      return in.ConsumeFloatingPoint<double>();
    default: {
      double raw = 0;
      // Near the end of the input fewer than eight bytes may come back. Only those are copied, and
      // the rest of raw keeps its zero bits.
      const auto bytes = in.ConsumeBytes<std::uint8_t>(sizeof raw);
      if (!bytes.empty()) std::memcpy(&raw, bytes.data(), bytes.size());
      return raw;
    }
  }
}

// The small range makes values near the accepted decimals, bases and exponents common; the full
// range adds the extremes, where negating or adding could overflow.
int AnyInt(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(-25, 60) : in.ConsumeIntegral<int>();
}

// One code unit out of 65536 would rarely be a digit, a sign or a separator, so half of the picks
// come from a list of those, with a few units that are no ordinary characters.
char16_t AnyCharacter(FuzzedDataProvider& in) {
  static constexpr char16_t kNotable[] = {u'0', u'1', u'5', u'9', u'A', u'F', u'J', u'Z', u'a', u'z',
                                          u'-', u'.', u',', u' ', u'_', u'+', 0,    u'\'', 0x00A0, 0xFFFF};
  return in.ConsumeBool() ? in.PickValueInArray(kNotable) : in.ConsumeIntegral<char16_t>();
}

}  // namespace

// Drives one model through at most 64 operations and checks every rule after each, so a failure
// points at the operation that first broke one. The state carries over from step to step: limits
// set early meet a base or a separator changed later.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  PlusSpinModel m;
  int changes = 0;
  // Counts notifications, so that case 3 can tell a silent SetValue from one that reports a
  // change.
  m.change = [&] { ++changes; };
  std::string log;
  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    // The upper bound goes with the switch below: 22 is the default case. A new case needs a
    // higher bound, or it is never picked.
    const int op = in.ConsumeIntegralInRange<int>(0, 22);
    // Logged before the operation runs, so a check that fails inside the switch already names it.
    log += std::to_string(op) + " ";
    const int changesBefore = changes;
    switch (op) {
      case 0: m.SetMinValue(AnyNumber(in)); break;
      case 1: m.SetMaxValue(AnyNumber(in)); break;
      case 2: m.WriteValue(AnyNumber(in)); break;
      case 3:
        m.SetValue(AnyNumber(in));
        FUZZ_CHECK(changes == changesBefore, "SetValue notified after " + log);
        break;
      case 4: m.SetIncrement(AnyNumber(in)); break;
      case 5: m.SetDecimals(AnyInt(in)); break;
      case 6: m.SetLeadingDigits(AnyInt(in)); break;
      case 7: m.SetBase(AnyInt(in)); break;
      case 8: m.SetThousandSeparator(AnyCharacter(in)); break;
      case 9: m.SetTrackSpin(in.ConsumeBool()); break;
      case 10: m.SetEditorEnabled(in.ConsumeBool()); break;
      case 11: m.SetDigitExponent(AnyInt(in)); break;
      case 12: m.FocusRight(); break;
      case 13: {
        // The state is copied before the key is typed, the text by value, because a reference
        // would follow the model's own changes and compare equal to itself. Only ParseError is an
        // accepted outcome; another exception ends the run as a failure.
        const double value = m.Value();
        const std::u16string text = m.Text();
        const int focus = m.FocusIndex();
        try {
          m.TypeCharacter(AnyCharacter(in));
        } catch (const ParseError&) {
          // Nothing has changed when the typed digit leaves no number.
          FUZZ_CHECK(m.Value() == value && m.Text() == text && m.FocusIndex() == focus, log);
        }
        break;
      }
      case 14: m.RightZero(); break;
      case 15: m.BeginSpin(); break;
      case 16: m.EndSpin(); break;
      case 17: m.SpinUp(); break;
      case 18: m.SpinDown(); break;
      case 19: {
        // A width of 0 makes every text measure as nothing, which tries the pointer lookup where
        // all characters share one position.
        const int width = in.ConsumeIntegralInRange<int>(0, 20);
        const int e = m.ExponentAt(in.ConsumeIntegralInRange<int>(-100000, 100000), in.ConsumeIntegralInRange<int>(-1000, 1000),
                                   [width](std::u16string_view s) { return static_cast<int>(s.size()) * width; });
        // The pointer may land slightly outside the number: with 2 decimals, -3 is accepted here.
        // Setting it as the digit exponent must then bring the focus back to -2 or higher, which
        // BrokenRule checks after the switch.
        FUZZ_CHECK(e >= -m.Decimals() - 1 && e <= LeadingExponent(m.Base(), kMaxMagnitude) + 2,
                   "pointer exponent " + std::to_string(e) + " after " + log);
        m.SetDigitExponent(e);
        break;
      }
      case 20: m.SetIntValue(AnyInt(in)); break;
      case 21:
        // Formats again with no setting changed. The focus is updated second, as it is a position
        // in the text just made.
        m.FormatText();
        m.UpdateFocus();
        break;
      // The result is dropped: the call is made for the conversion itself, as the value can be
      // larger than an int holds.
      default: (void)m.IntValue(); break;
    }
    const std::string broken = BrokenRule(m);
    FUZZ_CHECK(broken.empty(), broken + " after " + log + "(text " + Narrow(m.Text()) + ")");
  }
  return 0;
}
