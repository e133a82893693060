// The link worker against a unit played by hand on a pseudo-terminal: jobs one at a time
// in posting order, a stop ahead of every queued job, a silent wait given up within the
// grace for it, and a reply that comes late dropped instead of taken as a later line's.

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "PortFixture.h"
#include "link/CommLog.h"
#include "link/Communication.h"
#include "link/LinkWorker.h"

namespace tarvix::test {
namespace {

using namespace std::chrono_literals;

// Results as the window's thread would get them, kept in order.
class RecordingPoster : public ResultPoster {
 public:
  void Post(std::function<void()> apply) override {
    std::lock_guard<std::mutex> lock(mutex_);
    applies_.push_back(std::move(apply));
  }
  void RunAll() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      now.swap(applies_);
    }
    for (auto& apply : now) apply();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> applies_;
};

class Worker : public PortFixture {
 protected:
  Worker() {
    port.SetResponseTime(5000);
    comm.SetStopGraceMs(LinkWorker::kStopGraceMs);
    comm.SetStopCheck([] { return false; });
  }
  ~Worker() override { worker.Shutdown(); }

  // Waits until the worker has run everything posted.
  bool Settle(std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!worker.Idle()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  CommLog log;
  Communication comm{port, log};
  RecordingPoster poster;
  LinkWorker worker{comm, poster, LinkMode::Threaded};
};

TEST_F(Worker, JobsRunOneAtATimeInPostingOrderAndDeliverInOrder) {
  std::vector<std::string> applied;
  for (const char* command : {"RR", "BC", "PM"}) {
    worker.PostFor([command](Communication& c) { return c.QueryDevice(command); },
                   [&applied](const std::string& reply) { applied.push_back(reply); });
  }
  // Each line waits for its reply before the next goes out.
  for (const char* line : {";LC:RR?\r\n", ";LC:BC?\r\n", ";LC:PM?\r\n"}) {
    ASSERT_EQ(pty.ReadUntil("\r\n"), line);
    EXPECT_EQ(pty.ReadFor(60ms), "") << "no line before the reply to " << line;
    pty.Write(std::string(line).substr(4, 2) + "\r");
  }
  ASSERT_TRUE(Settle());
  poster.RunAll();
  EXPECT_EQ(applied, (std::vector<std::string>{"RR", "BC", "PM"}));
}

TEST_F(Worker, AStopGoesAheadOfQueuedJobsAndCutsASilentWaitAfterTheGrace) {
  std::vector<std::string> later;
  bool cut = false;
  worker.Post([&](Communication& c) {
    c.QueryDevice("SS");  // the unit stays silent
    cut = c.Cutting();
    c.QueryDevice("ZSS");  // the rest of the job is dropped
  });
  worker.Post([&](Communication& c) { later.push_back(c.QueryDevice("RR")); });
  ASSERT_EQ(pty.ReadUntil("\r\n"), ";LC:SS?\r\n");
  const auto pressed = std::chrono::steady_clock::now();
  bool answered = false;
  worker.PostStop([&](Communication& c) { c.SendStopCommand("FL 0", &answered); });
  ASSERT_EQ(pty.ReadUntil("\r\n", 3000ms), ";LC:FL 0\r\n") << "the stop is the next line, not ZSS or RR";
  const long long waited = MsSince(pressed);
  EXPECT_GE(waited, LinkWorker::kStopGraceMs) << "the reply in flight had its grace";
  EXPECT_LT(waited, 2000) << "a silent wait is given up, not waited out";
  // The unit answers late, in order: the poll's line first, then the stop's.
  pty.Write("0\r");
  std::this_thread::sleep_for(30ms);
  pty.Write("OK\r");
  ASSERT_EQ(pty.ReadUntil("\r\n"), ";LC:RR?\r\n") << "the queued job follows the stop";
  pty.Write("10\r");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(cut);
  EXPECT_TRUE(answered);
  EXPECT_EQ(later, (std::vector<std::string>{"10"}));
}

TEST_F(Worker, AnAnsweringUnitsReplyInFlightIsKeptWhenAStopComes) {
  std::string reply;
  worker.Post([&](Communication& c) { reply = c.QueryDevice("SS"); });
  ASSERT_EQ(pty.ReadUntil("\r\n"), ";LC:SS?\r\n");
  worker.PostStop([](Communication& c) { c.SendStopCommand("FL 0"); });
  std::this_thread::sleep_for(5ms);
  pty.Write("128\r");  // within the grace
  ASSERT_EQ(pty.ReadUntil("\r\n", 3000ms), ";LC:FL 0\r\n");
  pty.Write("OK\r");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(reply, "128");
}

TEST_F(Worker, AReplyThatComesAfterItsWaitWasGivenUpIsNotTheStopsAnswer) {
  worker.Post([](Communication& c) { c.QueryDevice("SS"); });
  ASSERT_EQ(pty.ReadUntil("\r\n"), ";LC:SS?\r\n");
  std::string stopReply;
  bool answered = false;
  worker.PostStop([&](Communication& c) { stopReply = c.SendStopCommand("FL 0", &answered); });
  ASSERT_EQ(pty.ReadUntil("\r\n", 3000ms), ";LC:FL 0\r\n");
  // A late unit answers in order: first the poll's line, then the stop.
  pty.Write("128\r");
  std::this_thread::sleep_for(30ms);
  pty.Write("OK\r");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(stopReply, "OK");
  EXPECT_TRUE(answered);
}

TEST_F(Worker, InlineRunsEachJobOnTheCallerAtOnce) {
  RecordingPoster unused;
  LinkWorker inlineWorker(comm, unused, LinkMode::Inline);
  std::string got;
  auto reply = Async([&] {
    inlineWorker.PostFor([](Communication& c) { return c.QueryDevice("RR"); },
                         [&got](const std::string& r) { got = r; });
    return got;
  });
  ASSERT_EQ(pty.ReadUntil("\r\n"), ";LC:RR?\r\n");
  pty.Write("10\r");
  EXPECT_EQ(reply.get(), "10") << "delivered before the post returned";
}

TEST_F(Worker, ShutdownDropsWaitingJobsButRunsWaitingStops) {
  worker.Post([](Communication& c) { c.QueryDevice("SS"); });
  ASSERT_EQ(pty.ReadUntil("\r\n"), ";LC:SS?\r\n");
  worker.Post([](Communication& c) { c.QueryDevice("RR"); });
  worker.PostStop([](Communication& c) { c.SendStopCommand("EN 0"); });
  auto done = Async([&] { worker.Shutdown(); });
  ASSERT_EQ(pty.ReadUntil("\r\n", 3000ms), ";LC:EN 0\r\n");
  pty.Write("OK\r");
  done.get();
  EXPECT_EQ(pty.ReadFor(100ms), "") << "the waiting job never runs";
}

}  // namespace
}  // namespace tarvix::test
