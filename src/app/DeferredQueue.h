#pragma once
// The deferred command queue. Control handlers hand their commands to it and return at
// once; the task timer drains it between status polls, in the order queued, as one job
// of the link worker. A drain also serves a pending recipe recall, which reloads the
// panel before the queued commands go out. The timer is armed only while a command or
// a recall waits, so an idle panel does not wake every 5 ms for nothing.

#include <array>
#include <string>
#include <vector>

namespace tarvix {

class Communication;
class LinkWorker;

// What a drain needs of the main form.
class TaskHost {
 public:
  virtual ~TaskHost() = default;
  virtual Communication& Exchange() = 0;
  virtual LinkWorker& Link() = 0;
  virtual bool PollInProgress() const = 0;
  virtual void SetStatusTimerEnabled(bool enabled) = 0;
  virtual void SetTaskTimerEnabled(bool enabled) = 0;
  virtual void Initialize() = 0;
  // Tells the operator that a command was refused because the queue is full.
  virtual void QueueFull(const std::string& command) = 0;
  // Tells the operator that a queued command was not sent, and why.
  virtual void Tell(const std::string& text) = 0;
  // The queue is empty and its last drain is through: nothing the operator sent waits.
  virtual void NothingWaits() {}
};

class DeferredQueue {
 public:
  static constexpr int kCapacity = 100;
  static constexpr int kRecallWaitMs = 500;

  explicit DeferredQueue(TaskHost& host) : host_(host) {}

  // Queues one bare command (already in the single-byte code page). Dropped without
  // trace while commands are inhibited; refused, with the operator told, when the
  // queue already holds its 100 commands.
  void QueuedCommandToPort(const std::string& commandstr);
  // One tick of the task timer: posts the recall and the drain; TasksInProgress holds
  // until both are through.
  void ProcessTasks();

  // Asks for a recipe recall, served first at the next tick.
  void RequestRecall(int number) {
    RecallNumber = number;
    RecallRequested = true;
    if (!TasksInProgress) host_.SetTaskTimerEnabled(true);
  }

  // The tick runs only while this holds: a command or a recall waits.
  bool WorkWaiting() const { return QueuePending || RecallRequested; }

  // Empties the queue into the caller's hands (a stop sends it ahead of itself).
  std::vector<std::string> TakeAll();
  // Takes the fire and arm commands out of the queue (a stop to a unit of unknown state
  // goes ahead of them, so they must not follow it), each told to the operator.
  void DropSupersededByStop();

  int Count() const { return count_; }
  bool HasRoom() const { return count_ < kCapacity; }
  const std::string& Slot(int i) const { return CommandQueue[static_cast<std::size_t>(i)]; }

  bool QueuePending = false;
  bool QueueRawMode = false;
  bool RecallRequested = false;
  int RecallNumber = 0;
  bool TasksInProgress = false;

 private:
  void ServeRecall();
  void SendQueued();
  void Finish();
  // What a drain that failed part-way left unsent goes back ahead of what came since.
  void PutBack(const std::vector<std::string>& unsent);

  TaskHost& host_;
  std::array<std::string, kCapacity> CommandQueue;
  int count_ = 0;
  bool fullAnnounced_ = false;
  bool recallServed_ = false;
};

}  // namespace tarvix
