#include "app/DeferredQueue.h"

#include <algorithm>
#include <exception>

#include "decide/LaserRules.h"
#include "link/Communication.h"
#include "link/LinkWorker.h"

namespace tarvix {
namespace {

std::string SupersededNotice(const std::string& command) {
  return "\"" + command + "\" not sent: a stop came after it.";
}

}  // namespace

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
  if (host_.PollInProgress() || TasksInProgress) {
    host_.SetTaskTimerEnabled(true);
    return;
  }
  TasksInProgress = true;
  // An error that escapes an exchange ends the drain, but never leaves the flags behind,
  // and the tick comes back for whatever still waits. An empty queue lets it sleep.
  try {
    if (RecallRequested) ServeRecall();
    if (QueuePending) SendQueued();
  } catch (...) {
    Finish();
    throw;
  }
  // Behind the recall and the drain: the end of this tick's work.
  host_.Link().PostFor([](Communication&) { return 0; }, [this](int) { Finish(); });
}

void DeferredQueue::Finish() {
  TasksInProgress = false;
  if (recallServed_) host_.SetStatusTimerEnabled(true);
  recallServed_ = false;
  if (WorkWaiting()) host_.SetTaskTimerEnabled(true);
  else host_.NothingWaits();
}

void DeferredQueue::ServeRecall() {
  host_.SetStatusTimerEnabled(false);
  // Served once, even when the reload fails part-way: a recall is never repeated.
  RecallRequested = false;
  host_.Link().PostFor(
      [command = "LR " + std::to_string(RecallNumber)](Communication& comm) {
        comm.SendCommand(command);
        // The unit loads the recipe meanwhile; only the link waits, the window answers.
        comm.PauseUnlessStopped(kRecallWaitMs);
        return 0;
      },
      [](int) {});
  recallServed_ = true;
  host_.Initialize();
}

std::vector<std::string> DeferredQueue::TakeAll() {
  std::vector<std::string> commands(CommandQueue.begin(), CommandQueue.begin() + count_);
  for (int i = 0; i < count_; ++i) CommandQueue[static_cast<std::size_t>(i)].clear();
  count_ = 0;
  QueueRawMode = false;
  QueuePending = false;
  // The queue has made room: the next full queue is told again, once.
  fullAnnounced_ = false;
  return commands;
}

void DeferredQueue::DropSupersededByStop() {
  if (QueueRawMode) return;  // raw lines go out exactly as typed
  std::vector<std::string> kept;
  for (std::string& command : TakeAll()) {
    if (SupersededByStop(command)) host_.Tell(SupersededNotice(command));
    else kept.push_back(std::move(command));
  }
  PutBack(kept);
}

void DeferredQueue::SendQueued() {
  // Raw or prefixed is decided once for the whole drain.
  const bool raw = QueueRawMode;
  std::vector<std::string> commands = TakeAll();
  struct Drained {
    std::vector<std::string> Unsent;
    std::vector<std::string> Superseded;
    std::exception_ptr Failure;
  };
  LinkWorker& link = host_.Link();
  link.PostFor(
      [commands = std::move(commands), raw, &link, stops = link.StopsPosted()](Communication& comm) {
        Drained drained;
        std::size_t sent = 0;
        try {
          for (; sent < commands.size(); ++sent) {
            // A stop posted since these were queued went ahead of them.
            if (!raw && link.StopsPosted() != stops && SupersededByStop(commands[sent])) {
              drained.Superseded.push_back(commands[sent]);
              continue;
            }
            if (raw) comm.SendRawCommand(commands[sent]);
            else comm.SendCommand(commands[sent]);
          }
        } catch (...) {
          // The failing command's line has already gone out: only those after it are
          // kept, so that nothing is sent twice.
          drained.Unsent.assign(commands.begin() + static_cast<std::ptrdiff_t>(sent) + 1, commands.end());
          drained.Failure = std::current_exception();
        }
        return drained;
      },
      [this, raw](const Drained& drained) {
        for (const std::string& command : drained.Superseded) host_.Tell(SupersededNotice(command));
        if (!drained.Failure) return;
        PutBack(drained.Unsent);
        if (!drained.Unsent.empty()) QueueRawMode = raw;
        std::rethrow_exception(drained.Failure);
      });
}

void DeferredQueue::PutBack(const std::vector<std::string>& unsent) {
  std::vector<std::string> waiting(unsent);
  waiting.insert(waiting.end(), CommandQueue.begin(), CommandQueue.begin() + count_);
  count_ = static_cast<int>(std::min<std::size_t>(waiting.size(), kCapacity));
  for (int i = 0; i < count_; ++i) CommandQueue[static_cast<std::size_t>(i)] = waiting[static_cast<std::size_t>(i)];
  QueuePending = count_ > 0;
}

}  // namespace tarvix
