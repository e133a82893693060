// TPlusSpinEdit: a control for entering a number digit by digit. The value is shown
// as right-aligned text left of a pair of small up/down buttons; one digit is the
// focused digit, whose place value is the step of the arrow keys and the buttons.
// Typed digits overwrite the focused digit and move the focus right, as in a
// mechanical counter. The value model lives in plusspin::PlusSpinModel; this class
// adds the font measurements, layout, painting, caret, keys, mouse and auto-repeat.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "decide/PlusSpinGeometry.h"
#include "decide/PlusSpinModel.h"

enum class TBorderStyle { bsNone, bsSingle };

// One of the two arrow buttons: a flat button that draws its glyph, whose white
// background is transparent. Pressed/Released report every press and release of
// the left mouse button, also a release away from the button.
class TSpinButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent);
    void SetGlyph(const QPixmap& glyph);
    const QPixmap& Glyph() const { return fGlyph; }

signals:
    void Pressed();
    void Released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap fGlyph;
    QPixmap fMasked;
};

class TPlusSpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(int Base READ Base WRITE SetBase)
    Q_PROPERTY(int Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(int LeadingDigits READ LeadingDigits WRITE SetLeadingDigits)
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double Value READ Value WRITE WriteValue)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE SetEditorEnabled)
    Q_PROPERTY(bool TrackSpin READ TrackSpin WRITE SetTrackSpin)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool EnterRequired READ EnterRequired WRITE SetEnterRequired)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    // Reports a failed edit ("Not a valid number") to the operator.
    using ErrorHandler = std::function<void(TPlusSpinEdit* sender, const QString& message)>;

    explicit TPlusSpinEdit(QWidget* parent = nullptr);
    ~TPlusSpinEdit() override;

    // Published properties.
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool on);
    int Base() const { return fModel.Base(); }
    void SetBase(int base);
    TBorderStyle BorderStyle() const { return fBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    int Decimals() const { return fModel.Decimals(); }
    void SetDecimals(int decimals);
    int LeadingDigits() const { return fModel.LeadingDigits(); }
    void SetLeadingDigits(int digits);
    double Increment() const { return fModel.Increment(); }
    void SetIncrement(double increment);
    double MaxValue() const { return fModel.MaxValue(); }
    void SetMaxValue(double v);
    double MinValue() const { return fModel.MinValue(); }
    void SetMinValue(double v);
    // Writing Value clamps it and fires OnChange when it changed (SetValue does not).
    double Value() const { return fModel.Value(); }
    void WriteValue(double v);
    bool EditorEnabled() const { return fModel.EditorEnabled(); }
    void SetEditorEnabled(bool on) { fModel.SetEditorEnabled(on); }
    QChar ThousandSeparator() const { return QChar(fModel.ThousandSeparator()); }
    void SetThousandSeparator(QChar c);
    bool TrackSpin() const { return fModel.TrackSpin(); }
    void SetTrackSpin(bool on) { fModel.SetTrackSpin(on); }
    // The control's own enabled state: while false the text and arrows are grey and
    // keys, clicks, buttons and timer steps do nothing; the control can still take
    // the focus. (A disabled QWidget counts as disabled too.)
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool on);
    bool EnterRequired() const { return fModel.EnterRequired(); }
    void SetEnterRequired(bool on) { fModel.SetEnterRequired(on); }
    QColor Color() const { return fColor; }
    void SetColor(const QColor& c);
    // The text colour (the palette's Text role).
    QColor FontColor() const;
    void SetFontColor(const QColor& c);

    // Public members.
    int IntValue() const { return fModel.IntValue(); }
    void SetIntValue(int v);
    QString Text() const;
    void SetValue(double v);  // no notification
    void RightZero();
    void SetBounds(int left, int top, int width, int height);

    // Fires OnChange with this control as sender.
    virtual void Change();

    // Error reporting for a failed edit; without a handler a critical message box.
    void SetErrorHandler(ErrorHandler handler) { fErrorHandler = std::move(handler); }

    // Read-only view of the layout and state, for owners and tests.
    const plusspin::PlusSpinModel& Model() const { return fModel; }
    int DigitWidth() const { return fDigitWidth; }
    int DigitHeight() const { return fDigitHeight; }
    int CapXStart() const { return fCapXStart; }
    int CapXStop() const { return fCapXStop; }
    int CapYStart() const { return fCapYStart; }
    int FocusIndex() const { return fModel.FocusIndex(); }
    int IncExponent() const { return fModel.IncExponent(); }
    // The focused character's pixel rectangle in client coordinates, edges inclusive.
    plusspin::PixelRect FocusRect() const { return fFocusRect; }
    bool DisplayFieldsInitialized() const { return fDisplayFieldsInitialized; }
    // The client area (inside the border) in widget coordinates.
    QRect ClientRect() const;
    TSpinButton* UpButton() const { return fUpButton; }
    TSpinButton* DownButton() const { return fDownButton; }
    int ArrowSize() const { return fArrowSize; }
    bool Spinning() const { return fModel.Spinning(); }
    bool CaretShown() const;
    bool RepeatTimerActive() const { return fTimer.isActive(); }
    int RepeatInterval() const { return fTimer.interval(); }
    // Enabled and the widget itself enabled.
    bool EffectiveEnabled() const;
    QSize sizeHint() const override;

signals:
    void OnChange(TPlusSpinEdit* sender);
    void OnSetIncrement(TPlusSpinEdit* sender);

protected:
    virtual void ReportError(const QString& message);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void FontMetricsUpdate();
    void LayoutButtons();
    void UpdateFocusPixels();
    // Tells assistive technology the value shown, when it changed.
    void AnnounceValue();
    void ApplyAutoSize();
    void RunEdit(const std::function<void()>& edit);
    void ButtonPressed(bool up);
    void ButtonReleased();
    void TimerTick();
    int BorderWidth() const;
    int TextWidth(const QString& s) const;

    plusspin::PlusSpinModel fModel;
    bool fAutoSize = true;
    TBorderStyle fBorderStyle = TBorderStyle::bsSingle;
    bool fEnabled = true;
    QColor fColor;
    int fDigitWidth = 0;
    int fDigitHeight = 0;
    int fCapXStart = 0;
    int fCapXStop = 0;
    int fCapYStart = 0;
    int fUpButtonLeft = 0;  // client coordinates
    int fArrowSize = 0;
    plusspin::PixelRect fFocusRect;
    bool fDisplayFieldsInitialized = false;
    bool fWindowReady = false;  // measured and laid out at least once
    bool fPainting = false;
    QSize fLaidOutSize;
    TSpinButton* fUpButton = nullptr;
    TSpinButton* fDownButton = nullptr;
    QTimer fTimer;
    bool fTimerUp = true;
    ErrorHandler fErrorHandler;
    QString fAnnounced;
};
