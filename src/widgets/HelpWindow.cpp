/*
 * Fills a window of its own with one page in a text browser and filters the browser's events, so
 * that Escape is handled here before the browser sees it. On the key press EscapeStops, if set, is
 * asked first; the window closes only when it is unset or returns false.
 */
#include "widgets/HelpWindow.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "widgets/LayoutScale.h"

namespace tarvix {

HelpWindow::HelpWindow(QWidget* owner, const QUrl& page) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Tarvix Panel: Operator's Help"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpPage"));
  browser_->setAccessibleName(QStringLiteral("Operator's Help"));
  browser_->setOpenLinks(false);  // the page is all there is: nothing leaves the panel
  browser_->setSource(page);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(Px(QSize(560, 600)));
  browser_->installEventFilter(this);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  // Escape closes the page: the key is the page's, not a shortcut's.
  if (watched == browser_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      // Accepting the ShortcutOverride makes Qt deliver Escape as a KeyPress instead of giving it
      // to a shortcut. EscapeStops waits for that KeyPress, or it would be asked on both events.
      key->accept();
      if (event->type() == QEvent::KeyPress && !(EscapeStops && EscapeStops())) close();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tarvix
