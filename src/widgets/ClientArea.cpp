#include "widgets/ClientArea.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

namespace tarvix {
namespace {

constexpr const char* kScrollName = "ClientScroll";

// Fits the window again when it is shown (the frame is known then) and when it goes to
// another screen.
class ScreenFit : public QObject {
 public:
  explicit ScreenFit(QMainWindow& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show) {
      Watch();
      FitWindowToScreen(window_);
      // The window manager's frame comes with the first expose.
      QTimer::singleShot(0, this, [this] { FitWindowToScreen(window_); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Watch() {
    QWindow* handle = window_.windowHandle();
    if (handle == nullptr || watched_ == handle) return;
    watched_ = handle;
    connect(handle, &QWindow::screenChanged, this, [this] { FitWindowToScreen(window_); });
  }

  QMainWindow& window_;
  QWindow* watched_ = nullptr;
};

}  // namespace

void InstallClientArea(QMainWindow& window, QWidget* client) {
  client->setObjectName(QString::fromLatin1(kClientAreaName));
  auto* scroll = new QScrollArea(&window);
  scroll->setObjectName(QString::fromLatin1(kScrollName));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(false);
  scroll->setWidget(client);
  // Not a stop of its own: Tab goes from control to control, and the area scrolls to
  // show the one that takes the focus.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setAccessibleName(QStringLiteral("Panel"));
  QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, client](QWidget*, QWidget* now) {
    if (now != nullptr && client->isAncestorOf(now)) scroll->ensureWidgetVisible(now, 8, 8);
  });
  window.setCentralWidget(scroll);
  new ScreenFit(window);
}

QScrollArea* ClientScrollOf(const QMainWindow& window) {
  return window.findChild<QScrollArea*>(QString::fromLatin1(kScrollName), Qt::FindDirectChildrenOnly);
}

QWidget* ClientAreaOf(const QMainWindow& window) {
  QScrollArea* scroll = ClientScrollOf(window);
  return scroll != nullptr ? scroll->widget() : window.centralWidget();
}

void SetClientSize(QMainWindow& window, QSize client) {
  ClientAreaOf(window)->setFixedSize(client);
  FitWindowToScreen(window);
}

void FitWindowToScreen(QMainWindow& window) {
  const QSize client = ClientAreaOf(window)->size();
  const QSize full(client.width(), client.height() + window.menuBar()->sizeHint().height());
  // What the window manager adds around the window, once it has shown it.
  const QSize frame = window.isVisible() ? window.frameGeometry().size() - window.geometry().size() : QSize(0, 0);
  QScreen* screen = window.screen();
  QSize room = full;
  if (screen != nullptr) room = (screen->availableGeometry().size() - frame).boundedTo(full);
  window.setMinimumSize(QSize(160, 120).boundedTo(room));
  window.setMaximumSize(full);
  window.resize(room);
  if (screen != nullptr && window.isVisible()) {
    // The whole frame on the screen.
    const QRect available = screen->availableGeometry();
    QRect frameRect = window.frameGeometry();
    frameRect.moveLeft(qBound(available.left(), frameRect.left(), qMax(available.left(), available.right() - frameRect.width() + 1)));
    frameRect.moveTop(qBound(available.top(), frameRect.top(), qMax(available.top(), available.bottom() - frameRect.height() + 1)));
    if (frameRect.topLeft() != window.frameGeometry().topLeft()) window.move(frameRect.topLeft());
  }
}

}  // namespace tarvix
