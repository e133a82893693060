// Value model of the spin edit, driven without a screen.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "decide/PlusSpinModel.h"
#include "SpinModelTestSupport.h"

using namespace plusspin;
using spintest::Apply;
using spintest::BurstCountAdj;
using spintest::Config;
using spintest::Narrow;
using spintest::NoLimits;
using spintest::RepRateAdj;
using spintest::Recorder;
using spintest::Widen;

namespace {

// The configuration is taken by value, so a test row gets its own altered copy and the preset it
// started from stays as it was.
Config WithSeparator(Config c, char16_t sep) {
    c.separator = sep;
    return c;
}

Config WithBase(Config c, int base) {
    c.base = base;
    return c;
}

}  // namespace

// The result is the place of the highest digit, but at least 1, and one more for a negative
// number: 999 gives 2, 5 gives 1, -50 gives 1 + 1 = 2. The exact powers are the delicate rows,
// since a truncated quotient of logarithms can land just under 3 for 1000 and lose a place.
TEST(SpinFunctions, LeadingExponent) {
    struct Case { int base; double x; int expected; };
    const std::vector<Case> cases = {
        {10, 100, 2},   {10, 1000000, 6}, {10, 5, 1},   {10, 1, 1},    {10, -50, 2},
        {10, 0, 1},     {10, 999, 2},     {10, 1000, 3}, {10, 0.5, 1},  {10, -0.5, 2},
        {10, -1000000, 7}, {2, 8, 3},     {2, 7, 2},     {2, -8, 4},    {16, 255, 1},
        {16, 256, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingExponent(c.base, c.x), c.expected) << "base " << c.base << " x " << c.x;
}

// Decimals are counted in digits of the base, so 2.5 with one binary place is "10.1", and 400 in
// base 20 is 20 squared, hence "100". The sign is decided after rounding, which is why -0.004 with
// two places loses it.
TEST(SpinFunctions, FormatNumberPlacesSeparatorsInBothParts) {
    struct Case { double value; int decimals; int base; char16_t sep; const char* expected; };
    const std::vector<Case> cases = {
        {1234567, 0, 10, u',', "1,234,567"},
        {123, 0, 10, u',', "123"},
        {1234, 0, 10, u',', "1,234"},
        {-123456, 0, 10, u',', "-123,456"},      // never between the sign and the first digit
        {1234.5678, 4, 10, u',', "1,234.567,8"},  // groups counted from the point both ways
        {0.123456, 6, 10, u' ', "0.123 456"},     // none after the last digit
        {0.123, 3, 10, u',', "0.123"},
        {1000000, 0, 10, 0, "1000000"},
        {5, 2, 10, 0, "5.00"},
        {-0.004, 2, 10, 0, "0.00"},               // shows as zero: no sign
        {65535, 0, 16, u' ', "FFFF"},
        {65536, 0, 16, u' ', "1 0000"},           // groups of 4 outside base 10
        {10, 2, 2, 0, "1010.00"},
        {2.5, 1, 2, 0, "10.1"},
        {19, 0, 20, 0, "J"},
        {400, 0, 20, 0, "100"},
        {-255, 0, 16, 0, "-FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(FormatNumber(c.value, c.decimals, c.base, c.sep)), c.expected)
            << c.value << " decimals " << c.decimals << " base " << c.base;
}

// Zero means no separator. A character that could be mistaken for part of the number, such as a
// digit, letter, sign, point or the underscore used as placeholder, is replaced by a space;
// otherwise the text could not be read back after the separators are removed.
TEST(SpinFunctions, ActiveSeparator) {
    struct Case { char16_t requested; char16_t active; };
    const std::vector<Case> cases = {
        {0, 0},        {u',', u','},  {u'\'', u'\''}, {u' ', u' '},  {u'.', u' '},
        {u'-', u' '},  {u'+', u' '},  {u'7', u' '},   {u'a', u' '},  {u'Z', u' '},
        {u'_', u' '},  {u'\u2009', u'\u2009'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActiveSeparator(c.requested), c.active) << static_cast<int>(c.requested);
}

// Empty text reads as 0, but a lone minus is an error. Letters count in either case. Separators
// and placeholders are refused, so a caller has to strip the first and turn the second into zeros
// before parsing.
TEST(SpinFunctions, ParseDigits) {
    struct Case { const char* text; int base; double expected; };
    const std::vector<Case> good = {
        {"123", 10, 123},  {"-12.5", 10, -12.5}, {"0.1", 10, 0.1},  {"007", 10, 7},
        {"", 10, 0},       {"FF", 16, 255},      {"ff", 16, 255},   {"101.1", 2, 5.5},
        {"123.40", 10, 123.4}, {"1000000", 10, 1000000}, {"J", 20, 19},
    };
    for (const auto& c : good)
        EXPECT_EQ(ParseDigits(Widen(c.text), c.base), c.expected) << c.text;

    struct Bad { const char* text; int base; };
    const std::vector<Bad> bad = {
        {"1.2.3", 10}, {"3-5", 10}, {"-", 10}, {"A", 10}, {"G", 16}, {"2", 2}, {"1 234", 10}, {"_5", 10},
    };
    for (const auto& c : bad) {
        // The text is parsed twice because EXPECT_THROW checks the type of the exception but gives
        // no access to it; the second call catches it to compare the message.
        EXPECT_THROW(ParseDigits(Widen(c.text), c.base), ParseError) << c.text;
        try {
            ParseDigits(Widen(c.text), c.base);
        } catch (const ParseError& e) {
            EXPECT_STREQ(e.what(), "Not a valid number");
        }
    }
}

// Both limits start at 0, and equal limits mean that there are none, so a new model accepts any
// finite value within the magnitude bound. The step is 1 although the saved increment is 0: the
// saved one is what a caller has written, and nothing has been written yet.
TEST(SpinModel, ConstructorDefaults) {
    PlusSpinModel m;
    EXPECT_EQ(m.Base(), 10);
    EXPECT_EQ(m.Decimals(), 2);
    EXPECT_EQ(m.LeadingDigits(), 0);
    EXPECT_EQ(m.Increment(), 1.0);
    EXPECT_EQ(m.IncExponent(), 0);
    EXPECT_EQ(m.SavedIncrement(), 0.0);
    EXPECT_TRUE(m.TrackSpin());
    EXPECT_TRUE(m.EditorEnabled());
    EXPECT_FALSE(m.EnterRequired());
    EXPECT_EQ(m.MinValue(), 0.0);
    EXPECT_EQ(m.MaxValue(), 0.0);
    EXPECT_EQ(m.Value(), 0.0);
    EXPECT_EQ(Narrow(m.Text()), "0.00");
    EXPECT_EQ(m.FocusIndex(), 1);
}

TEST(SpinModel, LimitsClampAndEqualLimitsMeanNone) {
    struct Case { double min, max, written, expected; };
    const std::vector<Case> cases = {
        {0, 0, -1e9, -1e9}, {0, 0, 1e12, 1e12}, {5, 5, 100, 100}, {5, 5, -3, -3},
        {1, 100, 500, 100}, {1, 100, -3, 1},    {1, 100, 42, 42},  {-10, 10, -11, -10},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        // The upper limit goes first so that the lower one does not pass it on the way: for 1..100
        // the model holds 0..100 and then 1..100. For 5..5 it holds 0..5 for a moment, and the
        // second call removes the limits.
        m.SetMaxValue(c.max);
        m.SetMinValue(c.min);
        m.WriteValue(c.written);
        EXPECT_EQ(m.Value(), c.expected) << c.min << ".." << c.max << " <- " << c.written;
    }
}

// SetValue updates the value and text without an event, whereas WriteValue, SetIntValue and a
// limit that pushes the value report a change. The recorder is attached after Apply so that the
// setup is not counted, and its counts add up through the test, which is why the expected number
// rises from 1 to 4.
TEST(SpinModel, NotificationPaths) {
    PlusSpinModel m;
    Apply(m, RepRateAdj(40));
    Recorder rec;
    rec.Attach(m);

    m.SetValue(41);  // silent, but the text follows
    EXPECT_EQ(Narrow(m.Text()), "41");
    EXPECT_TRUE(rec.events.empty());

    m.WriteValue(41);  // unchanged: nothing
    EXPECT_TRUE(rec.events.empty());

    m.WriteValue(42);
    EXPECT_EQ(rec.Count("change"), 1);

    m.WriteValue(1000);  // clamped to 100: one change
    EXPECT_EQ(m.Value(), 100);
    EXPECT_EQ(rec.Count("change"), 2);
    // The comparison with the current value comes after clamping: 1000 becomes 100, which is
    // already there, so no event follows.
    m.WriteValue(1000);  // clamped to the same value: nothing
    EXPECT_EQ(rec.Count("change"), 2);

    m.SetMaxValue(50);  // lowering the limit below the value clamps and notifies
    EXPECT_EQ(m.Value(), 50);
    EXPECT_EQ(rec.Count("change"), 3);
    m.SetMaxValue(80);  // raising it leaves the value alone
    EXPECT_EQ(m.Value(), 50);
    EXPECT_EQ(rec.Count("change"), 3);

    m.SetIntValue(7);
    EXPECT_EQ(m.Value(), 7);
    EXPECT_EQ(rec.Count("change"), 4);

    m.SetValue(NAN);  // never a value without a text
    m.SetValue(INFINITY);  // refused like NaN: the value stays
    EXPECT_EQ(m.Value(), 7);
    EXPECT_EQ(rec.Count("change"), 4);
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A value that does not fit an int
// saturates at the nearest end; converting 1e12 directly would be undefined behaviour in C++.
TEST(SpinModel, IntValueRoundsHalvesToEven) {
    struct Case { double value; int expected; };
    const std::vector<Case> cases = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
        {2.4999, 2}, {2.51, 3}, {-0.4, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        m.SetValue(c.value);
        EXPECT_EQ(m.IntValue(), c.expected) << c.value;
    }
}

TEST(SpinModel, FocusBoundsOfTheMainFormInstances) {
    struct Case { const char* name; Config config; std::vector<double> steps; };
    const std::vector<Case> cases = {
        {"RepRateAdj", RepRateAdj(), {1, 10, 100}},
        {"RepRateAdj max 50", RepRateAdj(1, 50), {1, 10}},
        {"BurstCountAdj", BurstCountAdj(), {1, 10, 100, 1000, 10000, 100000, 1000000}},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        Apply(m, c.config);
        // The list starts with the present step and grows when the step changes. Twelve moves are
        // more than the six that the largest preset allows, so the surplus moves also show that
        // the focus stays at its highest place.
        std::vector<double> seen = {m.Increment()};
        for (int i = 0; i < 12; ++i) {  // Left as often as it goes
            m.SetDigitExponent(m.IncExponent() + 1);
            if (m.Increment() != seen.back()) seen.push_back(m.Increment());
        }
        EXPECT_EQ(seen, c.steps) << c.name;
        // The first step belongs to exponent 0, so three steps end at exponent 2.
        EXPECT_EQ(m.IncExponent(), static_cast<int>(c.steps.size()) - 1) << c.name;

        for (int i = 0; i < 12; ++i) m.FocusRight();  // Right stops at the units (no decimals)
        EXPECT_EQ(m.IncExponent(), 0) << c.name;
        EXPECT_EQ(m.Increment(), 1) << c.name;
        // Without decimals the units are the lowest place, and a request for -3 is brought up to 0
        // rather than refused.
        m.SetDigitExponent(-3);
        EXPECT_EQ(m.IncExponent(), 0) << c.name;
    }

    // Without limits only the decimals bound the focus.
    PlusSpinModel free;
    Apply(free, NoLimits(5, 1));
    free.SetDigitExponent(12);
    EXPECT_EQ(free.IncExponent(), 12);
    free.SetDigitExponent(-4);
    EXPECT_EQ(free.IncExponent(), -1);
}

// The highest place follows from the limits: 100 allows exponent 2, but 50 allows only 1. The
// value 5 fits both limits, so the step event is the only one, and the text loses the placeholder
// that the hundreds had needed.
TEST(SpinModel, LoweringTheLimitBringsTheFocusDown) {
    PlusSpinModel m;
    Apply(m, RepRateAdj(5));
    m.SetDigitExponent(2);
    // An ASSERT ends the test here, since the later checks mean nothing unless the focus really
    // starts on the hundreds.
    ASSERT_EQ(Narrow(m.Text()), "__5");
    Recorder rec;
    rec.Attach(m);
    m.SetMaxValue(50);
    EXPECT_EQ(m.IncExponent(), 1);
    EXPECT_EQ(m.Increment(), 10);
    EXPECT_EQ(Narrow(m.Text()), "_5");
    EXPECT_EQ(rec.events, std::vector<std::string>{"increment"});
}

// When the focus stands left of the first digit, placeholders fill the gap, after the sign and
// with separators where they would fall. FocusIndex counts characters from 1 and includes signs,
// points and separators. In "0.123,45" exponent -3 is character 5, and -4 is character 7 because
// the separator takes 6.
TEST(SpinModel, TextAndFocusForEachExponent) {
    struct Case { const char* name; Config config; int exponent; const char* text; int focus; };
    const std::vector<Case> cases = {
        {"5 on hundreds", RepRateAdj(5), 2, "__5", 1},
        {"5 on tens", RepRateAdj(5), 1, "_5", 1},
        {"5 on units", RepRateAdj(5), 0, "5", 1},
        {"50 on hundreds", RepRateAdj(50), 2, "_50", 1},
        {"100 on tens", RepRateAdj(100), 1, "100", 2},
        {"sep, 5 on thousands", WithSeparator(NoLimits(5), u','), 3, "_,__5", 1},
        {"sep, units", WithSeparator(NoLimits(1234), u','), 0, "1,234", 5},
        {"sep, hundreds", WithSeparator(NoLimits(1234), u','), 2, "1,234", 3},
        {"sep, thousands", WithSeparator(NoLimits(1234), u','), 3, "1,234", 1},
        {"sep, millions", WithSeparator(NoLimits(1234), u','), 6, "_,__1,234", 1},
        {"negative", NoLimits(-5), 2, "-__5", 2},
        {"negative with sep", WithSeparator(NoLimits(-1234.5, 1), u' '), 4, "-_1 234.5", 2},
        {"decimals, tens", NoLimits(0.5, 2), 1, "_0.50", 1},
        {"decimals, last place", NoLimits(1.5, 2), -2, "1.50", 4},
        {"decimals, tenths", NoLimits(1.5, 2), -1, "1.50", 3},
        {"decimal groups, -3", WithSeparator(NoLimits(0.12345, 5), u','), -3, "0.123,45", 5},
        {"decimal groups, -4", WithSeparator(NoLimits(0.12345, 5), u','), -4, "0.123,45", 7},
        {"decimal groups, -5", WithSeparator(NoLimits(0.12345, 5), u','), -5, "0.123,45", 8},
        {"base 16", WithBase(NoLimits(255), 16), 2, "_FF", 1},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        Apply(m, c.config);
        m.SetDigitExponent(c.exponent);
        EXPECT_EQ(m.IncExponent(), c.exponent) << c.name;
        EXPECT_EQ(Narrow(m.Text()), c.text) << c.name;
        EXPECT_EQ(m.FocusIndex(), c.focus) << c.name;
    }
}

TEST(SpinModel, PlaceholdersComeAndGoWithTheFocus) {
    PlusSpinModel m;
    Apply(m, RepRateAdj(5));
    // The walk ends on the hundreds again to show that placeholders removed on the way to the
    // units come back.
    const std::vector<std::pair<int, std::string>> walk = {{2, "__5"}, {1, "_5"}, {0, "5"}, {2, "__5"}};
    for (const auto& [exponent, text] : walk) {
        m.SetDigitExponent(exponent);
        EXPECT_EQ(Narrow(m.Text()), text);
        // The drawn text shows zeros where the stored text has placeholders: "__5" is drawn as
        // "005". Both have the same length, so a focus index is valid in either.
        EXPECT_EQ(Narrow(m.DrawnText()), std::string(text.size() - 1, '0') + "5");
    }
    m.SetValue(42);  // a new value keeps the placeholders down to the focus
    EXPECT_EQ(Narrow(m.Text()), "_42");
}

// A typed digit replaces the one at the focus, the result is clamped, and the focus moves one
// place right unless it is on the last one. On "__5" a 1 at the hundreds gives 105, which the
// limit turns into 100. The step event comes before the change event, and a listener to both can
// rely on that order.
TEST(SpinModel, TypedDigitsWorkLikeACounter) {
    struct Case {
        const char* name;
        Config config;
        int exponent;
        char16_t ch;
        double value;
        int exponentAfter;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"clamped: no change, focus moves", RepRateAdj(100), 1, u'5', 100, 0, {"increment"}},
        {"units stay focused", RepRateAdj(1), 0, u'7', 7, 0, {"change"}},
        {"on a placeholder", RepRateAdj(5), 1, u'4', 45, 0, {"increment", "change"}},
        {"placeholders read as zeros", RepRateAdj(5), 2, u'1', 100, 1, {"increment", "change"}},
        {"burst count clamps", BurstCountAdj(1), 6, u'1', 1000000, 5, {"increment", "change"}},
        {"same digit", NoLimits(12), 1, u'1', 12, 0, {"increment"}},
        {"decimal place", NoLimits(1.25, 2), -1, u'7', 1.75, -2, {"increment", "change"}},
        {"last decimal place", NoLimits(1.25, 2), -2, u'9', 1.29, -2, {"change"}},
        {"negative with placeholder", NoLimits(-5), 1, u'3', -35, 0, {"increment", "change"}},
        {"with separators", WithSeparator(NoLimits(1234), u','), 3, u'9', 9234, 2, {"increment", "change"}},
        {"base 16 letter", WithBase(NoLimits(0), 16), 0, u'f', 15, 0, {"change"}},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        Apply(m, c.config);
        m.SetDigitExponent(c.exponent);
        Recorder rec;
        // The recorder comes after SetDigitExponent because moving the focus there can fire a step
        // event of its own.
        rec.Attach(m);
        EXPECT_TRUE(m.TypeCharacter(c.ch)) << c.name;
        // Values such as 1.29 have no exact binary form, so the comparison allows a few units in
        // the last place.
        EXPECT_DOUBLE_EQ(m.Value(), c.value) << c.name;
        EXPECT_EQ(m.IncExponent(), c.exponentAfter) << c.name;
        EXPECT_EQ(rec.events, c.events) << c.name;
    }
}

TEST(SpinModel, TypingANumberDigitByDigit) {
    PlusSpinModel m;
    Apply(m, BurstCountAdj(1));
    m.SetDigitExponent(3);
    // The digits overwrite from the thousands down, starting from 1 with three placeholders: 2
    // gives 2001, 5 gives 2501, the first 0 leaves 2501 and the last gives 2500. The value is
    // valid after every key, so no separate step is needed to commit it.
    for (char16_t ch : std::u16string(u"2500")) m.TypeCharacter(ch);
    EXPECT_EQ(m.Value(), 2500);
    EXPECT_EQ(Narrow(m.Text()), "2500");
    EXPECT_EQ(m.IncExponent(), 0);
}

// Sign and point cannot be typed even where the number has decimals; the keys only replace digits.
// A refused key returns false and leaves text and events untouched.
TEST(SpinModel, CharactersThatAreNotTaken) {
    struct Case { const char* name; Config config; bool editor; char16_t ch; };
    const std::vector<Case> cases = {
        {"editor off", NoLimits(12), false, u'5'},
        {"letter in base 10", NoLimits(12), true, u'a'},
        {"point", NoLimits(12, 2), true, u'.'},
        {"minus", NoLimits(12), true, u'-'},
        {"space", NoLimits(12), true, u' '},
        {"G in base 16", WithBase(NoLimits(12), 16), true, u'G'},
        {"2 in base 2", WithBase(NoLimits(1), 2), true, u'2'},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        Apply(m, c.config);
        m.SetEditorEnabled(c.editor);
        // This makes a copy of the text, so the later comparison is with the state before the key.
        const auto text = m.Text();
        Recorder rec;
        rec.Attach(m);
        EXPECT_FALSE(m.TypeCharacter(c.ch)) << c.name;
        EXPECT_EQ(m.Text(), text) << c.name;
        EXPECT_TRUE(rec.events.empty()) << c.name;
    }
}

// Digits right of the focus become zero, which truncates towards zero and does not round: 57 on
// the tens gives 50, and -1234 on the hundreds gives -1200. On a placeholder the whole number is
// cleared: 5 gives 0, or 1 where the lower limit is 1.
TEST(SpinModel, RightZero) {
    struct Case { const char* name; Config config; int exponent; double expected; };
    const std::vector<Case> cases = {
        {"tenths", NoLimits(123.45, 2), -1, 123.4},
        {"tens", NoLimits(1234), 1, 1230},
        {"hundreds", NoLimits(1234), 2, 1200},
        {"units without decimals", NoLimits(1234), 0, 1234},
        {"units drop the decimals", NoLimits(1234.56, 2), 0, 1234},
        {"negative", NoLimits(-1234), 2, -1200},
        {"separators", WithSeparator(NoLimits(1234567), u','), 3, 1234000},
        {"base 16", WithBase(NoLimits(0x1234), 16), 1, 0x1230},
        {"on a placeholder", NoLimits(5), 2, 0},
        {"clamped to the limit", RepRateAdj(5), 1, 1},
        {"rep rate", RepRateAdj(57), 1, 50},
        {"thousandths", NoLimits(0.987, 3), -1, 0.9},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        Apply(m, c.config);
        m.SetDigitExponent(c.exponent);
        const double before = m.Value();
        Recorder rec;
        rec.Attach(m);
        m.RightZero();
        EXPECT_DOUBLE_EQ(m.Value(), c.expected) << c.name;
        // Clearing digits that are already zero or absent is not a change, as with 1234 on the
        // units, so the expected number of events depends on whether the value moves.
        EXPECT_EQ(rec.Count("change"), before == c.expected ? 0 : 1) << c.name;
        EXPECT_EQ(m.IncExponent(), c.exponent) << c.name;
    }
}

// The written increment picks the focused place: 250 lands on the hundreds but still steps by 250.
// The place is bounded below by the decimals, so 0.001 with two decimals ends at exponent -2 with
// a step of 0.01. A small tolerance treats 0.99995 as 1 when choosing the place, though the step
// keeps the written number.
TEST(SpinModel, WritingIncrement) {
    struct Case { const char* name; int decimals; double increment; int exponent; double step; };
    const std::vector<Case> cases = {
        {"one", 0, 1, 0, 1},
        {"five steps by five on the units", 0, 5, 0, 5},
        {"just below a power counts as it", 2, 0.99995, 0, 0.99995},
        {"0.01 % below does not", 2, 0.9999, -1, 0.9999},
        {"ten", 0, 10, 1, 10},
        {"250", 0, 250, 2, 250},
        {"last place", 2, 0.01, -2, 0.01},
        {"finer than the last place", 2, 0.001, -2, 0.01},
        {"zero", 2, 0, -2, 0.01},
        {"tiny", 0, 1e-30, 0, 1},
        {"negative", 0, -5, 0, 5},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        // Decimals are set first because they fix the lowest place that the increment may choose.
        m.SetDecimals(c.decimals);
        m.SetIncrement(c.increment);
        EXPECT_EQ(m.IncExponent(), c.exponent) << c.name;
        EXPECT_DOUBLE_EQ(m.Increment(), c.step) << c.name;
        // The saved increment keeps what was written, including zero and a minus sign, even where
        // the effective step differs.
        EXPECT_EQ(m.SavedIncrement(), c.increment) << c.name;
        EXPECT_GE(m.FocusIndex(), 1) << c.name;
        EXPECT_LE(m.FocusIndex(), static_cast<int>(m.Text().size())) << c.name;
    }
}

TEST(SpinModel, SavedIncrementIsTheSmallestStep) {
    PlusSpinModel m;
    Apply(m, NoLimits(0));
    m.SetIncrement(5);
    // With 5 saved, the step is the larger of 5 and the power at the focus: 10 on the tens, 5 on
    // the units, 100 on the hundreds. Going back to the units restores 5, not 1.
    const std::vector<std::pair<int, double>> moves = {{1, 10}, {0, 5}, {2, 100}, {0, 5}};
    for (const auto& [exponent, step] : moves) {
        m.SetDigitExponent(exponent);
        EXPECT_EQ(m.IncExponent(), exponent);
        EXPECT_EQ(m.Increment(), step);
    }

    // A saved step of 10: the focus may still go right of it and come back.
    m.SetIncrement(10);
    EXPECT_EQ(m.IncExponent(), 1);
    m.FocusRight();
    EXPECT_EQ(m.IncExponent(), 0);
    // The units would step by 1, but the saved 10 is larger and wins, so the focus moves without
    // changing the step.
    EXPECT_EQ(m.Increment(), 10);
    m.SetDigitExponent(1);
    EXPECT_EQ(m.IncExponent(), 1);

    // A zero step never stops the arrows.
    m.SetIncrement(0);
    const double v = m.Value();
    m.SpinUp();
    EXPECT_EQ(m.Value(), v + 1);
    m.SetDigitExponent(1);
    EXPECT_EQ(m.Increment(), 10);
}

// The focus starts on the units, so asking for 0 changes nothing, and -1 is brought back to 0. The
// request for 3 ends at 2 and fires the one event; asking for 2 afterwards finds the focus already
// there.
TEST(SpinModel, StepEventFiresOnlyWhenTheStepChanges) {
    PlusSpinModel m;
    Apply(m, RepRateAdj(1));
    Recorder rec;
    rec.Attach(m);
    m.SetDigitExponent(0);
    m.SetDigitExponent(-1);
    m.SetDigitExponent(3);  // bounded to 2
    m.SetDigitExponent(2);
    EXPECT_EQ(rec.events, std::vector<std::string>{"increment"});
}

// When the focused decimal place disappears, the focus moves to the last one left: from -3 with
// one decimal it goes to -1. The text is formatted again from the unchanged value, so 1.234 shows
// as "1.2".
TEST(SpinModel, LoweringDecimalsBringsTheFocusBack) {
    struct Case { int decimalsFrom; int exponent; int decimalsTo; int exponentAfter; const char* text; };
    const std::vector<Case> cases = {
        {3, -3, 1, -1, "1.2"},
        {3, -3, 0, 0, "1"},
        {3, -2, 2, -2, "1.23"},
        {3, -1, 2, -1, "1.23"},
        {1, -1, 3, -1, "1.234"},  // raising keeps the place
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        Config config = NoLimits(1.234, c.decimalsFrom);
        config.increment = 0.001;  // no saved step above the places under test
        Apply(m, config);
        m.SetDigitExponent(c.exponent);
        m.SetDecimals(c.decimalsTo);
        EXPECT_EQ(m.IncExponent(), c.exponentAfter);
        EXPECT_EQ(Narrow(m.Text()), c.text);
        EXPECT_DOUBLE_EQ(m.Increment(), std::pow(10.0, c.exponentAfter));
        // FocusIndex is one-based, hence the subtraction. The check makes sure that the focus does
        // not land on the decimal point after the text gets shorter.
        const auto focused = m.Text()[static_cast<std::size_t>(m.FocusIndex() - 1)];
        EXPECT_GE(DigitValue(focused), 0) << "decimals " << c.decimalsFrom << " -> " << c.decimalsTo;
    }
}

// A new base keeps the value and the focused exponent, and the step becomes the new base raised to
// that exponent. With exponent 1 it is 16 in base 16, so 255 + 16 = 271, shown as "10F"; in base 2
// the same place steps by 2.
TEST(SpinModel, BaseChangesStepsAndText) {
    PlusSpinModel m;
    Apply(m, NoLimits(255));
    m.SetDigitExponent(1);
    m.SetBase(16);
    EXPECT_EQ(Narrow(m.Text()), "FF");
    EXPECT_EQ(m.Increment(), 16);
    m.SpinUp();
    EXPECT_EQ(m.Value(), 271);
    EXPECT_EQ(Narrow(m.Text()), "10F");
    m.SetBase(2);
    EXPECT_EQ(m.Increment(), 2);
    EXPECT_EQ(Narrow(m.Text()), "100001111");
    m.SetBase(99);  // out of range: the largest base
    EXPECT_EQ(m.Base(), 20);
}

// With tracking, a step that alters the value reports a change at once. Without it the changes are
// held back, and EndSpin reports one if the value moved. From 99 with a limit of 100, three steps
// change the value once.
TEST(SpinModel, SpinningWithAndWithoutTracking) {
    struct Case { const char* name; bool track; Config config; int steps; int during; int after; };
    const std::vector<Case> cases = {
        {"tracking", true, RepRateAdj(10), 3, 3, 3},
        {"not tracking", false, RepRateAdj(10), 3, 0, 1},
        {"not tracking, no step", false, RepRateAdj(10), 0, 0, 0},
        {"at the limit", true, RepRateAdj(99), 3, 1, 1},
        {"not tracking, at the limit", false, RepRateAdj(100), 3, 0, 0},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        Apply(m, c.config);
        m.SetTrackSpin(c.track);
        Recorder rec;
        rec.Attach(m);
        m.BeginSpin();
        for (int i = 0; i < c.steps; ++i) m.SpinUp();
        EXPECT_EQ(rec.Count("change"), c.during) << c.name;
        // EndSpin tells whether a spin was open, not whether anything moved, so it is true even
        // after no steps. The second call below finds no open spin and must not report the change
        // again.
        EXPECT_TRUE(m.EndSpin()) << c.name;
        EXPECT_EQ(rec.Count("change"), c.after) << c.name;
        EXPECT_FALSE(m.EndSpin()) << c.name;
        EXPECT_FALSE(m.Modified()) << c.name;
    }
}

TEST(SpinModel, ExponentUnderThePointer) {
    // Digits 10 px wide, every other character 4 px.
    const TextWidthFn width = [](std::u16string_view s) {
        int w = 0;
        // Digits and other characters get different widths so that positions worked out by
        // counting characters instead of measuring them would miss.
        for (char16_t c : s) w += DigitValue(c) >= 0 ? 10 : 4;
        return w;
    };
    struct Case { const char* name; Config config; int focus; int capXStart; int x; int expected; };
    // In "12.34" the digits start at 0, 10, 24 and 34, and the point covers 20 to 23. A point or
    // separator belongs to the digit on its left, so x 21 gives the units. Left of the text, or on
    // a minus sign, the result is one place above the first digit, where a further digit could go.
    // The placeholder rows expect 10 px per place, the width of the zeros in the drawn text.
    const std::vector<Case> cases = {
        {"left of the text", NoLimits(12.34, 2), 0, 0, -5, 2},
        {"first digit", NoLimits(12.34, 2), 0, 0, 0, 1},
        {"first digit, right edge", NoLimits(12.34, 2), 0, 0, 9, 1},
        {"units", NoLimits(12.34, 2), 0, 0, 10, 0},
        {"point belongs to the units", NoLimits(12.34, 2), 0, 0, 21, 0},
        {"tenths", NoLimits(12.34, 2), 0, 0, 24, -1},
        {"hundredths", NoLimits(12.34, 2), 0, 0, 34, -2},
        {"right of the text", NoLimits(12.34, 2), 0, 0, 200, -2},
        {"offset origin", NoLimits(12.34, 2), 0, 30, 35, 1},
        {"thousands", WithSeparator(NoLimits(1234), u','), 0, 0, 0, 3},
        {"separator", WithSeparator(NoLimits(1234), u','), 0, 0, 12, 3},
        {"hundreds after separator", WithSeparator(NoLimits(1234), u','), 0, 0, 14, 2},
        {"units with separator", WithSeparator(NoLimits(1234), u','), 0, 0, 34, 0},
        {"decimal group, -2", WithSeparator(NoLimits(0.1234, 4), u','), -1, 0, 25, -2},
        {"decimal group, -3", WithSeparator(NoLimits(0.1234, 4), u','), -1, 0, 40, -3},
        {"decimal group, -4", WithSeparator(NoLimits(0.1234, 4), u','), -1, 0, 50, -4},
        {"placeholder", RepRateAdj(5), 2, 0, 3, 2},
        {"placeholder tens", RepRateAdj(5), 2, 0, 13, 1},
        {"negative sign", NoLimits(-5), 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        Apply(m, c.config);
        m.SetDigitExponent(c.focus);
        EXPECT_EQ(m.ExponentAt(c.x, c.capXStart, width), c.expected) << c.name;
    }
}

// The text comes from whichever limit needs more room, including sign, separators and decimals:
// -50 takes three characters against two for 99.
TEST(SpinModel, AutoSizeTextIsTheWiderLimit) {
    struct Case { Config config; const char* expected; };
    const std::vector<Case> cases = {
        {RepRateAdj(), "100"},
        {BurstCountAdj(), "1000000"},
        {{-1000, 10, 0, 10, 0, 1, 0}, "-1000"},
        {{1, 100, 2, 10, 0, 1, 1}, "100.00"},
        {{-50, 99, 0, 10, 0, 1, 0}, "-50"},
        {{-9, 10, 0, 10, 0, 1, 0}, "-9"},  // equal exponents: the lower limit
        {{1, 1000000, 0, 10, u',', 1, 1}, "1,000,000"},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        Apply(m, c.config);
        const auto text = m.Text();
        EXPECT_EQ(Narrow(m.AutoSizeText()), c.expected);
        // The limits have to be formatted without passing through the value, or measuring the
        // control would alter what it shows.
        EXPECT_EQ(m.Text(), text);  // the value's text is left as it was
    }
}

// Whatever the value, decimals, base, separator and focus, the focus stands on a
// digit or placeholder, the text reads back to the value shown, and typing any digit
// of the base at the focus is a valid edit.
TEST(SpinModel, FocusAlwaysOnADigitAndEveryTypedDigitIsValid) {
    const std::vector<double> values = {0, 5, -5, 0.5, -0.5, 1234.5678, -98765.4321, 1e6};
    const std::vector<int> decimalsList = {0, 1, 4};
    const std::vector<int> bases = {10, 16, 2};
    const std::vector<char16_t> seps = {0, u','};
    for (double value : values)
        for (int decimals : decimalsList)
            for (int base : bases)
                for (char16_t sep : seps)
                    for (int exponent = -5; exponent <= 8; ++exponent) {
                        PlusSpinModel m;
                        // Equal limits of 0 mean that no clamping can hide a wrong digit or focus.
                        // The model is built afresh for each combination, so no focus or
                        // placeholder carries over.
                        Apply(m, {0, 0, decimals, base, sep, 1, value});
                        m.SetDigitExponent(exponent);
                        const std::u16string text = m.Text();
                        const auto where = ::testing::Message()
                                           << value << " d" << decimals << " b" << base << " sep "
                                           << (sep ? "," : "none") << " e" << exponent << " text "
                                           << Narrow(text);
                        // These are ASSERTs because the index is used to read the text just below,
                        // and an index outside the text must not get that far.
                        ASSERT_GE(m.FocusIndex(), 1) << where;
                        ASSERT_LE(m.FocusIndex(), static_cast<int>(text.size())) << where;
                        const char16_t focused = text[static_cast<std::size_t>(m.FocusIndex() - 1)];
                        EXPECT_TRUE(focused == kPlaceholder || DigitValue(focused) >= 0) << where;

                        std::u16string clean;
                        // The drawn text is used because placeholders do not parse, and its
                        // separators are dropped for the same reason.
                        for (char16_t c : m.DrawnText())
                            if (c != m.InternalThousandSeparator()) clean.push_back(c);
                        std::u16string shown;
                        for (char16_t c : FormatNumber(value, decimals, base, 0)) shown.push_back(c);
                        // Numbers are compared instead of strings, since the drawn text may carry
                        // leading zeros, "005" against "5". The reference is the formatted value
                        // and not the value itself, because 1234.5678 with one decimal is shown
                        // rounded.
                        EXPECT_EQ(ParseDigits(clean, base), ParseDigits(shown, base)) << where;

                        // Every third digit keeps the number of cases down; base 16 tries 0, 3, 6,
                        // 9, 12 and 15. A new model is used for each, as typing moves the focus
                        // and changes the value.
                        for (int d = 0; d < base; d += 3) {
                            PlusSpinModel typed;
                            Apply(typed, {0, 0, decimals, base, sep, 1, value});
                            typed.SetDigitExponent(exponent);
                            // Digits from 10 up are letters, so 15 becomes 'A' + 15 - 10 = 'F'.
                            const char16_t ch = static_cast<char16_t>(d < 10 ? u'0' + d : u'A' + d - 10);
                            EXPECT_NO_THROW(typed.TypeCharacter(ch)) << where << " typed " << d;
                        }
                    }
}

// ---------------------------------------------------------------------------------------
// Any setting, however extreme: the model keeps finite values within kMaxMagnitude, a
// bounded text and a focus on a digit, and every operation on it comes to an end.

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDblMax = std::numeric_limits<double>::max();
// This is the smallest positive normal double, not the most negative one. It stands for values so
// close to zero that no allowed number of decimals can show them.
constexpr double kDblMin = std::numeric_limits<double>::min();

// The longest text a model can show: 50 integer places in base 2, a sign, a point,
// 18 decimals and a separator between every group of 4.
constexpr std::size_t kLongestText = 100;

// The first broken invariant of the model, or "" when it holds them all.
std::string BrokenInvariant(const PlusSpinModel& m) {
    const std::u16string& t = m.Text();
    // Finiteness is tested first because comparisons with NaN are false, so a NaN would pass the
    // magnitude test alone.
    if (!std::isfinite(m.Value()) || std::fabs(m.Value()) > kMaxMagnitude) return "value out of bounds";
    if (!std::isfinite(m.MinValue()) || std::fabs(m.MinValue()) > kMaxMagnitude) return "min out of bounds";
    if (!std::isfinite(m.MaxValue()) || std::fabs(m.MaxValue()) > kMaxMagnitude) return "max out of bounds";
    // Containment is checked only when the lower limit is really below the upper one. A test may
    // set just a negative upper limit while the lower stays 0, and no value can lie between those.
    if (m.HasLimits() && m.MinValue() < m.MaxValue() &&
        (m.Value() < m.MinValue() || m.Value() > m.MaxValue()))
        return "value outside the limits";
    if (!std::isfinite(m.Increment()) || m.Increment() <= 0 || m.Increment() > kMaxMagnitude)
        return "increment out of bounds";
    if (m.Decimals() < 0 || m.Decimals() > kMaxDecimals) return "decimals out of range";
    // The highest focus is the leading place of the largest magnitude, 15 in base 10 and 49 in
    // base 2; the lowest is the last decimal place.
    if (m.IncExponent() < -m.Decimals() || m.IncExponent() > LeadingExponent(m.Base(), kMaxMagnitude))
        return "focused place out of range";
    if (t.empty() || t.size() > kLongestText) return "text length " + std::to_string(t.size());
    // The index has to be proved in range here, because the next step reads the text at that
    // position.
    if (m.FocusIndex() < 1 || m.FocusIndex() > static_cast<int>(t.size())) return "focus off the text";
    const char16_t focused = t[static_cast<std::size_t>(m.FocusIndex() - 1)];
    if (focused != kPlaceholder && DigitValue(focused) < 0) return "focus not on a digit";
    if (m.AutoSizeText().size() > kLongestText) return "auto-size text too long";
    return "";
}

}  // namespace

// The exponents INT_MAX and INT_MIN would take about two billion multiplications if the loop did
// not end early. INT_MIN also has no positive counterpart in an int, so simply negating it would
// overflow.
TEST(SpinFunctions, PowerOfStopsOnceTheResultIsInfiniteOrZero) {
    EXPECT_EQ(PowerOf(10, 3), 1000.0);
    EXPECT_EQ(PowerOf(2, -2), 0.25);
    EXPECT_EQ(PowerOf(10, INT_MAX), kInf);
    EXPECT_EQ(PowerOf(2, INT_MIN), 0.0);
}

// Infinite and huge values are shown as the largest magnitude, 1e15 with their sign, and NaN as 0.
// Decimals are brought into 0 to 18, so 20 gives 18 zeros and -3 gives no point at all.
TEST(SpinFunctions, FormatNumberOfAnyValueAndDecimals) {
    struct Case { double value; int decimals; int base; const char* expected; };
    const std::vector<Case> cases = {
        {kInf, 4, 10, "1000000000000000.0000"},
        {-kInf, 5, 10, "-1000000000000000.00000"},
        {kNaN, 6, 10, "0.000000"},
        {-kNaN, 0, 10, "0"},
        {kDblMax, 2, 10, "1000000000000000.00"},
        {-kDblMax, 0, 10, "-1000000000000000"},
        {kDblMin, 3, 10, "0.000"},
        {kInf, 4, 16, "38D7EA4C68000.0000"},
        {kNaN, 4, 2, "0.0000"},
        {kInf, 20, 10, "1000000000000000.000000000000000000"},  // 18 places at most
        {kInf, -3, 10, "1000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(FormatNumber(c.value, c.decimals, c.base, 0)), c.expected)
            << c.value << " decimals " << c.decimals << " base " << c.base;

    for (double value : {kInf, -kInf, kNaN, kDblMax, -kDblMax, kDblMin, -kDblMin})
        for (int decimals = -2; decimals <= 22; ++decimals)
            for (int base = kMinBase; base <= kMaxBase; ++base) {
                // The separator is switched on here to get the longest text, with base 2 as the
                // hardest case. The separators are then removed, since the parser refuses them.
                const std::u16string text = FormatNumber(value, decimals, base, u',');
                EXPECT_LE(text.size(), kLongestText) << value << " d" << decimals << " b" << base;
                std::u16string clean;
                for (char16_t ch : text)
                    if (ch != u',') clean.push_back(ch);
                EXPECT_NO_THROW(ParseDigits(clean, base)) << value << " d" << decimals << " b" << base;
            }
}

TEST(SpinModel, NonFiniteSettingsKeepThePreviousOneAndLargeOnesAreBounded) {
    struct Case {
        const char* setting;
        double written;
        double expected;  // NaN: the previous setting
    };
    const std::vector<Case> cases = {
        {"max", kInf, kNaN},           {"max", -kInf, kNaN},          {"max", kNaN, kNaN},
        {"max", kDblMax, kMaxMagnitude}, {"max", -kDblMax, -kMaxMagnitude}, {"max", kDblMin, kDblMin},
        {"min", kInf, kNaN},           {"min", -kInf, kNaN},          {"min", kNaN, kNaN},
        {"min", -kDblMax, -kMaxMagnitude}, {"min", kDblMax, kMaxMagnitude}, {"min", -kDblMin, -kDblMin},
        {"value", kInf, kNaN},         {"value", -kInf, kNaN},        {"value", kNaN, kNaN},
        {"value", kDblMax, kMaxMagnitude}, {"value", -kDblMax, -kMaxMagnitude}, {"value", kDblMin, kDblMin},
        {"value", 1e15, 1e15},         {"value", 1.5e15, kMaxMagnitude},
        {"increment", kInf, kNaN},     {"increment", -kInf, kNaN},    {"increment", kNaN, kNaN},
        {"increment", kDblMax, kMaxMagnitude}, {"increment", -kDblMax, kMaxMagnitude},
        {"increment", 1e15, 1e15},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        const std::string setting = c.setting;
        // Previous settings: no limits, value 42, step 1.
        m.SetValue(42);
        // Value and step are given known settings so that a refused write can be told from one
        // that fell back to a default.
        m.SetIncrement(1);
        // The getter is chosen by name and called before and after the write, so one loop covers
        // all four settings.
        const auto read = [&] {
            return setting == "max" ? m.MaxValue()
                   : setting == "min" ? m.MinValue()
                   : setting == "value" ? m.Value()
                                        : m.Increment();
        };
        const double previous = read();
        if (setting == "max") m.SetMaxValue(c.written);
        else if (setting == "min") m.SetMinValue(c.written);
        else if (setting == "value") m.WriteValue(c.written);
        else m.SetIncrement(c.written);
        // NaN is unequal even to itself, so the marker has to be recognised with isnan. For
        // example, an infinite maximum is expected to leave the 0 that was read before.
        const double expected = std::isnan(c.expected) ? previous : c.expected;
        EXPECT_EQ(read(), expected) << setting << " <- " << c.written;
        EXPECT_EQ(BrokenInvariant(m), "") << setting << " <- " << c.written;
    }

    // Within limits, an infinite value is refused too, not taken as the limit.
    PlusSpinModel limited;
    // A clamp alone would turn infinity into 100 and negative infinity into 1; the value has to
    // remain 42, which shows that the test for finiteness comes before the clamp.
    Apply(limited, {1, 100, 0, 10, 0, 1, 42});
    limited.WriteValue(kInf);
    limited.WriteValue(-kInf);
    EXPECT_EQ(limited.Value(), 42);

    // The largest step stands on the highest place there is.
    PlusSpinModel widest;
    widest.SetIncrement(kDblMax);
    EXPECT_EQ(widest.IncExponent(), 15);
    EXPECT_EQ(widest.SavedIncrement(), kMaxMagnitude);
    widest.SetIncrement(-kDblMax);
    // The saved step keeps its sign after bounding, while the effective step is its magnitude.
    EXPECT_EQ(widest.SavedIncrement(), -kMaxMagnitude);
    widest.SetDigitExponent(INT_MAX);
    EXPECT_EQ(widest.IncExponent(), 15);
    widest.SetBase(2);
    widest.SetDigitExponent(INT_MAX);
    // 2 to the 49th is about 5.6e14 and still below 1e15, while the 50th power is about 1.13e15
    // and above it, so 49 is the highest place in base 2.
    EXPECT_EQ(widest.IncExponent(), 49);
    widest.SetDigitExponent(INT_MIN);
    EXPECT_EQ(widest.IncExponent(), -widest.Decimals());
}

TEST(SpinModel, DecimalsAndLeadingDigitsAreTakenWithinTheirRange) {
    struct Case { int written; int expected; };
    const std::vector<Case> cases = {
        {INT_MIN, 0}, {-5, 0}, {-1, 0}, {0, 0}, {3, 3}, {18, 18}, {19, 18}, {20, 18}, {INT_MAX, 18},
    };
    for (const auto& c : cases) {
        PlusSpinModel m;
        // The largest value gives the longest integer part, so adding the decimals puts the text
        // length under the most strain in the invariant check.
        m.SetValue(kDblMax);
        m.SetDecimals(c.written);
        EXPECT_EQ(m.Decimals(), c.expected) << c.written;
        m.SetLeadingDigits(c.written);
        EXPECT_EQ(m.LeadingDigits(), c.expected) << c.written;
        EXPECT_EQ(BrokenInvariant(m), "") << c.written;
    }
}

// Every extreme set as limit, value and step, with every number of decimals and in
// several bases: stepping, moving the focus, typing each digit and clearing the places
// to the right all come to an end and keep the model's invariants.
TEST(SpinModel, OperationsOnExtremeModelsEndAndKeepTheInvariants) {
    const std::vector<double> extremes = {kInf, -kInf, kNaN, kDblMax, -kDblMax, kDblMin, -kDblMin,
                                          0, kMaxMagnitude, -kMaxMagnitude};
    // The list holds decimals far outside the range as well as 0 to 20, so both the bounding and
    // each accepted number are covered. With ten extremes, four bases and three setups this makes
    // 2880 models.
    std::vector<int> decimalsList = {INT_MIN, -1, INT_MAX};
    for (int d = 0; d <= 20; ++d) decimalsList.push_back(d);
    const std::vector<int> bases = {2, 10, 16, 20};
    enum class Setup { SymmetricLimits, NoLimits, UpperLimitOnly };
    int failures = 0;
    for (double e : extremes)
        for (int decimals : decimalsList)
            for (int base : bases)
                for (Setup setup : {Setup::SymmetricLimits, Setup::NoLimits, Setup::UpperLimitOnly}) {
                    // One broken rule would probably fail for many combinations, so the test stops
                    // after the sixth failure instead of flooding the log.
                    if (failures > 5) return;  // enough to go on
                    // The message is built by a function so that its text is put together only on
                    // failure, not after each of the many steps.
                    const auto where = [&](const char* step) {
                        return ::testing::Message() << "extreme " << e << " d" << decimals << " b" << base
                                                    << " setup " << static_cast<int>(setup) << " after " << step;
                    };
                    PlusSpinModel m;
                    m.SetDecimals(decimals);
                    m.SetBase(base);
                    m.SetThousandSeparator(u',');
                    if (setup == Setup::SymmetricLimits) {
                        // The absolute value keeps the limits symmetric when the extreme is
                        // negative. A non-finite extreme is refused by each setter, and the
                        // earlier settings then stay.
                        m.SetMaxValue(std::fabs(e));
                        m.SetMinValue(-std::fabs(e));
                        m.SetIncrement(e);
                        m.SetValue(e);
                    } else if (setup == Setup::NoLimits) {
                        m.SetIncrement(e);
                        m.WriteValue(e);
                    } else {
                        m.SetMaxValue(e);
                        // The opposite sign sends step and value against the limit: with an upper
                        // limit of -1e15 the value written is positive, so the limits end up
                        // reversed and the model still has to stay usable.
                        m.SetIncrement(-e);
                        m.SetValue(-e);
                    }
                    const auto check = [&](const char* step) {
                        const std::string broken = BrokenInvariant(m);
                        if (broken.empty()) return;
                        ++failures;
                        ADD_FAILURE() << where(step) << ": " << broken << " (text " << Narrow(m.Text()) << ")";
                    };
                    check("setup");
                    for (int i = 0; i < 3; ++i) {
                        m.SpinUp();
                        check("step up");
                    }
                    // Twice as many steps down as up pass the starting point again and go on below
                    // it, so both directions are tried around the extreme.
                    for (int i = 0; i < 6; ++i) {
                        m.SpinDown();
                        check("step down");
                    }
                    m.SetDigitExponent(INT_MAX);
                    check("focus to the top");
                    // Each key moves the focus one place right, so the digits of the base land on
                    // successive places from the top, and not all on the same one.
                    for (int d = 0; d < base; ++d) {
                        const char16_t ch = static_cast<char16_t>(d < 10 ? u'0' + d : u'A' + d - 10);
                        try {
                            m.TypeCharacter(ch);
                        } catch (const ParseError&) {
                            ++failures;
                            ADD_FAILURE() << where("typing") << ": the text does not read back";
                        }
                        check("typing");
                    }
                    // Typing has moved the focus down, so it is set to the top again to step by
                    // the largest power at the bound.
                    m.SetDigitExponent(INT_MAX);
                    m.SpinUp();
                    check("step up from the top");
                    m.RightZero();
                    check("right zero");
                    m.SetDigitExponent(INT_MIN);
                    // The focus is already on the last place, so this move must leave it there.
                    m.FocusRight();
                    m.SpinDown();
                    check("step down at the last place");
                    // At 8 px per character the longest text is 800 px wide, so the pointer is far
                    // to its right. The place returned is fed back as the focus, which has to be
                    // one the model accepts.
                    const int exponent = m.ExponentAt(1000000, 0, [](std::u16string_view s) {
                        return static_cast<int>(s.size()) * 8;
                    });
                    m.SetDigitExponent(exponent);
                    check("pointer");
                }
}
