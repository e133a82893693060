#pragma once
// A frame around the control that has the keyboard focus, drawn over the control itself
// in the palette's highlight colour with a light inner line, so that it shows on every
// control and every background: a field, a selector, a spin edit, and the Fire/Stop
// button in its plain, armed and firing looks alike (the style's own focus cue changes a
// button's brightness by a few per cent). One per window.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tarvix {

class FocusFrame : public QObject {
  Q_OBJECT

 public:
  // Frames the focused control of `window`, and of no other window.
  explicit FocusFrame(QWidget* window);

  // The control framed now, or none.
  QWidget* Framed() const { return framed_; }
  // The frame's own widget (transparent for the mouse, never focused).
  QWidget* FrameWidget() const { return line_; }

  static constexpr int kWidth = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FocusChanged(QWidget* now);
  void Place();

  QWidget* window_;
  QPointer<QWidget> framed_;
  QPointer<QWidget> line_;
};

}  // namespace tarvix
