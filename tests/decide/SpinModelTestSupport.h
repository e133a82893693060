// Helpers shared by the spin edit's model tests.
#pragma once

#include <string>
#include <vector>

#include "decide/PlusSpinModel.h"

namespace spintest {

// Texts in these tests are ASCII: narrow them for readable comparisons.
inline std::string Narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

inline std::u16string Widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

struct Config {
    double min = 0;
    double max = 0;
    int decimals = 0;
    int base = 10;
    char16_t separator = 0;
    double increment = 1;
    double value = 0;
};

// The main form's two instances.
inline Config RepRateAdj(double value = 1, double max = 100) { return {1, max, 0, 10, 0, 1, value}; }
inline Config BurstCountAdj(double value = 1) { return {1, 1000000, 0, 10, 0, 1, value}; }
inline Config NoLimits(double value, int decimals = 0) { return {0, 0, decimals, 10, 0, 1, value}; }

inline void Apply(plusspin::PlusSpinModel& m, const Config& c) {
    m.SetDecimals(c.decimals);
    m.SetBase(c.base);
    m.SetThousandSeparator(c.separator);
    m.SetIncrement(c.increment);
    m.SetMaxValue(c.max);
    m.SetMinValue(c.min);
    m.SetValue(c.value);
}

// Records the model's notifications in order.
struct Recorder {
    std::vector<std::string> events;
    void Attach(plusspin::PlusSpinModel& m) {
        m.change = [this] { events.push_back("change"); };
        m.setIncrement = [this] { events.push_back("increment"); };
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events) n += e == what ? 1 : 0;
        return n;
    }
};

}  // namespace spintest
