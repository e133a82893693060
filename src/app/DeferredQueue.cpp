#include "app/DeferredQueue.h"

#include "link/Communication.h"
#include "link/ScopeExit.h"
#include "link/platform/Clock.h"

namespace tarvix {

void DeferredQueue::QueuedCommandToPort(const std::string& commandstr) {
  if (host_.Exchange().CommandsInhibited) return;
  if (count_ >= kCapacity) {
    // No slot left: the command is refused, never kept elsewhere. The operator hears
    // of it once per full queue, so a held button does not stack up boxes.
    if (!fullAnnounced_) {
      fullAnnounced_ = true;
      host_.QueueFull(commandstr);
    }
    return;
  }
  CommandQueue[static_cast<std::size_t>(count_++)] = commandstr;
  QueuePending = true;
  if (!TasksInProgress) host_.SetTaskTimerEnabled(true);
}

void DeferredQueue::ProcessTasks() {
  host_.SetTaskTimerEnabled(false);
  if (host_.PollInProgress()) {
    host_.SetTaskTimerEnabled(true);
    return;
  }
  TasksInProgress = true;
  // An error that escapes an exchange ends the drain, but never leaves the flags behind,
  // and the tick comes back for whatever still waits. An empty queue lets it sleep.
  ScopeExit end([this] {
    TasksInProgress = false;
    if (WorkWaiting()) host_.SetTaskTimerEnabled(true);
  });
  if (RecallRequested) ServeRecall();
  if (QueuePending) SendQueued();
}

void DeferredQueue::ServeRecall() {
  host_.SetStatusTimerEnabled(false);
  // Served once, even when the reload fails part-way: a recall is never repeated.
  ScopeExit end([this] {
    RecallRequested = false;
    host_.SetStatusTimerEnabled(true);
  });
  host_.Exchange().SendCommand("LR " + std::to_string(RecallNumber));
  host_.ProcessMessagesOnce();
  platform::PauseMs(kRecallWaitMs);
  host_.Initialize();
}

void DeferredQueue::SendQueued() {
  Communication& comm = host_.Exchange();
  // Raw or prefixed is decided once for the whole drain.
  const bool raw = QueueRawMode;
  int sent = 0;
  try {
    for (; sent < count_; ++sent) {
      const std::string& command = CommandQueue[static_cast<std::size_t>(sent)];
      if (raw) comm.SendRawCommand(command);
      else comm.SendCommand(command);
    }
  } catch (...) {
    // The failing command's line has already gone out: keep only those after it, so
    // that nothing is sent twice.
    const int left = count_ - sent - 1;
    for (int i = 0; i < left; ++i) {
      CommandQueue[static_cast<std::size_t>(i)] =
          CommandQueue[static_cast<std::size_t>(sent + 1 + i)];
    }
    count_ = left;
    QueuePending = left > 0;
    // There is room again: the next full queue is told again.
    fullAnnounced_ = false;
    throw;
  }
  count_ = 0;
  QueueRawMode = false;
  QueuePending = false;
  // The drain has made room: the next full queue is told again, once.
  fullAnnounced_ = false;
}

}  // namespace tarvix
