// Value model of the digit-wise spin edit: limits, value, display text, focused
// digit, typed digits and stepping. Plain C++ without Qt, so that it can be driven
// without a screen; TPlusSpinEdit adds pixels, keys, mouse and timers around it.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plusspin {

// Number base of steps and typed digits, 2..20.
using TBaseType = std::uint8_t;

inline constexpr int kMinBase = 2;
inline constexpr int kMaxBase = 20;
inline constexpr int kMaxDecimals = 18;
// The largest magnitude of a limit, a value or a step. Every whole number up to it is
// exact in a double (below 2^53), so a step of 1 still moves the value, and its text
// stays short: at most 16 integer digits in base 10 (50 in base 2), whatever is set.
inline constexpr double kMaxMagnitude = 1e15;
inline constexpr char16_t kPlaceholder = u'_';
inline constexpr char16_t kDecimalPoint = u'.';  // always ".", whatever the locale
inline constexpr const char* kNotAValidNumber = "Not a valid number";

// Raised when typed digits leave a text that cannot be read as a number.
class ParseError : public std::runtime_error {
public:
    ParseError() : std::runtime_error(kNotAValidNumber) {}
};

// Exponent of the leading digit of x in the given base: the largest k with
// base^k <= |x| (0 when |x| <= 1), at least 1, plus 1 for a negative x (the sign).
int LeadingExponent(int base, double x);

// base^n, computed from 1.0 by |n| multiplications or divisions (stopping early once
// the result is infinite or zero).
double PowerOf(int base, int n);

// Digit value of a character: "0".."9" give 0..9, letters give 10..35, anything else -1.
int DigitValue(char16_t ch);

// Reads a text of digits in the given base, with an optional leading "-" and at most
// one ".". Throws ParseError for any other character or a digit not below the base.
double ParseDigits(std::u16string_view text, int base);

// Separator group size: 3 in base 10, 4 in the other bases.
int GroupSize(int base);

// The separator actually put into the text for a requested one: none for 0; a space
// for characters that would read as part of the number ("+", "-", ".", "_", digits
// and letters); otherwise the character itself.
char16_t ActiveSeparator(char16_t requested);

// Fixed-point text of a value with exactly `decimals` places in the given base, "."
// as the point, a "-" for negative values (never for a value that shows as zero),
// and the separator (0 for none) between groups of digits. A value beyond
// +-kMaxMagnitude shows as that bound, NaN as zero; decimals are taken within
// 0..kMaxDecimals.
std::u16string FormatNumber(double value, int decimals, int base, char16_t separator);

// Width in pixels of a piece of the display text; supplied by the widget.
using TextWidthFn = std::function<int(std::u16string_view)>;

class PlusSpinModel {
public:
    PlusSpinModel();

    // Notifications. `change` is the change event (called through the owner's
    // Change()); `setIncrement` fires when the step changes; `focusUpdated` runs
    // after every update of the text and the focused digit (the pixel part).
    std::function<void()> change;
    std::function<void()> setIncrement;
    std::function<void()> focusUpdated;

    // Every setter below takes any number: NaN and infinities change nothing (the
    // previous setting stays), magnitudes beyond kMaxMagnitude are taken as that
    // bound, decimals and leading digits are taken within 0..kMaxDecimals, and the
    // focused place stays within the places that such a value can have.

    // Limits. Equal limits mean no limits at all.
    double MinValue() const { return fMinValue; }
    double MaxValue() const { return fMaxValue; }
    void SetMinValue(double v);
    void SetMaxValue(double v);
    bool HasLimits() const { return fMinValue != fMaxValue; }

    // The value. WriteValue clamps and notifies (the property path); SetValue clamps
    // and updates the text without any notification.
    double Value() const { return fValue; }
    void WriteValue(double v);
    void SetValue(double v);
    int IntValue() const;
    void SetIntValue(int v) { WriteValue(v); }

    double Increment() const { return fIncrement; }
    double SavedIncrement() const { return fSavedIncrement; }
    void SetIncrement(double x);

    int Decimals() const { return fDecimals; }
    void SetDecimals(int d);
    int LeadingDigits() const { return fLeading; }
    void SetLeadingDigits(int n);
    int Base() const { return fBase; }
    void SetBase(int b);
    char16_t ThousandSeparator() const { return fThousandSep; }
    char16_t InternalThousandSeparator() const { return fInternalThousandSep; }
    void SetThousandSeparator(char16_t c);

    bool TrackSpin() const { return fTrackSpin; }
    void SetTrackSpin(bool on) { fTrackSpin = on; }
    bool EditorEnabled() const { return fEditorEnabled; }
    void SetEditorEnabled(bool on) { fEditorEnabled = on; }
    bool EnterRequired() const { return fEnterReq; }
    void SetEnterRequired(bool on) { fEnterReq = on; }

    // Display text and focus.
    const std::u16string& Text() const { return fText; }
    std::u16string DrawnText() const;      // placeholders shown as "0"
    int IncExponent() const { return fIncExponent; }
    int FocusIndex() const { return fFocusIndex; }  // 1-based, always on a digit
    int GroupSize() const { return plusspin::GroupSize(fBase); }
    void FormatText();
    void UpdateFocus();
    void SetDigitExponent(int n);
    // Right arrow: one place to the right, down to the last decimal place.
    void FocusRight();

    // Editing. TypeCharacter returns false for a character it does not take (editor
    // off, no digit, digit not below the base); it throws ParseError, leaving value,
    // text and focus unchanged, when the edited text cannot be read.
    bool TypeCharacter(char16_t ch);
    void RightZero();

    // Stepping. Begin/EndSpin bracket a held key or button; EndSpin reports whether
    // spinning was on and delivers a notification held back while TrackSpin is off.
    void BeginSpin() { fSpinning = true; }
    bool EndSpin();
    bool Spinning() const { return fSpinning; }
    bool Modified() const { return fModified; }
    void SpinUp() { WriteValue(fValue + fIncrement); }
    void SpinDown() { WriteValue(fValue - fIncrement); }

    // Exponent of the digit under pixel x, the text starting at capXStart.
    int ExponentAt(int x, int capXStart, const TextWidthFn& width) const;
    // Text of the wider limit, for automatic sizing.
    std::u16string AutoSizeText() const;

private:
    void ApplyLimitChange();
    void Notify() { if (change) change(); }

    double fMinValue = 0;
    double fMaxValue = 0;
    double fValue = 0;
    double fIncrement = 1.0;
    double fSavedIncrement = 0;
    int fDecimals = 2;
    int fLeading = 0;
    bool fTrackSpin = true;
    bool fModified = false;
    bool fEditorEnabled = true;
    char16_t fThousandSep = 0;
    int fBase = 10;
    bool fEnterReq = false;
    int fIncExponent = 0;
    int fFocusIndex = 1;
    bool fSpinning = false;
    char16_t fInternalThousandSep = 0;
    std::u16string fText;
};

}  // namespace plusspin
