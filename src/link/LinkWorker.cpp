#include "link/LinkWorker.h"

#include <exception>

#include "link/Communication.h"

namespace tarvix {

LinkWorker::LinkWorker(Communication& comm, ResultPoster& poster, LinkMode mode)
    : comm_(comm), poster_(poster), mode_(mode) {
  comm_.SetCutCheck([this] { return Cut(); });
  if (mode_ == LinkMode::Threaded) thread_ = std::thread([this] { Loop(); });
}

LinkWorker::~LinkWorker() {
  Shutdown();
  comm_.SetCutCheck({});
}

void LinkWorker::Post(Job job) {
  if (mode_ == LinkMode::Inline) {
    if (!shutdown_) job(comm_);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutdown_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void LinkWorker::PostStop(Job job) {
  ++stopsPosted_;
  if (mode_ == LinkMode::Inline) {
    if (!shutdown_) job(comm_);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutdown_ && !running_ && !thread_.joinable()) return;
    stops_.push_back(std::move(job));
    // The job in flight gives way: its exchanges stop until the stop has gone out. A
    // stop in flight is not cut: the next one follows it.
    if (running_ && !runningStop_) cut_ = true;
  }
  wake_.notify_one();
}

void LinkWorker::Deliver(std::function<void()> apply) {
  if (mode_ == LinkMode::Inline) {
    apply();
    return;
  }
  poster_.Post(std::move(apply));
}

bool LinkWorker::Idle() const { return Pending() == 0; }

int LinkWorker::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(stops_.size() + jobs_.size()) + (running_ ? 1 : 0);
}

void LinkWorker::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shutdown_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void LinkWorker::Loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return shutdown_ || !stops_.empty() || !jobs_.empty(); });
      if (!stops_.empty()) {
        job = std::move(stops_.front());
        stops_.pop_front();
        cut_ = false;
        runningStop_ = true;
      } else if (!jobs_.empty()) {
        job = std::move(jobs_.front());
        jobs_.pop_front();
        runningStop_ = false;
      } else {
        return;  // shut down, and nothing left to stop
      }
      running_ = true;
    }
    try {
      job(comm_);
    } catch (...) {
      // What escapes a job is the window's to report, in its one place for errors.
      poster_.Post([error = std::current_exception()] { std::rethrow_exception(error); });
    }
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    runningStop_ = false;
  }
}

}  // namespace tarvix
