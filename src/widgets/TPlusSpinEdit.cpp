/*
 * Draws and drives a numeric edit in which one digit has the focus and arrow keys or buttons step
 * the value. Value, text and focused digit belong to fModel: key, mouse and timer handlers turn
 * events into model calls, and the model answers through three callbacks that emit signals or
 * refresh the focus pixels. LayoutButtons turns size, border and font metrics into cached
 * positions, which paintEvent then uses, so a change to any of these needs a new layout before the
 * next paint. A spin is bracketed by BeginSpin and EndSpin, whether a key or a button started it.
 */
#include "widgets/TPlusSpinEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <qdrawutil.h>

namespace {

const QColor kGray(128, 128, 128);

// The designed colour where the background is light; on a dark one, the palette's.
QColor OnLight(const QColor& designed, const QColor& background, const QColor& fallback) {
    // lightnessF runs from 0 to 1: a white background (1.0) gets the designed colour, a dark grey
    // of 0.2 the fallback.
    return background.lightnessF() >= 0.5 ? designed : fallback;
}

// A string_view need not end in a null character, so the length goes along; without it fromUtf16
// would search for a terminator.
QString ToQString(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// An arrow glyph: the triangle on white, which the button shows as transparent. The
// outline takes the fill colour, so that a disabled arrow reads as grey as a whole.
QPixmap ArrowGlyph(int g, const std::array<plusspin::PixelPoint, 3>& triangle, const QColor& colour) {
    const plusspin::PixelPoint size = plusspin::ArrowGlyphSize(g);
    QPixmap pm(size.x, size.y);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(colour);
    p.setBrush(colour);
    QPolygon poly;
    for (const auto& pt : triangle) poly << QPoint(pt.x, pt.y);
    p.drawPolygon(poly);
    return pm;
}

// What assistive technology reads of a spin edit: a spin box with its value as text and
// as a number, its range and its step. Setting the value from there is a change like
// any other (it notifies, and so is sent).
class TPlusSpinEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TPlusSpinEditAccessible(TPlusSpinEdit* edit) : QAccessibleWidget(edit, QAccessible::SpinBox) {}

    TPlusSpinEdit* Edit() const { return static_cast<TPlusSpinEdit*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edit()->Text();
        return QAccessibleWidget::text(t);
    }
    // The value interface is a second base class, so the cast must name it before the pointer
    // becomes a void*; a plain this could point at the wrong part of the object.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return Edit()->Value(); }
    // A request from assistive technology is dropped while the edit is disabled, just as keys and
    // clicks have no effect then.
    void setCurrentValue(const QVariant& value) override {
        if (Edit()->EffectiveEnabled()) Edit()->WriteValue(value.toDouble());
    }
    QVariant maximumValue() const override { return Edit()->MaxValue(); }
    QVariant minimumValue() const override { return Edit()->MinValue(); }
    QVariant minimumStepSize() const override { return Edit()->Increment(); }
};

// The class name check is what makes the static_cast valid. For other objects the null result lets
// Qt go on to its remaining factories.
QAccessibleInterface* SpinEditAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TPlusSpinEdit") && object != nullptr && object->isWidgetType())
        return new TPlusSpinEditAccessible(static_cast<TPlusSpinEdit*>(object));
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// TSpinButton

TSpinButton::TSpinButton(QWidget* parent) : QAbstractButton(parent) {
    // A click on an arrow must not take the focus from the edit, which claims it for itself in
    // ButtonPressed.
    setFocusPolicy(Qt::NoFocus);
}

void TSpinButton::SetGlyph(const QPixmap& glyph) {
    fGlyph = glyph;
    fMasked = glyph;
    // MaskInColor makes pixels of the given colour transparent, so this white has to stay the same
    // as the one ArrowGlyph fills its pixmap with.
    fMasked.setMask(glyph.createMaskFromColor(Qt::white, Qt::MaskInColor));
    update();
}

void TSpinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    qDrawWinButton(&p, rect(), palette(), isDown());
    // A pressed button moves its arrow one pixel right and down, in step with the sunken frame.
    const int shift = isDown() ? 1 : 0;
    p.drawPixmap((width() - fMasked.width()) / 2 + shift, (height() - fMasked.height()) / 2 + shift, fMasked);
}

void TSpinButton::mousePressEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    QAbstractButton::mousePressEvent(event);
    // Sent after the base class has handled the press, so isDown() is already up to date when the
    // edit reacts.
    if (left) emit Pressed();
}

// A click is not reported when the pointer has left the button before the release, but Released
// still is; the edit depends on it to stop its repeat timer.
void TSpinButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    QAbstractButton::mouseReleaseEvent(event);
    if (left) emit Released();
}

// ---------------------------------------------------------------------------
// TPlusSpinEdit

TPlusSpinEdit::TPlusSpinEdit(QWidget* parent) : QWidget(parent) {
    // The paint covers the whole text area from one off-screen image: no erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    fColor = palette().color(QPalette::Base);

    fUpButton = new TSpinButton(this);
    fDownButton = new TSpinButton(this);
    fUpButton->setObjectName(QStringLiteral("UpButton"));
    fDownButton->setObjectName(QStringLiteral("DownButton"));
    connect(fUpButton, &TSpinButton::Pressed, this, [this] { ButtonPressed(true); });
    connect(fDownButton, &TSpinButton::Pressed, this, [this] { ButtonPressed(false); });
    connect(fUpButton, &TSpinButton::Released, this, [this] { ButtonReleased(); });
    connect(fDownButton, &TSpinButton::Released, this, [this] { ButtonReleased(); });

    fTimer.setTimerType(Qt::PreciseTimer);
    connect(&fTimer, &QTimer::timeout, this, [this] { TimerTick(); });

    // The function-local static installs the factory once, when the first edit is created, however
    // many follow.
    static const bool accessibleFactory = [] {
        QAccessible::installFactory(SpinEditAccessibleFactory);
        return true;
    }();
    (void)accessibleFactory;

    fModel.change = [this] { Change(); };
    fModel.setIncrement = [this] { emit OnSetIncrement(this); };
    fModel.focusUpdated = [this] {
        UpdateFocusPixels();
        AnnounceValue();
    };

    // QFont::pixelSize() is -1 for a font set in points, while QFontInfo gives the pixels in use.
    // With a 12-pixel font the edit starts 96 wide.
    resize(8 * QFontInfo(font()).pixelSize(), height());
    // Until this flag is set, LayoutButtons, UpdateFocusPixels and ApplyAutoSize do no layout,
    // because the digit sizes are not measured yet. The next call measures them and runs the first
    // full layout.
    fWindowReady = true;
    FontMetricsUpdate();
}

// The model's callbacks capture this. They are dropped, and the timer stopped, before destruction
// moves on to the members and the base class, so no signal goes out from a half-destroyed edit.
TPlusSpinEdit::~TPlusSpinEdit() {
    fTimer.stop();
    fModel.change = nullptr;
    fModel.setIncrement = nullptr;
    fModel.focusUpdated = nullptr;
}

// --- properties -------------------------------------------------------------

void TPlusSpinEdit::SetAutoSize(bool on) {
    fAutoSize = on;
    if (on) ApplyAutoSize();
}

void TPlusSpinEdit::SetBase(int base) {
    fModel.SetBase(base);
    ApplyAutoSize();
}

void TPlusSpinEdit::SetBorderStyle(TBorderStyle style) {
    if (style == fBorderStyle) return;
    fBorderStyle = style;
    // The border takes its width out of ClientRect on all four sides, so buttons and text have to
    // move with it.
    LayoutButtons();
    update();
}

void TPlusSpinEdit::SetDecimals(int decimals) {
    fModel.SetDecimals(decimals);
    ApplyAutoSize();
    update();
}

void TPlusSpinEdit::SetLeadingDigits(int digits) {
    fModel.SetLeadingDigits(digits);
    update();
}

void TPlusSpinEdit::SetIncrement(double increment) { fModel.SetIncrement(increment); }

void TPlusSpinEdit::SetMaxValue(double v) {
    if (v == fModel.MaxValue()) return;
    fModel.SetMaxValue(v);
    ApplyAutoSize();
}

void TPlusSpinEdit::SetMinValue(double v) {
    if (v == fModel.MinValue()) return;
    fModel.SetMinValue(v);
    ApplyAutoSize();
}

void TPlusSpinEdit::WriteValue(double v) { fModel.WriteValue(v); }

void TPlusSpinEdit::SetThousandSeparator(QChar c) { fModel.SetThousandSeparator(c.unicode()); }

// This flag is separate from QWidget's own enabled state, and EffectiveEnabled asks for both. With
// only this one off, Qt still delivers keys and clicks, which is why the handlers check
// EffectiveEnabled themselves.
void TPlusSpinEdit::SetEnabled(bool on) {
    fEnabled = on;
    LayoutButtons();  // redraws the arrows black or grey
    update();
}

void TPlusSpinEdit::SetColor(const QColor& c) {
    fColor = c;
    update();
}

QColor TPlusSpinEdit::FontColor() const { return palette().color(QPalette::Text); }

void TPlusSpinEdit::SetFontColor(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Text, c);
    setPalette(pal);
    update();
}

void TPlusSpinEdit::SetIntValue(int v) { fModel.SetIntValue(v); }

QString TPlusSpinEdit::Text() const { return ToQString(fModel.Text()); }

void TPlusSpinEdit::SetValue(double v) { fModel.SetValue(v); }

void TPlusSpinEdit::RightZero() {
    RunEdit([this] { fModel.RightZero(); });
}

void TPlusSpinEdit::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is
    // brought up to date here at once.
    LayoutButtons();
}

void TPlusSpinEdit::Change() { emit OnChange(this); }

bool TPlusSpinEdit::EffectiveEnabled() const { return fEnabled && isEnabled(); }

bool TPlusSpinEdit::CaretShown() const {
    return hasFocus() && !fModel.Spinning() && fDisplayFieldsInitialized;
}

// Asks a surrounding layout for the size the edit already has, whether that came from SetBounds or
// from auto-size.
QSize TPlusSpinEdit::sizeHint() const { return size(); }

int TPlusSpinEdit::BorderWidth() const { return fBorderStyle == TBorderStyle::bsSingle ? 2 : 0; }

// The area inside the border, in widget coordinates: an edit of 100 by 20 with the single border
// leaves 96 by 16, starting at (2, 2).
QRect TPlusSpinEdit::ClientRect() const {
    const int b = BorderWidth();
    return rect().adjusted(b, b, -b, -b);
}

int TPlusSpinEdit::TextWidth(const QString& s) const { return QFontMetrics(font()).horizontalAdvance(s); }

void TPlusSpinEdit::ReportError(const QString& message) {
    if (fErrorHandler) {
        fErrorHandler(this, message);
        return;
    }
    // Without a handler the message box holds this call in an event loop of its own until it is
    // closed, so timers and other events are still delivered meanwhile.
    QMessageBox::critical(this, QApplication::applicationDisplayName(), message);
}

// Used for typing and for zeroing digits, where the model may refuse the input with a ParseError.
// Catching it here keeps the exception from passing through Qt's event delivery, which does not
// support that.
void TPlusSpinEdit::RunEdit(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const plusspin::ParseError& e) {
        // The model throws before changing anything: value, text and focus stay.
        ReportError(QString::fromUtf8(e.what()));
    }
}

// --- layout -----------------------------------------------------------------

void TPlusSpinEdit::FontMetricsUpdate() {
    if (!fWindowReady) return;
    const QFontMetrics fm(font());
    fDigitHeight = fm.height();
    fDigitWidth = fm.horizontalAdvance(QStringLiteral("0"));
    // ApplyAutoSize ends in SetBounds, which lays out the buttons itself; without auto-size the
    // layout has to be asked for directly.
    if (fAutoSize) ApplyAutoSize();
    else LayoutButtons();
    update();  // the caret follows the new focus rectangle
}

// Recomputes what depends on size, border, font and enabled state: button rectangles, arrow
// glyphs, and the right end and top of the text. The order matters at the end: UpdateFocus calls
// back into UpdateFocusPixels, which reads fCapXStop and fCapYStart, so both must be set by then.
void TPlusSpinEdit::LayoutButtons() {
    if (!fWindowReady) return;
    const QRect client = ClientRect();
    const plusspin::ButtonPlacement place =
        plusspin::PlaceButtons(client.width(), client.height(), fDigitWidth);
    // PlaceButtons is given only the client area's width and height, so the client's corner is
    // added to get widget coordinates.
    fUpButton->setGeometry(client.left() + place.left, client.top(), place.width, place.upHeight);
    fDownButton->setGeometry(client.left() + place.left, client.top() + place.downTop, place.width,
                             place.downHeight);

    fArrowSize = plusspin::ArrowSize(place.width);
    const QColor button = palette().color(QPalette::Button);
    const QColor colour = EffectiveEnabled()
                              ? OnLight(Qt::black, button, palette().color(QPalette::ButtonText))
                              : OnLight(kGray, button, palette().color(QPalette::Disabled, QPalette::ButtonText));
    fUpButton->SetGlyph(ArrowGlyph(fArrowSize, plusspin::UpArrowTriangle(fArrowSize), colour));
    fDownButton->SetGlyph(ArrowGlyph(fArrowSize, plusspin::DownArrowTriangle(fArrowSize), colour));

    // Kept in client coordinates, unlike the geometry above: paintEvent uses it as the width of
    // the text image, which it places at the client's corner.
    fUpButtonLeft = place.left;
    fCapXStop = plusspin::CapXStop(place.left, fDigitWidth);
    fCapYStart = plusspin::CapYStart(client.height(), fDigitHeight);
    // Lets paintEvent notice a size that has not been laid out yet.
    fLaidOutSize = size();
    fModel.UpdateFocus();  // text part, then UpdateFocusPixels
}

void TPlusSpinEdit::UpdateFocusPixels() {
    if (!fWindowReady) {
        fDisplayFieldsInitialized = false;
        return;
    }
    const QString t = ToQString(fModel.DrawnText());
    // The text is right-aligned, so its start follows from its end: with a stop at 80 and a text
    // 45 wide it begins at 35.
    fCapXStart = fCapXStop - TextWidth(t);
    const int idx = fModel.FocusIndex();
    // The focus index counts characters from 1. For "123" and index 2, left gives "12", whose
    // width leads to the digit's right edge, and mid gives "2", the digit's own width.
    fFocusRect = plusspin::FocusRect(fCapXStart, fCapYStart, TextWidth(t.left(idx)),
                                     TextWidth(t.mid(idx - 1, 1)), fDigitHeight);
    fDisplayFieldsInitialized = true;
    // A layout started by paintEvent is drawn in that same paint; an update() from there would
    // only queue another one.
    if (!fPainting) update();
}

// Runs at each focus update, which also follows layouts and moves between digits, so the text is
// compared with the last one and a mere move stays silent. fAnnounced is stored even while no
// assistive technology is active, so that one started later is not told of an old change.
void TPlusSpinEdit::AnnounceValue() {
    const QString text = Text();
    if (text == fAnnounced) return;
    fAnnounced = text;
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(this, Value());
    QAccessible::updateAccessibility(&event);
}

void TPlusSpinEdit::ApplyAutoSize() {
    if (!fAutoSize || !fWindowReady) return;
    const int h = plusspin::AutoHeight(fDigitHeight);
    int w = width();  // without limits only the height follows the font
    // The height is added to the text's width to make space for the buttons: a text of 60 and a
    // height of 20 give 80.
    if (fModel.HasLimits()) w = TextWidth(ToQString(fModel.AutoSizeText())) + h;
    SetBounds(x(), y(), w, h);
}

// --- painting ---------------------------------------------------------------

void TPlusSpinEdit::paintEvent(QPaintEvent*) {
    fPainting = true;
    if (size() != fLaidOutSize) LayoutButtons();
    if (!fDisplayFieldsInitialized) fModel.UpdateFocus();
    fPainting = false;

    const QRect client = ClientRect();
    // An edit too small for its buttons or border could give zero or less here, and QPainter
    // cannot paint on the null image that would result.
    const int w = std::max(fUpButtonLeft, 1);
    const int h = std::max(client.height(), 1);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fColor);
    {
        QPainter p(&image);
        p.setFont(font());
        const QFontMetrics fm(font());
        const QColor textColour =
            EffectiveEnabled() ? FontColor() : OnLight(kGray, fColor, palette().color(QPalette::Disabled, QPalette::Text));
        const int baseline = fCapYStart + fm.ascent();
        const QString text = Text();

        // Runs up to each placeholder are drawn as they are; a placeholder is a "0".
        p.setPen(textColour);
        int x = fCapXStart;
        // With # for the placeholder, "##7.5" is drawn as "0", "0" and then the run "7.5", each
        // piece starting where the one before it ended.
        for (qsizetype i = 0; i < text.size();) {
            if (text[i] == QChar(plusspin::kPlaceholder)) {
                p.drawText(x, baseline, QStringLiteral("0"));
                x += fDigitWidth;
                ++i;
                continue;
            }
            // The character at i is not a placeholder, so the next one lies beyond i and the loop
            // moves on by at least one character.
            qsizetype j = text.indexOf(QChar(plusspin::kPlaceholder), i);
            if (j < 0) j = text.size();
            const QString run = text.mid(i, j - i);
            p.drawText(x, baseline, run);
            x += TextWidth(run);
            i = j;
        }

        const int idx = fModel.FocusIndex();
        // A QRect made from two points includes both corners: a left of 10 and a right of 18 fill
        // 9 pixels.
        const QRect focus(QPoint(fFocusRect.left, fFocusRect.top), QPoint(fFocusRect.right, fFocusRect.bottom));
        if (hasFocus()) {
            QString ch = text.mid(idx - 1, 1);
            if (ch == QString(QChar(plusspin::kPlaceholder))) ch = QStringLiteral("0");
            p.fillRect(focus, Qt::blue);
            p.setPen(Qt::white);
            p.drawText(fFocusRect.left, baseline, ch);
            if (!fModel.Spinning()) {
                // The caret: a 2-pixel bar under the focused digit, inverting what it covers.
                p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                // XOR with white flips the colour bits. The bar's first row lies on the last row
                // of the focus rectangle, where blue turns to yellow (255, 255, 0); its second row
                // lies just below.
                p.fillRect(fFocusRect.left, fFocusRect.bottom, fFocusRect.right - fFocusRect.left, 2,
                           Qt::white);
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
        } else if (idx >= 1 && idx <= text.size()) {
            // Without the keyboard focus the chosen digit is only underlined, so it can still be
            // told which one is selected.
            p.setPen(textColour);
            p.drawLine(fFocusRect.left, fFocusRect.bottom, fFocusRect.right, fFocusRect.bottom);
        }
    }

    QPainter wp(this);
    wp.drawImage(client.topLeft(), image);
    if (fBorderStyle == TBorderStyle::bsSingle) qDrawWinPanel(&wp, rect(), palette(), true);
}

void TPlusSpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutButtons();
}

void TPlusSpinEdit::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        FontMetricsUpdate();
        break;
    case QEvent::EnabledChange:
        // The arrow colour is drawn into the glyph pixmaps, so they must be made anew; a repaint
        // alone would show the old colour.
        LayoutButtons();
        update();
        break;
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
}

void TPlusSpinEdit::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TPlusSpinEdit::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // A key held while the focus leaves is released elsewhere: end its spin here, so
    // that a notification held back while TrackSpin is off is not lost. (A held
    // button keeps spinning until its own release.)
    if (!fTimer.isActive()) fModel.EndSpin();
    update();
}

// --- keyboard ---------------------------------------------------------------

namespace {

// Other modifiers held along with Ctrl make no difference, and the keypad's 0 counts too, since Qt
// gives it the same key code.
bool IsCtrlZero(const QKeyEvent* k) {
    return k->key() == Qt::Key_0 && (k->modifiers() & Qt::ControlModifier);
}

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

// Qt offers a key as ShortcutOverride before it looks for a shortcut. Accepting it there makes the
// key arrive as an ordinary press in keyPressEvent, even where a window shortcut uses the same
// key.
bool TPlusSpinEdit::event(QEvent* event) {
    // The arrow keys and Ctrl+0 belong to the control, not to shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (IsArrow(k->key()) || IsCtrlZero(k)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TPlusSpinEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool ours = IsArrow(key) || IsCtrlZero(event);
    if (!EffectiveEnabled()) {
        // A disabled edit still keeps its own keys, so that an arrow pressed on it does not travel
        // on to the parent widget.
        if (ours) event->accept();
        else QWidget::keyPressEvent(event);
        return;
    }
    switch (key) {
    // With digits 8 pixels wide the focused one must start beyond pixel 6; at 6 or less the key is
    // accepted but the focus stays.
    case Qt::Key_Left:
        // Only while there is room for a digit further left.
        if (fFocusRect.left > fDigitWidth - 2) fModel.SetDigitExponent(fModel.IncExponent() + 1);
        event->accept();
        return;
    case Qt::Key_Right:
        fModel.FocusRight();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A held key comes through here again at each repeat, so BeginSpin may be called several
        // times before the one EndSpin at the real release.
        fModel.BeginSpin();  // hides the caret until the key is released
        if (key == Qt::Key_Up) fModel.SpinUp();
        else fModel.SpinDown();
        update();
        event->accept();
        return;
    default:
        break;
    }
    if (IsCtrlZero(event)) {
        RunEdit([this] { fModel.RightZero(); });
        event->accept();
        return;
    }
    const QString text = event->text();
    // A single character without Ctrl, Alt or Meta counts as typing; Shift is let through, and
    // TypeCharacter decides whether it takes the character.
    if (text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Stays false when the model does not take the character and also when it throws; in both
        // cases the key goes on to the base class.
        bool taken = false;
        RunEdit([&] { taken = fModel.TypeCharacter(text.at(0).unicode()); });
        if (taken) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TPlusSpinEdit::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats as release/press pairs flagged as auto-repeat; only the
    // real release ends spinning.
    if (!event->isAutoRepeat() && fModel.EndSpin()) update();
    QWidget::keyReleaseEvent(event);
}

// --- mouse and buttons --------------------------------------------------------

void TPlusSpinEdit::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!EffectiveEnabled()) return;
    if (event->button() == Qt::LeftButton) {
        // Brought into client coordinates, in which fCapXStart is kept, so that the model compares
        // like with like.
        const int x = static_cast<int>(event->position().x()) - ClientRect().left();
        // The model finds the digit under the pointer by measuring strings, but the font is known
        // only here, so it is handed a function that returns pixel widths.
        const int n = fModel.ExponentAt(x, fCapXStart, [this](std::u16string_view s) {
            return TextWidth(ToQString(s));
        });
        fModel.SetDigitExponent(n);
    }
    // Gaining the focus repaints through focusInEvent, so a separate update is needed only when
    // the edit already has it.
    if (hasFocus()) update();
    else setFocus(Qt::MouseFocusReason);
}

void TPlusSpinEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click arrives as this event: it focuses the digit
    // under the pointer like any press, then zeroes the digits right of it.
    mousePressEvent(event);
    if (EffectiveEnabled()) RunEdit([this] { fModel.RightZero(); });
}

// Makes the first step at once and leaves the repeats to the timer: the first tick comes after 500
// ms, and TimerTick then shortens the interval to 150 ms, so a held button steps at about 0, 500,
// 650 and 800 ms. BeginSpin comes before the step so that the step already counts as part of the
// spin.
void TPlusSpinEdit::ButtonPressed(bool up) {
    if (!EffectiveEnabled()) return;
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    fModel.BeginSpin();
    fTimerUp = up;
    fTimer.setInterval(500);
    fTimer.start();
    if (up) fModel.SpinUp();
    else fModel.SpinDown();
    update();
}

void TPlusSpinEdit::ButtonReleased() {
    // The timer stops at every release, also when the control was disabled while
    // the button was held, so that it never runs on unattended.
    fTimer.stop();
    if (fModel.EndSpin()) update();
}

void TPlusSpinEdit::TimerTick() {
    // While disabled the tick makes no step, but the timer is left running for ButtonReleased to
    // stop.
    if (!EffectiveEnabled()) return;
    fTimer.setInterval(150);
    const TSpinButton* button = fTimerUp ? fUpButton : fDownButton;
    // QAbstractButton sets isDown() again when the pointer comes back with the button still held,
    // so leaving only pauses the stepping and the timer keeps running.
    if (!button->isDown()) return;  // the pointer left the held button: no step
    if (fTimerUp) fModel.SpinUp();
    else fModel.SpinDown();
}
