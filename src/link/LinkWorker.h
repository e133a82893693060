#pragma once
// The link worker: the one thread that talks to the unit. It owns the exchange routines
// (and through them the serial port and the communication log) and runs jobs posted by
// the window, one at a time, each whole, in posting order, so exchanges never overlap
// and every line still waits for its reply. A job hands what it learnt back through
// Deliver(), which reaches the window's thread through one narrow interface.
//
// The stop lane: a job posted with PostStop() goes ahead of every queued one. A job in
// flight is cut short for it: its exchange in flight keeps its reply when that comes
// within kStopGraceMs of the line (an answering unit always does), a longer wait is
// given up as no reply, and the job's further exchanges are not sent. The job sees
// Cut() and reports itself as not complete.
//
// Inline mode runs every job on the caller at once and delivers at once (an error
// escapes to the caller, as from a plain call), for tests that drive the window step by
// step; the panel runs threaded, and a job's error is delivered to the window's thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvix {

class Communication;

// Where results go: the window's thread, in the order delivered.
class ResultPoster {
 public:
  virtual ~ResultPoster() = default;
  virtual void Post(std::function<void()> apply) = 0;
};

enum class LinkMode { Inline, Threaded };

class LinkWorker {
 public:
  using Job = std::function<void(Communication&)>;

  // How long a stop lets the exchange in flight wait for its reply. An answering unit
  // answers within a few milliseconds at 57600 bit/s (the longest reply, the identity,
  // takes 11 ms on the wire); a wait beyond this is a late or silent unit.
  static constexpr int kStopGraceMs = 50;

  LinkWorker(Communication& comm, ResultPoster& poster, LinkMode mode);
  ~LinkWorker();
  LinkWorker(const LinkWorker&) = delete;
  LinkWorker& operator=(const LinkWorker&) = delete;

  LinkMode Mode() const { return mode_; }

  // Queues a job behind every job posted before it.
  void Post(Job job);
  // Queues a job ahead of every ordinary job (behind earlier stops), and cuts the job
  // in flight short for it.
  void PostStop(Job job);
  // From a job: hands a result to the window's thread.
  void Deliver(std::function<void()> apply);

  // A job that returns a result, and what the window's thread does with it.
  template <typename Exchange, typename Apply>
  void PostFor(Exchange exchange, Apply apply) {
    Post(Chain(std::move(exchange), std::move(apply)));
  }
  template <typename Exchange, typename Apply>
  void PostStopFor(Exchange exchange, Apply apply) {
    PostStop(Chain(std::move(exchange), std::move(apply)));
  }

  // True while a stop waits behind the job in flight: that job's exchanges are not sent.
  bool Cut() const { return cut_.load(); }
  // How many stops have been posted: a command queued before a stop that would fire or
  // arm the laser is not sent after it.
  std::uint64_t StopsPosted() const { return stopsPosted_.load(); }
  // True when no job runs or waits.
  bool Idle() const;
  // Jobs waiting and running (tests and the benchmark wait on it).
  int Pending() const;

  // Drops every waiting ordinary job, lets the job in flight and the waiting stops
  // finish, and ends the thread. Nothing runs afterwards.
  void Shutdown();

 private:
  template <typename Exchange, typename Apply>
  Job Chain(Exchange exchange, Apply apply) {
    return [this, exchange = std::move(exchange), apply = std::move(apply)](Communication& comm) mutable {
      auto result = exchange(comm);
      Deliver([apply = std::move(apply), result = std::move(result)]() mutable { apply(result); });
    };
  }
  void Loop();

  Communication& comm_;
  ResultPoster& poster_;
  const LinkMode mode_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> stops_;
  std::deque<Job> jobs_;
  bool running_ = false;      // a job is in flight
  bool runningStop_ = false;  // and it is a stop
  bool shutdown_ = false;
  std::atomic<bool> cut_{false};
  std::atomic<std::uint64_t> stopsPosted_{0};
  std::thread thread_;
};

}  // namespace tarvix
