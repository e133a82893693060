#pragma once
// The operator's help: a page that ships inside the panel, shown in a window of its own
// beside the main window. It needs no browser and no network. Escape closes it.

#include <QUrl>
#include <QWidget>
#include <functional>

class QTextBrowser;

namespace tarvix {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own that belongs to (and closes with) `owner`, showing `page`.
  HelpWindow(QWidget* owner, const QUrl& page);

  QTextBrowser* Browser() const { return browser_; }

  // Asked first when Escape is pressed here: true when it stopped a firing laser (then
  // the page stays). Escape stops a firing laser from any of the panel's windows.
  std::function<bool()> EscapeStops;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTextBrowser* browser_;
};

}  // namespace tarvix
