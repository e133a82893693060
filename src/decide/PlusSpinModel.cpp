#include "decide/PlusSpinModel.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

namespace plusspin {

namespace {

constexpr int kNoDigit = INT_MIN;

char16_t DigitChar(int v) {
    return static_cast<char16_t>(v < 10 ? u'0' + v : u'A' + (v - 10));
}

// Relative tolerance within which two steps count as the same.
constexpr double kSameStep = 1e-7;

bool SameStep(double a, double b) {
    return b > 0 ? std::fabs(a - b) <= kSameStep * b : a == b;
}

// A finite number within +-kMaxMagnitude.
double WithinMagnitude(double v) { return std::clamp(v, -kMaxMagnitude, kMaxMagnitude); }

// Exponent of every digit (or placeholder) of a display text; kNoDigit for the sign,
// the point and separators.
std::vector<int> DigitExponents(std::u16string_view text, char16_t separator) {
    std::vector<int> exps(text.size(), kNoDigit);
    const auto isDigit = [&](char16_t c) {
        return c != separator && (c == kPlaceholder || DigitValue(c) >= 0);
    };
    const std::size_t point = std::min(text.find(kDecimalPoint), text.size());
    int e = 0;
    for (std::size_t i = point; i-- > 0;)
        if (isDigit(text[i])) exps[i] = e++;
    e = -1;
    for (std::size_t i = point + 1; i < text.size(); ++i)
        if (isDigit(text[i])) exps[i] = e--;
    return exps;
}

}  // namespace

int LeadingExponent(int base, double x) {
    const double m = std::fabs(x);
    int k = 0;
    if (m > 1) {
        double p = 1.0;
        while (p * base <= m) {  // ends for an infinite m too, once p overflows
            p *= base;
            ++k;
            if (std::isinf(p)) break;
        }
    }
    return std::max(k, 1) + (x < 0 ? 1 : 0);
}

double PowerOf(int base, int n) {
    double p = 1.0;
    for (int i = 0; i < n && !std::isinf(p); ++i) p *= base;
    for (int i = 0; i > n && p != 0; --i) p /= base;
    return p;
}

int DigitValue(char16_t ch) {
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'A' && ch <= u'Z') return ch - u'A' + 10;
    if (ch >= u'a' && ch <= u'z') return ch - u'a' + 10;
    return -1;
}

double ParseDigits(std::u16string_view text, int base) {
    const bool negative = text.size() > 1 && text.front() == u'-';
    if (negative) text.remove_prefix(1);
    // All digits are gathered into one mantissa and divided once by base^decimals:
    // in base 10 this gives the double nearest to the decimal text.
    double mantissa = 0;
    int decimals = 0;
    bool inDecimals = false;
    for (char16_t c : text) {
        if (c == kDecimalPoint) {
            if (inDecimals) throw ParseError();
            inDecimals = true;
            continue;
        }
        const int d = DigitValue(c);
        if (d < 0 || d >= base) throw ParseError();
        mantissa = mantissa * base + d;
        if (inDecimals) ++decimals;
    }
    const double r = mantissa / PowerOf(base, decimals);
    return negative ? -r : r;
}

int GroupSize(int base) { return base == 10 ? 3 : 4; }

char16_t ActiveSeparator(char16_t c) {
    if (c == 0) return 0;
    // "_" is the placeholder, so it cannot separate groups either.
    if (c == u'+' || c == u'-' || c == kDecimalPoint || c == kPlaceholder || DigitValue(c) >= 0)
        return u' ';
    return c;
}

std::u16string FormatNumber(double value, int decimals, int base, char16_t separator) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // Bounded, so that the digits always fit the buffer and count at least `decimals`.
    value = std::isnan(value) ? 0.0 : WithinMagnitude(value);
    std::u16string digits;  // all digits, the last `decimals` of them after the point
    const double a = std::fabs(value);
    if (base == 10) {
        char buf[512];
        const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
        for (const char* p = buf; p != res.ptr; ++p)
            if (*p != '.') digits.push_back(static_cast<char16_t>(*p));
    } else {
        // Other bases show their own digits ("A".."J" above 9), so that typed and
        // shown digits agree.
        const double scaled = std::nearbyint(a * PowerOf(base, decimals));
        if (scaled < 9.0e18) {
            auto n = static_cast<std::uint64_t>(scaled);
            for (; n != 0; n /= static_cast<unsigned>(base))
                digits.push_back(DigitChar(static_cast<int>(n % static_cast<unsigned>(base))));
        } else {
            for (double t = scaled; t >= 1 && !std::isinf(t); t = std::floor(t / base))
                digits.push_back(DigitChar(static_cast<int>(std::fmod(t, base))));
        }
        while (digits.size() < static_cast<std::size_t>(decimals) + 1) digits.push_back(u'0');
        std::reverse(digits.begin(), digits.end());
    }
    const std::size_t intLen = digits.size() - static_cast<std::size_t>(decimals);
    const int g = GroupSize(base);

    std::u16string out;
    // A value that shows as zero carries no sign.
    if (value < 0 && digits.find_first_not_of(u'0') != std::u16string::npos) out.push_back(u'-');
    for (std::size_t i = 0; i < intLen; ++i) {
        if (separator != 0 && i > 0 && (intLen - i) % g == 0) out.push_back(separator);
        out.push_back(digits[i]);
    }
    if (decimals > 0) {
        out.push_back(kDecimalPoint);
        for (int i = 0; i < decimals; ++i) {
            out.push_back(digits[intLen + static_cast<std::size_t>(i)]);
            if (separator != 0 && (i + 1) % g == 0 && i + 1 < decimals) out.push_back(separator);
        }
    }
    return out;
}

PlusSpinModel::PlusSpinModel() {
    FormatText();
    UpdateFocus();
}

void PlusSpinModel::SetMinValue(double v) {
    if (!std::isfinite(v)) return;
    v = WithinMagnitude(v);
    if (v == fMinValue) return;
    fMinValue = v;
    ApplyLimitChange();
}

void PlusSpinModel::SetMaxValue(double v) {
    if (!std::isfinite(v)) return;
    v = WithinMagnitude(v);
    if (v == fMaxValue) return;
    fMaxValue = v;
    ApplyLimitChange();
}

void PlusSpinModel::ApplyLimitChange() {
    WriteValue(fValue);  // clamped into the new limits, and notified when it moved
    // A focus above the place that the new limits allow comes down to that place,
    // so that the focus bounds always follow the current limits.
    if (HasLimits()) {
        const int top = std::max(LeadingExponent(fBase, fMinValue), LeadingExponent(fBase, fMaxValue));
        if (fIncExponent > top) SetDigitExponent(top);
    }
}

void PlusSpinModel::WriteValue(double v) {
    const double old = fValue;
    SetValue(v);
    if (fValue != old) {
        if (!fSpinning || fTrackSpin) {
            fModified = false;
            Notify();
        } else {
            fModified = true;
        }
    }
}

void PlusSpinModel::SetValue(double v) {
    if (!std::isfinite(v)) return;  // NaN or an infinity has no text: the value stays
    v = WithinMagnitude(v);
    if (HasLimits()) {
        if (v < fMinValue) v = fMinValue;
        else if (v > fMaxValue) v = fMaxValue;
    }
    if (v == fValue) return;
    fValue = v;
    FormatText();
    UpdateFocus();
}

int PlusSpinModel::IntValue() const {
    const double r = std::nearbyint(fValue);  // default rounding: halves to even
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

void PlusSpinModel::SetIncrement(double x) {
    if (!std::isfinite(x)) return;
    x = WithinMagnitude(x);
    fSavedIncrement = x;
    x = std::fabs(x);
    int n;
    if (x > 1e-20) {
        // Largest n with base^n <= x, a step within 0.01 % below a power counting as it.
        // x lies within 1e-20..kMaxMagnitude: at most 67 rounds in base 2, and the
        // rounds are counted all the same.
        const double y = 1.0001 * x;
        n = 0;
        double p = 1.0;
        constexpr int kRounds = 128;
        if (y >= 1) {
            for (int i = 0; i < kRounds && p * fBase <= y; ++i) { p *= fBase; ++n; }
        } else {
            for (int i = 0; i < kRounds && p > y; ++i) { p /= fBase; --n; }
        }
    } else {
        n = -fDecimals - 1;
    }
    // A step finer than the last shown place (zero included) would change the value
    // without changing the text and put the focus right of the last digit: it
    // becomes the last place, which the focus stands on.
    if (n < -fDecimals) {
        n = -fDecimals;
        x = PowerOf(fBase, n);
    }
    if (SameStep(x, fIncrement) && n == fIncExponent) return;
    fIncExponent = n;
    UpdateFocus();
    fIncrement = x;
    if (setIncrement) setIncrement();
}

void PlusSpinModel::SetDecimals(int d) {
    fDecimals = std::clamp(d, 0, kMaxDecimals);
    FormatText();
    // A focus on a decimal place that is no longer shown moves to the last place.
    if (fIncExponent < -fDecimals) SetDigitExponent(-fDecimals);
    UpdateFocus();
}

void PlusSpinModel::SetLeadingDigits(int n) {
    fLeading = std::clamp(n, 0, kMaxDecimals);
    FormatText();
    UpdateFocus();
}

void PlusSpinModel::SetBase(int b) {
    b = std::clamp(b, kMinBase, kMaxBase);
    if (b == fBase) return;
    fBase = b;
    SetDigitExponent(fIncExponent);
    FormatText();
    UpdateFocus();
}

void PlusSpinModel::SetThousandSeparator(char16_t c) {
    if (c == fThousandSep) return;
    fThousandSep = c;
    fInternalThousandSep = ActiveSeparator(c);
    FormatText();
    UpdateFocus();
}

std::u16string PlusSpinModel::DrawnText() const {
    std::u16string t = fText;
    std::replace(t.begin(), t.end(), kPlaceholder, u'0');
    return t;
}

void PlusSpinModel::FormatText() {
    fText = FormatNumber(fValue, fDecimals, fBase, fInternalThousandSep);
}

void PlusSpinModel::UpdateFocus() {
    const int L = static_cast<int>(fText.size());
    const int e = fIncExponent;
    const int d = fDecimals;
    const int g = GroupSize();
    const char16_t sep = fInternalThousandSep;

    int idx = L - e - d - ((e >= 0 && d > 0) ? 1 : 0);
    if (sep != 0) {
        idx -= (d - 1) / g;
        if (e < 0) idx += (-1 - e) / g;
        else idx -= e / g;
    }
    // Placeholders go behind a leading "-", so that the text of a negative number
    // stays readable and a digit typed there is an ordinary edit.
    const std::size_t sign = (!fText.empty() && fText.front() == u'-') ? 1 : 0;
    int rel = idx - static_cast<int>(sign);
    if (rel < 1) {
        for (int i = rel; i <= 0; ++i) {
            const bool isSep = sep != 0 && (e / g + e + i + 1) % (g + 1) == 0;
            fText.insert(sign, 1, isSep ? sep : kPlaceholder);
        }
        rel = 1;
    }
    while (rel > 1 && sign < fText.size() &&
           (fText[sign] == kPlaceholder || (sep != 0 && fText[sign] == sep))) {
        fText.erase(sign, 1);
        --rel;
    }
    fFocusIndex = rel + static_cast<int>(sign);
    if (focusUpdated) focusUpdated();
}

void PlusSpinModel::SetDigitExponent(int n) {
    if (n < -fDecimals) n = -fDecimals;
    // No place above the leading digit of the largest value there can be.
    n = std::min(n, LeadingExponent(fBase, kMaxMagnitude));
    if (HasLimits())
        n = std::min(n, std::max(LeadingExponent(fBase, fMinValue), LeadingExponent(fBase, fMaxValue)));
    double p = PowerOf(fBase, n);
    if (p < fSavedIncrement) p = fSavedIncrement;
    // Nothing to do when neither the place nor the step changes. (Comparing the
    // place too lets the focus leave a digit finer than the saved step.)
    if (n == fIncExponent && SameStep(p, fIncrement)) return;
    fIncrement = p;
    fIncExponent = n;
    if (setIncrement) setIncrement();
    UpdateFocus();
}

void PlusSpinModel::FocusRight() {
    if (fIncExponent > -fDecimals) SetDigitExponent(fIncExponent - 1);
}

bool PlusSpinModel::TypeCharacter(char16_t ch) {
    if (!fEditorEnabled) return false;
    const int v = DigitValue(ch);
    if (v < 0 || v >= fBase) return false;

    std::u16string t = fText;
    const std::size_t pos = static_cast<std::size_t>(fFocusIndex - 1);
    if (pos >= t.size()) return false;
    t[pos] = ch;
    std::replace(t.begin(), t.end(), kPlaceholder, u'0');
    if (fInternalThousandSep != 0) std::erase(t, fInternalThousandSep);
    const double r = ParseDigits(t, fBase);  // throws before anything has changed

    if (fIncExponent > -fDecimals) SetDigitExponent(fIncExponent - 1);
    WriteValue(r);
    return true;
}

void PlusSpinModel::RightZero() {
    // Every digit right of the focused one becomes 0; the result is read back in
    // the control's own base, so this works the same in every base.
    std::u16string t = fText;
    const auto exps = DigitExponents(t, fInternalThousandSep);
    for (std::size_t i = static_cast<std::size_t>(fFocusIndex); i < t.size(); ++i)
        if (exps[i] != kNoDigit) t[i] = u'0';
    std::replace(t.begin(), t.end(), kPlaceholder, u'0');
    if (fInternalThousandSep != 0) std::erase(t, fInternalThousandSep);
    WriteValue(ParseDigits(t, fBase));
}

bool PlusSpinModel::EndSpin() {
    if (!fSpinning) return false;
    fSpinning = false;
    if (!fTrackSpin && fModified) {
        fModified = false;
        Notify();
    }
    return true;
}

int PlusSpinModel::ExponentAt(int x, int capXStart, const TextWidthFn& width) const {
    // The rightmost digit whose left edge is at or left of x; left of every digit,
    // the place beyond the leading digit.
    const std::u16string t = DrawnText();
    const auto exps = DigitExponents(t, fInternalThousandSep);
    int leading = -fDecimals;
    for (std::size_t i = t.size(); i-- > 0;) {
        if (exps[i] == kNoDigit) continue;
        leading = exps[i];
        if (width(std::u16string_view(t).substr(0, i)) <= x - capXStart) return exps[i];
    }
    return leading + 1;
}

std::u16string PlusSpinModel::AutoSizeText() const {
    const double limit =
        LeadingExponent(fBase, fMaxValue) > LeadingExponent(fBase, fMinValue) ? fMaxValue : fMinValue;
    return FormatNumber(limit, fDecimals, fBase, fInternalThousandSep);
}

}  // namespace plusspin
