#include "widgets/FocusFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>

namespace tarvix {
namespace {

// A focus frame to Qt too, so that assistive technology does not list it among the
// children of the control it frames; it is placed here, not by Qt's own frame logic.
class FrameLine : public QFocusFrame {
 public:
  explicit FrameLine(QWidget* parent) : QFocusFrame(parent) {
    setObjectName(QStringLiteral("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    // The highlight, then a line of the highlighted-text colour inside it: one of the two
    // stands out from whatever the control draws.
    for (int i = 0; i < FocusFrame::kWidth; ++i) {
      p.setPen(pal.color(QPalette::Active, QPalette::Highlight));
      p.drawRect(r.adjusted(i, i, -1 - i, -1 - i));
    }
    p.setPen(pal.color(QPalette::Active, QPalette::HighlightedText));
    const int in = FocusFrame::kWidth;
    p.drawRect(r.adjusted(in, in, -1 - in, -1 - in));
  }
};

}  // namespace

FocusFrame::FocusFrame(QWidget* window) : QObject(window), window_(window) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
  FocusChanged(QApplication::focusWidget());
}

void FocusFrame::FocusChanged(QWidget* now) {
  // An editable selector's entry stands for the selector.
  if (now != nullptr) {
    if (auto* box = qobject_cast<QComboBox*>(now->parentWidget()); box != nullptr && static_cast<QWidget*>(box->lineEdit()) == now) now = box;
  }
  // The window itself holds the focus when no control does: nothing to frame.
  if (now != nullptr && (now == window_ || now->window() != window_)) now = nullptr;
  if (framed_ != nullptr) framed_->removeEventFilter(this);
  framed_ = now;
  if (now == nullptr) {
    if (line_) line_->hide();
    return;
  }
  // The frame is a child of the control it frames, above the control's own children.
  if (!line_) line_ = new FrameLine(now);
  else line_->setParent(now);
  now->installEventFilter(this);
  Place();
  line_->show();
  line_->raise();
}

void FocusFrame::Place() {
  if (line_ && framed_) line_->setGeometry(framed_->rect());
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == framed_ && event->type() == QEvent::Resize) Place();
  if (watched == framed_ && event->type() == QEvent::ChildAdded && line_) line_->raise();
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvix
