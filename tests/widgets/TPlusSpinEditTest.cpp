// TPlusSpinEdit under the offscreen platform: keys, mouse, auto-repeat, enabled
// state, layout and painting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <vector>

#include "widgets/MainFormSpinEdits.h"
#include "widgets/PanelFont.h"
#include "decide/PlusSpinGeometry.h"
#include "widgets/TPlusSpinEdit.h"

namespace {

const QColor kBlue(0, 0, 255);
const QColor kGray(128, 128, 128);

// A held button repeats first after 500 ms, then every 150 ms. A test that shows that
// nothing more happens waits just past the delay of the step that would come next.
constexpr int kFirstRepeatMs = 500;
constexpr int kRepeatMs = 150;
// Added to a repeat delay to wait just beyond it, as in 150 + 50 = 200 ms after a release.
constexpr int kPastMs = 50;

// Holds one window and a record of what its controls report. A test makes a control with Make() or
// MakeFree(), sets it up, calls Show() and then sends input. Tests that loop over cases replace
// the window first, which deletes the controls of the previous case but keeps the recorded lists,
// so they clear changes where they count them.
class SpinEditWidget : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(320, 120);
    }

    // The control is a child of the current window, which deletes it. The pointer is dead once
    // window is replaced.
    TPlusSpinEdit* Make(const SpinEditSettings& settings) {
        TPlusSpinEdit* e = CreateSpinEdit(settings, window.get());
        Track(e);
        return e;
    }

    // A control without limits, three decimals' worth of room and a border.
    TPlusSpinEdit* MakeFree(double value, int decimals) {
        // AutoSize goes off before the resize, because with it on the height follows the font and
        // 25 would not hold.
        auto* e = new TPlusSpinEdit(window.get());
        e->SetAutoSize(false);
        e->setFont(tarvix::MainFormSpinFont());
        e->SetDecimals(decimals);
        e->SetIncrement(decimals > 0 ? 0.01 : 1);
        e->resize(150, 25);
        e->SetValue(value);
        Track(e);
        return e;
    }

    // Puts the control at (10, 10) and records its signals. Tests with two controls move the
    // second one down to y = 60, and both then write to the same lists. The control is also the
    // context of the connections, so they end with it.
    void Track(TPlusSpinEdit* e) {
        e->move(10, 10);
        QObject::connect(e, &TPlusSpinEdit::OnChange, e, [this](TPlusSpinEdit*) {
            changes.push_back(clock.elapsed());
            events.push_back("change");
        });
        QObject::connect(e, &TPlusSpinEdit::OnSetIncrement, e,
                         [this](TPlusSpinEdit*) { events.push_back("increment"); });
        e->SetErrorHandler([this](TPlusSpinEdit*, const QString& message) { errors.push_back(message); });
    }

    // Shows the window, makes it active and gives the control the focus.
    void Show(TPlusSpinEdit* e) {
        // The keyboard tests depend on real focus, so each stage is waited for. A failed ASSERT
        // leaves only this method and not the calling test. The clock starts last, so that
        // recorded times count from the moment the control has the focus.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        e->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([e] { return e->hasFocus(); }, 2000));
        clock.start();
    }

    // Each click is a press and a release, so a spin begun by one key is over before the next key
    // arrives.
    void Keys(TPlusSpinEdit* e, const std::vector<Qt::Key>& keys) {
        for (Qt::Key k : keys) QTest::keyClick(e, k);
    }

    // Middle of the character at 0-based position i of the drawn text, in widget coordinates.
    static QPoint CharCentre(const TPlusSpinEdit* e, int i) {
        // Placeholders are measured as zeros because the control reserves a zero's width for them.
        // For "_123.45" and i = 0 the result is the middle of that leading zero.
        const QFontMetrics fm(e->font());
        QString t = e->Text();
        t.replace(QLatin1Char('_'), QLatin1Char('0'));
        const int x = e->ClientRect().left() + e->CapXStart() + fm.horizontalAdvance(t.left(i)) +
                      fm.horizontalAdvance(t.mid(i, 1)) / 2;
        return {x, e->height() / 2};
    }

    // Takes x and y inside the border, the same coordinates as FocusRect() and CapXStart(). It
    // renders the control anew on each call, so it shows the current state.
    static QColor ClientPixel(TPlusSpinEdit* e, int x, int y) {
        const QImage image = e->grab().toImage();
        const QPoint origin = e->ClientRect().topLeft();
        return image.pixelColor(origin.x() + x, origin.y() + y);
    }

    // Picks a point in the middle column that is expected to lie inside the arrow, where g is
    // ArrowSize(). With g = 9 that is (4, 3) for the up arrow and (4, 2) for the down arrow.
    static QColor GlyphPixel(const TSpinButton* b, bool up, int g) {
        return b->Glyph().toImage().pixelColor(g / 2, up ? g / 2 - 1 : 2);
    }

    std::unique_ptr<QWidget> window;
    QElapsedTimer clock;
    std::vector<qint64> changes;  // ms since Show() of each change event
    // Both signals go into one list, so a test can check their order as well as their number.
    std::vector<std::string> events;
    std::vector<QString> errors;
};

TEST_F(SpinEditWidget, MainFormSettings) {
    // The leading digits are those of the upper limit: 100 has three and 1000000 has seven.
    struct Case { SpinEditSettings settings; double max; int leading; QSize size; };
    const std::vector<Case> cases = {
        {kRepRateAdjSettings, 100, 3, {95, 25}},
        {kBurstCountAdjSettings, 1000000, 7, {94, 25}},
    };
    for (const auto& c : cases) {
        TPlusSpinEdit* e = Make(c.settings);
        EXPECT_EQ(e->objectName(), QString::fromLatin1(c.settings.name));
        EXPECT_FALSE(e->AutoSize());
        EXPECT_EQ(e->BorderStyle(), TBorderStyle::bsNone);
        EXPECT_EQ(e->Decimals(), 0);
        EXPECT_EQ(e->LeadingDigits(), c.leading);
        EXPECT_EQ(e->Increment(), 1);
        EXPECT_EQ(e->MinValue(), 1);
        EXPECT_EQ(e->MaxValue(), c.max);
        EXPECT_EQ(e->Value(), 1);
        EXPECT_EQ(e->Text(), QStringLiteral("1"));
        EXPECT_EQ(e->size(), c.size);
        EXPECT_EQ(QFontInfo(e->font()).pixelSize(), 15);
        EXPECT_EQ(e->FontColor(), QColor(Qt::black));
        // Masked, because the policy may also hold the click or wheel flags.
        EXPECT_EQ(e->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        EXPECT_TRUE(e->TrackSpin());
    }
}

TEST_F(SpinEditWidget, ArrowKeysStepAndMoveTheFocusWithinBounds) {
    using K = Qt::Key;
    struct Case {
        const char* name;
        SpinEditSettings settings;
        double value;
        double max;
        std::vector<Qt::Key> keys;
        double expected;
        int exponent;
        int changeCount;
    };
    // The exponent is the focused power of ten, and Up adds that power. Two Lefts from 1 reach the
    // hundreds, where 1 + 100 = 101 is clamped to 100 and still counts as one change. A limit of
    // 50 has two digits, so three Lefts stop at the tens and Up gives 11. A step that leaves the
    // value at its limit gives no change.
    const std::vector<Case> cases = {
        {"up steps the units", kRepRateAdjSettings, 1, 100, {K::Key_Up}, 2, 0, 1},
        {"down at the lower limit", kRepRateAdjSettings, 1, 100, {K::Key_Down}, 1, 0, 0},
        {"up at the upper limit", kRepRateAdjSettings, 100, 100, {K::Key_Up}, 100, 0, 0},
        {"left, then up by ten", kRepRateAdjSettings, 1, 100, {K::Key_Left, K::Key_Up}, 11, 1, 1},
        {"left stops at the hundreds", kRepRateAdjSettings, 1, 100, std::vector<Qt::Key>(5, K::Key_Left), 1, 2, 0},
        {"up on the hundreds clamps", kRepRateAdjSettings, 1, 100, {K::Key_Left, K::Key_Left, K::Key_Up}, 100, 2, 1},
        {"right stops at the units", kRepRateAdjSettings, 50, 100, {K::Key_Right, K::Key_Right, K::Key_Down}, 49, 0, 1},
        {"max 50: tens at most", kRepRateAdjSettings, 1, 50, {K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Up}, 11, 1, 1},
        {"burst: millions at most", kBurstCountAdjSettings, 1, 1000000,
         {K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left,
          K::Key_Left, K::Key_Up},
         1000000, 6, 1},
        {"burst: left, left, right", kBurstCountAdjSettings, 1, 1000000,
         {K::Key_Left, K::Key_Left, K::Key_Right, K::Key_Up, K::Key_Up}, 21, 1, 2},
    };
    for (const auto& c : cases) {
        window = std::make_unique<QWidget>();
        window->resize(320, 120);
        TPlusSpinEdit* e = Make(c.settings);
        // The limit is set before the value, so that the value is taken under the limit of its own
        // case.
        e->SetMaxValue(c.max);
        e->SetValue(c.value);
        Show(e);
        // Drops whatever the setup recorded, leaving only the changes made by the keys.
        changes.clear();
        Keys(e, c.keys);
        EXPECT_EQ(e->Value(), c.expected) << c.name;
        EXPECT_EQ(e->IncExponent(), c.exponent) << c.name;
        EXPECT_EQ(static_cast<int>(changes.size()), c.changeCount) << c.name;
        EXPECT_FALSE(e->Spinning()) << c.name;
    }
}

// The press and three repeats make four steps, 10 to 14. With TrackSpin on each step is reported
// at once; with it off the count stays at 0 until the real release reports a single change.
TEST_F(SpinEditWidget, HeldKeyStepsOnEveryRepeatAndTrackSpinOffNotifiesOnceAtRelease) {
    for (bool track : {true, false}) {
        window = std::make_unique<QWidget>();
        TPlusSpinEdit* e = Make(kRepRateAdjSettings);
        e->SetTrackSpin(track);
        e->SetValue(10);
        Show(e);
        changes.clear();
        // The events are built by hand to control the auto-repeat flag and to leave the key held
        // between the checks.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(e, &press);
        EXPECT_TRUE(e->Spinning());
        EXPECT_FALSE(e->CaretShown());
        for (int i = 0; i < 3; ++i) {  // the keyboard's own repeat
            // A repeating key can deliver a release before each new press. The flag marks it as
            // not real, and the spin must go on through it.
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(e, &up);
            QApplication::sendEvent(e, &down);
        }
        EXPECT_TRUE(e->Spinning());
        EXPECT_EQ(e->Value(), 14);
        EXPECT_EQ(changes.size(), track ? 4u : 0u);
        // Without the auto-repeat flag this is the real release, which ends the spin and brings
        // the caret back.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(e, &release);
        EXPECT_FALSE(e->Spinning());
        EXPECT_TRUE(e->CaretShown());
        EXPECT_EQ(changes.size(), track ? 4u : 1u);
    }
}

// The key is never released here. Moving the focus away has to end the spin and deliver the change
// that was held back, or the new value of 2 would go unreported.
TEST_F(SpinEditWidget, LosingTheFocusEndsAKeySpin) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    auto* other = Make(kBurstCountAdjSettings);
    other->move(10, 60);
    e->SetTrackSpin(false);
    Show(e);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(e, &press);
    ASSERT_TRUE(e->Spinning());
    EXPECT_TRUE(changes.empty());
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([other] { return other->hasFocus(); }, 2000));
    EXPECT_FALSE(e->Spinning());
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(e->Value(), 2);
}

// Follows a hold from the press to the release. The repeat timer starts at 500 ms and goes over to
// 150 ms once the first repeat has come.
TEST_F(SpinEditWidget, HeldUpButtonStepsAtOnceAfter500msAndEvery150ms) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    Show(e);
    QTest::mousePress(e->UpButton(), Qt::LeftButton);
    ASSERT_EQ(changes.size(), 1u);  // the first step comes with the press
    EXPECT_EQ(e->Value(), 2);
    EXPECT_TRUE(e->Spinning());
    EXPECT_FALSE(e->CaretShown());
    EXPECT_TRUE(e->RepeatTimerActive());
    EXPECT_EQ(e->RepeatInterval(), 500);

    // Six changes are the press, the step after 500 ms and four more at 150 ms, about 1100 ms in
    // all. The long timeout only matters on a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([this] { return changes.size() >= 6; }, 15000));
    EXPECT_EQ(e->RepeatInterval(), 150);
    QTest::mouseRelease(e->UpButton(), Qt::LeftButton);
    // Counted after the release, because more than six steps may have come by then. The value
    // started at 1 and rose by one per change, so it must be 1 + n.
    const std::size_t n = changes.size();
    ASSERT_GE(n, 6u);
    EXPECT_EQ(e->Value(), 1.0 + static_cast<double>(n));
    // Lower bounds only: the timer may be late on a busy machine, never early.
    EXPECT_GE(changes[1] - changes[0], 490);
    for (std::size_t i = 2; i < n; ++i) EXPECT_GE(changes[i] - changes[i - 1], 145) << "step " << i;

    EXPECT_FALSE(e->RepeatTimerActive());
    EXPECT_FALSE(e->Spinning());
    EXPECT_TRUE(e->CaretShown());
    QTest::qWait(kRepeatMs + kPastMs);  // the next step would have come by now
    EXPECT_EQ(changes.size(), n);  // nothing after the release
}

// From 97 the steps are 98, 99 and 100, and from 4 they are 3, 2 and 1, so both cases give three
// changes. At the limit the timer keeps running while the button is down, but its ticks change
// nothing and report nothing.
TEST_F(SpinEditWidget, HeldButtonStopsChangingAtTheLimit) {
    struct Case { bool up; double value; double limitValue; };
    for (const Case& c : {Case{true, 97, 100}, Case{false, 4, 1}}) {
        window = std::make_unique<QWidget>();
        TPlusSpinEdit* e = Make(kRepRateAdjSettings);
        e->SetValue(c.value);
        Show(e);
        changes.clear();
        TSpinButton* b = c.up ? e->UpButton() : e->DownButton();
        QTest::mousePress(b, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return e->Value() == c.limitValue; }, 15000));
        QTest::qWait(2 * kRepeatMs + kPastMs);  // two more ticks at the limit
        EXPECT_TRUE(e->RepeatTimerActive());
        QTest::mouseRelease(b, Qt::LeftButton);
        EXPECT_EQ(changes.size(), 3u);
        EXPECT_EQ(e->Value(), c.limitValue);
    }
}

// The same hold as with tracking, but the value moves silently. The wait therefore polls Value(),
// since no change event comes before the release.
TEST_F(SpinEditWidget, TrackSpinOffGivesOneChangeAtRelease) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    e->SetTrackSpin(false);
    Show(e);
    QTest::mousePress(e->UpButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([e] { return e->Value() >= 4; }, 15000));
    EXPECT_TRUE(changes.empty());
    QTest::mouseRelease(e->UpButton(), Qt::LeftButton);
    EXPECT_EQ(changes.size(), 1u);
    // Remembered to show that the value also stands still after the release, not just the change
    // count.
    const double released = e->Value();
    QTest::qWait(kRepeatMs + kPastMs);  // past the step that would have come next
    EXPECT_EQ(e->Value(), released);
    EXPECT_EQ(changes.size(), 1u);
}

// SetEnabled(false) leaves the QWidget itself enabled, so Qt still delivers the input and the
// control has to turn it away on its own. Each kind of input is tried, then the value, text,
// exponent and signals must all be as before.
TEST_F(SpinEditWidget, DisabledControlIgnoresKeysClicksAndButtons) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    e->SetValue(57);
    Show(e);
    e->SetEnabled(false);
    EXPECT_TRUE(e->isEnabled());  // the window itself stays enabled
    const QString text = e->Text();
    const int exponent = e->IncExponent();

    Keys(e, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_3});
    QTest::keyClick(e, Qt::Key_0, Qt::ControlModifier);
    // Character 0 is the 5 of 57. An accepted click would move the exponent from 0 to 1, and an
    // accepted double click would also zero the 7.
    QTest::mouseClick(e, Qt::LeftButton, {}, CharCentre(e, 0));
    QTest::mouseDClick(e, Qt::LeftButton, {}, CharCentre(e, 0));
    QTest::mousePress(e->UpButton(), Qt::LeftButton);
    EXPECT_FALSE(e->RepeatTimerActive());
    QTest::qWait(kFirstRepeatMs + kPastMs);  // held past the first repeat
    QTest::mouseRelease(e->UpButton(), Qt::LeftButton);

    EXPECT_EQ(e->Value(), 57);
    EXPECT_EQ(e->Text(), text);
    EXPECT_EQ(e->IncExponent(), exponent);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(events.empty());
}

// The press has already made its step and started the timer when the control is disabled. The
// pending repeat must not step, and the later release must still stop the timer and end the spin
// even though the control is disabled.
TEST_F(SpinEditWidget, DisablingWhileHeldStopsTheSteps) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    Show(e);
    QTest::mousePress(e->UpButton(), Qt::LeftButton);
    ASSERT_EQ(changes.size(), 1u);
    e->SetEnabled(false);
    QTest::qWait(kFirstRepeatMs + kPastMs);  // the first repeat comes and does nothing
    EXPECT_EQ(changes.size(), 1u);
    QTest::mouseRelease(e->UpButton(), Qt::LeftButton);
    EXPECT_FALSE(e->RepeatTimerActive());
    EXPECT_FALSE(e->Spinning());
}

TEST_F(SpinEditWidget, DisablingTurnsTextAndArrowsGrey) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    e->SetValue(57);
    Show(e);
    e->clearFocus();  // unfocused: the focused digit is underlined in the text colour
    const int g = e->ArrowSize();
    // Reads the lower left pixel of the focused digit's rectangle, where the underline runs when
    // the control lacks the focus.
    const auto underline = [e] {
        const auto r = e->FocusRect();
        return ClientPixel(e, r.left, r.bottom);
    };
    struct Step { bool enabled; QColor colour; };
    // The third step enables the control again, to show that the black comes back and the grey
    // does not stick.
    for (const Step& s : {Step{true, Qt::black}, Step{false, kGray}, Step{true, Qt::black}}) {
        e->SetEnabled(s.enabled);
        EXPECT_EQ(GlyphPixel(e->UpButton(), true, g), s.colour) << s.enabled;
        EXPECT_EQ(GlyphPixel(e->DownButton(), false, g), s.colour) << s.enabled;
        EXPECT_EQ(underline(), s.colour) << s.enabled;
    }
}

// In "123.45" characters 0 to 2 are the exponents 2 to 0, and characters 4 and 5 are -1 and -2.
// The decimal point, character 3, counts as the units.
TEST_F(SpinEditWidget, ClickOnADigitFocusesIt) {
    TPlusSpinEdit* e = MakeFree(123.45, 2);
    e->SetBorderStyle(TBorderStyle::bsSingle);  // mouse positions are taken inside the border
    Show(e);
    struct Case { int charIndex; int exponent; };
    // The point is clicked right after the hundredths, so its 0 has to come from that click and
    // cannot be left over.
    const std::vector<Case> cases = {{0, 2}, {1, 1}, {2, 0}, {4, -1}, {5, -2}, {3, 0}, {0, 2}};
    for (const auto& c : cases) {
        QTest::mouseClick(e, Qt::LeftButton, {}, CharCentre(e, c.charIndex));
        EXPECT_EQ(e->IncExponent(), c.exponent) << "char " << c.charIndex;
        EXPECT_EQ(e->Text(), QStringLiteral("123.45"));
    }
    // Left of the text: the place beyond the leading digit, shown as a placeholder.
    const QPoint left(e->ClientRect().left() + e->CapXStart() - 4, e->height() / 2);
    // The exponent becomes 3 and a placeholder appears in the text, but the number stays the same
    // and no change is reported.
    QTest::mouseClick(e, Qt::LeftButton, {}, left);
    EXPECT_EQ(e->IncExponent(), 3);
    EXPECT_EQ(e->Text(), QStringLiteral("_123.45"));
    EXPECT_EQ(e->Value(), 123.45);
    EXPECT_TRUE(changes.empty());
}

// The other control has the focus at first. One click has to do both things: take the focus and
// select the tens of 57.
TEST_F(SpinEditWidget, ClickTakesTheFocus) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    auto* other = Make(kBurstCountAdjSettings);
    other->move(10, 60);
    e->SetValue(57);
    Show(other);
    ASSERT_FALSE(e->hasFocus());
    QTest::mouseClick(e, Qt::LeftButton, {}, CharCentre(e, 0));
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->IncExponent(), 1);
}

// Digits below the focused power of ten become zero and the focused digit stays. With the tens
// focused 1234 becomes 1230. A double click first moves the focus to the digit under the mouse, so
// on the hundreds it gives 1200 with exponent 2, and one change.
TEST_F(SpinEditWidget, CtrlZeroAndDoubleClickZeroTheDigitsRightOfTheFocus) {
    TPlusSpinEdit* e = MakeFree(1234, 0);
    Show(e);
    QTest::keyClick(e, Qt::Key_0, Qt::ControlModifier);  // units focused: nothing to zero
    EXPECT_EQ(e->Value(), 1234);
    EXPECT_TRUE(changes.empty());

    QTest::keyClick(e, Qt::Key_Left);
    QTest::keyClick(e, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(e->Value(), 1230);
    EXPECT_EQ(changes.size(), 1u);

    QTest::mouseDClick(e, Qt::LeftButton, {}, CharCentre(e, 1));  // on the hundreds
    EXPECT_EQ(e->Value(), 1200);
    EXPECT_EQ(e->IncExponent(), 2);
    EXPECT_EQ(changes.size(), 2u);

    // Two decimals make room for the hundredths that the next double click zeroes. Character 4 of
    // "123.45" is the tenths digit, so 123.45 becomes 123.40.
    e->SetDecimals(2);
    e->SetValue(123.45);
    QTest::mouseDClick(e, Qt::LeftButton, {}, CharCentre(e, 4));  // on the tenths
    EXPECT_DOUBLE_EQ(e->Value(), 123.4);
    EXPECT_EQ(e->Text(), QStringLiteral("123.40"));
}

// A typed digit replaces the focused one, and the focus then moves one place right until it
// reaches the units.
TEST_F(SpinEditWidget, TypedDigitsWorkLikeACounter) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    e->SetValue(100);
    Show(e);
    QTest::keyClick(e, Qt::Key_Left);
    events.clear();
    // The focus was on the tens and still moves to the units, which is the single increment event.
    QTest::keyClicks(e, QStringLiteral("5"));  // 150 is clamped to 100: no change event
    EXPECT_EQ(e->Value(), 100);
    EXPECT_EQ(e->IncExponent(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"increment"});

    e->SetValue(1);
    Keys(e, {Qt::Key_Left, Qt::Key_Left});
    EXPECT_EQ(e->Text(), QStringLiteral("__1"));
    events.clear();
    // From "__1" with the hundreds focused, 0 leaves the value at 1 and only moves the focus. 5 on
    // the tens gives 51, with the increment event before the change. 0 on the units gives 50, and
    // as the focus cannot go further right there is only a change.
    QTest::keyClicks(e, QStringLiteral("050"));
    EXPECT_EQ(e->Value(), 50);
    EXPECT_EQ(e->Text(), QStringLiteral("50"));
    EXPECT_EQ(events, (std::vector<std::string>{"increment", "increment", "change", "change"}));
    EXPECT_TRUE(errors.empty());
}

// Placeholders stand between the sign and the digits. Typing 1 on the hundreds makes -5 into -105,
// and 2 on the tens makes it -125. Up adds to the signed value, so it goes to -124 and not to
// -126.
TEST_F(SpinEditWidget, EditsOfNegativeNumbersRaiseNoError) {
    TPlusSpinEdit* e = MakeFree(-5, 0);
    Show(e);
    Keys(e, {Qt::Key_Left, Qt::Key_Left});
    EXPECT_EQ(e->Text(), QStringLiteral("-__5"));
    QTest::keyClicks(e, QStringLiteral("12"));
    EXPECT_EQ(e->Value(), -125);
    QTest::keyClick(e, Qt::Key_Up);
    EXPECT_EQ(e->Value(), -124);
    EXPECT_TRUE(errors.empty());
}

// Works out the layout from the font metrics and the plusspin functions and compares it with what
// the control reports. The cases cover both borders, a number that fills its places and focus
// positions left of the number.
TEST_F(SpinEditWidget, LayoutFollowsTheGeometryRules) {
    struct Case { SpinEditSettings settings; TBorderStyle border; double value; int exponent; };
    const std::vector<Case> cases = {
        {kRepRateAdjSettings, TBorderStyle::bsNone, 57, 1},
        {kBurstCountAdjSettings, TBorderStyle::bsNone, 1000000, 6},
        {kBurstCountAdjSettings, TBorderStyle::bsSingle, 250, 4},
        {kRepRateAdjSettings, TBorderStyle::bsSingle, 5, 2},
    };
    for (const auto& c : cases) {
        window = std::make_unique<QWidget>();
        TPlusSpinEdit* e = Make(c.settings);
        e->SetBorderStyle(c.border);
        e->SetValue(c.value);
        Show(e);
        for (int i = 0; i < c.exponent; ++i) QTest::keyClick(e, Qt::Key_Left);
        ASSERT_EQ(e->IncExponent(), c.exponent);
        ASSERT_TRUE(e->DisplayFieldsInitialized());

        const QFontMetrics fm(e->font());
        const int dw = fm.horizontalAdvance(QStringLiteral("0"));
        const int dh = fm.height();
        EXPECT_EQ(e->DigitWidth(), dw);
        EXPECT_EQ(e->DigitHeight(), dh);

        const QRect client = e->ClientRect();
        // The single border takes two pixels on each side, and everything inside is laid out from
        // the client area. Button geometry is in widget coordinates, so b is added there.
        const int b = c.border == TBorderStyle::bsSingle ? 2 : 0;
        EXPECT_EQ(client, e->rect().adjusted(b, b, -b, -b));
        const int bw = plusspin::ButtonWidth(dw);
        const int cw = client.width();
        const int ch = client.height();
        EXPECT_EQ(e->UpButton()->geometry(), QRect(b + cw - bw, b, bw, ch / 2));
        // The lower button takes the odd row: a client height of 25 splits into 12 and 13.
        EXPECT_EQ(e->DownButton()->geometry(), QRect(b + cw - bw, b + ch / 2, bw, ch - ch / 2));
        EXPECT_EQ(e->ArrowSize(), plusspin::ArrowSize(bw));
        const auto glyph = plusspin::ArrowGlyphSize(e->ArrowSize());
        EXPECT_EQ(e->UpButton()->Glyph().size(), QSize(glyph.x, glyph.y));

        // The text ends half a digit's width before the buttons.
        EXPECT_EQ(e->CapXStop(), cw - bw - dw / 2);
        EXPECT_EQ(e->CapYStart(), (ch - dh) / 2);
        QString t = e->Text();
        t.replace(QLatin1Char('_'), QLatin1Char('0'));
        EXPECT_EQ(e->CapXStart(), e->CapXStop() - fm.horizontalAdvance(t));
        // FocusIndex() counts from 1, so t.left(idx) includes the focused digit. The rectangle's
        // edges are inclusive, hence the -1 and +1. For 57 with the tens focused idx is 1, and the
        // rectangle covers just the 5, starting at CapXStart().
        const int idx = e->FocusIndex();
        const auto r = e->FocusRect();
        EXPECT_EQ(r.right, e->CapXStart() + fm.horizontalAdvance(t.left(idx)) - 1);
        EXPECT_EQ(r.left, r.right - fm.horizontalAdvance(t.mid(idx - 1, 1)) + 1);
        EXPECT_EQ(r.top, e->CapYStart());
        EXPECT_EQ(r.bottom, e->CapYStart() + dh - 1);
    }
}

// With limits the width is that of the widest number plus the height of the control. Font, limit
// and decimals each take effect at once while AutoSize is on.
TEST_F(SpinEditWidget, AutomaticSizing) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    Show(e);
    const QFontMetrics fm(e->font());
    const int h = plusspin::AutoHeight(fm.height());
    e->SetAutoSize(true);
    EXPECT_EQ(e->height(), h);
    EXPECT_EQ(e->height() % 2, 1);
    EXPECT_EQ(e->width(), fm.horizontalAdvance(QStringLiteral("100")) + h);
    EXPECT_EQ(e->pos(), QPoint(10, 10));

    e->SetMaxValue(1000000);  // a wider limit widens the control
    EXPECT_EQ(e->width(), fm.horizontalAdvance(QStringLiteral("1000000")) + h);
    e->SetDecimals(2);
    EXPECT_EQ(e->width(), fm.horizontalAdvance(QStringLiteral("1000000.00")) + h);

    // Without limits only the height follows the font.
    TPlusSpinEdit* free = MakeFree(5, 0);
    // A width of 77 matches neither the font nor a number, so finding it unchanged shows that
    // AutoSize left it alone.
    free->resize(77, 40);
    free->SetAutoSize(true);
    EXPECT_EQ(free->width(), 77);
    EXPECT_EQ(free->height(), h);
    QFont big = free->font();
    big.setPixelSize(30);
    free->setFont(big);
    EXPECT_EQ(free->width(), 77);
    EXPECT_EQ(free->height(), plusspin::AutoHeight(QFontMetrics(big).height()));
    EXPECT_EQ(free->height() % 2, 1);
}

TEST_F(SpinEditWidget, FontChangeRemeasures) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    e->SetValue(57);
    Show(e);
    // This is one less than the width, as the edges are inclusive. The later comparison uses the
    // same difference, so both sides match.
    const int before = e->FocusRect().right - e->FocusRect().left;
    QFont big = e->font();
    big.setPixelSize(22);
    e->setFont(big);
    const QFontMetrics fm(big);
    EXPECT_EQ(e->DigitWidth(), fm.horizontalAdvance(QStringLiteral("0")));
    EXPECT_EQ(e->DigitHeight(), fm.height());
    // The units are focused, so the rectangle has to fit the 7 in the new font.
    EXPECT_EQ(e->FocusRect().right - e->FocusRect().left + 1, fm.horizontalAdvance(QStringLiteral("7")));
    EXPECT_GT(e->FocusRect().right - e->FocusRect().left, before);
    EXPECT_EQ(e->size(), QSize(95, 25));  // AutoSize is off
}

// Placeholders are in Text() as underscores but are painted as zeros. The test reads the picture
// twice, with the focus and without it.
TEST_F(SpinEditWidget, PaintsRightAlignedDigitsAndTheFocusedDigit) {
    TPlusSpinEdit* e = Make(kRepRateAdjSettings);
    e->SetValue(5);
    Show(e);
    Keys(e, {Qt::Key_Left, Qt::Key_Left});  // "005", the first zero focused
    ASSERT_EQ(e->Text(), QStringLiteral("__5"));
    const auto r = e->FocusRect();
    EXPECT_EQ(r.left, e->CapXStart());

    QImage image = e->grab().toImage();
    const QPoint o = e->ClientRect().topLeft();
    // Both upper corners are read, so the blue has to span the full width of the digit.
    EXPECT_EQ(image.pixelColor(o.x() + r.left, o.y() + r.top), kBlue);
    EXPECT_EQ(image.pixelColor(o.x() + r.right, o.y() + r.top), kBlue);
    // Nothing is drawn between the end of the text and the buttons.
    const int upLeft = e->UpButton()->geometry().left() - o.x();
    for (int x = e->CapXStop(); x < upLeft; ++x)
        for (int y = 0; y < e->ClientRect().height(); ++y)
            ASSERT_EQ(image.pixelColor(o.x() + x, o.y() + y), e->Color()) << x << "," << y;
    // The caret sits under the focused digit while the control has the focus.
    EXPECT_TRUE(e->CaretShown());
    // The caret starts one row below the focus rectangle. The underline of the unfocused state is
    // the last row inside it, which is why the check after clearFocus() reads r.bottom without the
    // + 1.
    EXPECT_NE(image.pixelColor(o.x() + r.left, o.y() + r.bottom + 1), e->Color());

    e->clearFocus();
    image = e->grab().toImage();
    EXPECT_NE(image.pixelColor(o.x() + r.left, o.y() + r.top), kBlue);
    EXPECT_EQ(image.pixelColor(o.x() + r.left, o.y() + r.bottom), QColor(Qt::black));  // underline
    EXPECT_FALSE(e->CaretShown());
}

}  // namespace
