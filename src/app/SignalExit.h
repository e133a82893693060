#pragma once
// SIGTERM, SIGINT and SIGHUP end the panel the way File > Exit does. The signal handler
// only writes a byte into a pipe; the GUI thread reads it and runs the exit there.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tarvix {

class SignalExit : public QObject {
  Q_OBJECT
 public:
  explicit SignalExit(std::function<void()> onSignal, QObject* parent = nullptr);
  ~SignalExit() override;

 private:
  std::function<void()> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tarvix
