#pragma once
// Settings of the main form's two spin edits in the Laser group, RepRateAdj and
// BurstCountAdj, and a helper that applies them. Apply the settings before
// connecting OnChange: writing the limits may notify the initial value. Their font
// stands with the panel's other fonts.

#include <QString>

class QWidget;
class TPlusSpinEdit;

struct SpinEditSettings {
    const char* name;
    int decimals;
    int leadingDigits;
    double increment;
    double minValue;
    double maxValue;  // RepRateAdj: the settings load replaces it at start
    double value;
    int width;
    int height;
};

inline constexpr SpinEditSettings kRepRateAdjSettings{"RepRateAdj", 0, 3, 1, 1, 100, 1, 95, 25};
inline constexpr SpinEditSettings kBurstCountAdjSettings{"BurstCountAdj", 0, 7, 1, 1, 1000000, 1, 94, 25};

// AutoSize off, no border, the font in black, tab stop, then decimals, leading
// digits, increment, limits, value and size from `settings`; the object name too.
void ApplySpinEditSettings(TPlusSpinEdit& edit, const SpinEditSettings& settings);

// A new spin edit with the settings applied.
TPlusSpinEdit* CreateSpinEdit(const SpinEditSettings& settings, QWidget* parent);
