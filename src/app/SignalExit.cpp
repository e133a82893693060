/*
 * Runs the given handler from the event loop when the signal pipe becomes readable; if the pipe
 * cannot be opened, there is no notifier.
 */
#include "app/SignalExit.h"

#include <QSocketNotifier>

#include "link/platform/SignalPipe.h"

namespace tarvix {

SignalExit::SignalExit(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
  const int fd = platform::OpenSignalPipe();
  if (fd < 0) return;
  notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this, fd] {
    // Left unread, the pipe would fire the notifier again.
    platform::DrainSignalPipe(fd);
    if (onSignal_) onSignal_();
  });
}

SignalExit::~SignalExit() { platform::CloseSignalPipe(); }

}  // namespace tarvix
