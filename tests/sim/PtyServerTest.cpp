// The simulated station over a real pseudo-terminal: exact bytes, the transcript, a
// client that keeps reopening the device, every wire fault, and the unit going away.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PtyClient.h"
#include "PtyServer.h"

namespace tarvix::sim {
namespace {

using namespace std::chrono_literals;
using testing::PtyClient;
using testing::TempDir;
using Clock = std::chrono::steady_clock;

// Uses lstat so that the link itself counts, even one whose target is gone; stat would follow it
// and miss a link left behind after the device vanished.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Nothing runs until a test calls start(), so a test can build its own server instead. Members are
// destroyed in reverse order: the server goes first, while the folder that holds its link still
// exists.
class PtyServerTest : public ::testing::Test {
 protected:
  void start(const std::string& model = "RV-20") { start(SimConfig::forModel(model)); }
  void start(const SimConfig& config) {
    server_ = std::make_unique<PtyServer>(config);
    link_ = dir_.file("ttySIM");
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    ASSERT_TRUE(server_->start(link_)) << server_->error();
  }

  TempDir dir_;
  std::string link_;
  std::unique_ptr<PtyServer> server_;
};

TEST_F(PtyServerTest, RepliesAreExactBytesEndedByCr) {
  start("RV-30");
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  ASSERT_TRUE(c.send(";LC:ID?\r\n"));
  EXPECT_EQ(c.readUntil('\r'), "CV,RV-30,1234,1.07,2.10,IR/GRN,2.5\r");
  EXPECT_EQ(c.exchange(";LC:EN 1"), "OK\r");
  // SS? under ;LC: answers in decimal, under ;AT: in hexadecimal digits, so the prefix is part of
  // what selects the reply.
  EXPECT_EQ(c.exchange(";LC:SS?"), "76\r");
  EXPECT_EQ(c.exchange(";AT:SS?"), "4B\r");
  EXPECT_EQ(c.exchange(";LA:H0:SP?"), "45.0\r");
  EXPECT_EQ(c.exchange(";LC:NOPE?"), "?\r");
  // One line, one reply: nothing else follows.
  EXPECT_EQ(c.readFor(100ms), "");
}

TEST_F(PtyServerTest, TranscriptHoldsEveryLineAsReceived) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  // CR LF, lone CR, lone LF, an empty line, and a CR LF split between two writes.
  ASSERT_TRUE(c.send(";LC:ID?\r\nEN 1\r;LC:EN?\n\r\n;LC:R"));
  // Completes the line begun by the last five characters of the first write: ";LC:R" and "R 50.0"
  // must be recorded as one line, ";LC:RR 50.0".
  ASSERT_TRUE(c.send("R 50.0\r"));
  // Gives the server time to take the CR on its own, so that the LF comes in a later read. That LF
  // must be dropped as the rest of a CR LF, not recorded as another empty line.
  std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(c.send("\n;LA:TA?\r\n"));
  // Six lines: the LF after the split CR adds none, while the bare CR LF in the first write counts
  // as an empty line and earns the "?" among the replies.
  ASSERT_TRUE(server_->waitForAnswered(6, 5s));
  EXPECT_EQ(server_->transcript(),
            (std::vector<std::string>{";LC:ID?", "EN 1", ";LC:EN?", "", ";LC:RR 50.0", ";LA:TA?"}));
  EXPECT_EQ(c.readReplies(6), "CV,RV-20,1234,1.07,IR/GRN,2.5\rOK\r1\r?\rOK\r25.4\r");

  server_->clearTranscript();
  EXPECT_TRUE(server_->transcript().empty());
  // The word is 131072 before enabling, as other tests on this model show. The earlier EN 1 adds
  // 65536 and 64, which makes 196672, so clearing the transcript left the unit's state alone.
  EXPECT_EQ(c.exchange(";LC:SS?"), "196672\r");  // Ok to Enable, Ok to Fire, Enabled
  EXPECT_EQ(server_->transcript(), (std::vector<std::string>{";LC:SS?"}));
}

TEST_F(PtyServerTest, DeviceIsRawBeforeAnyClientSetsItUp) {
  start();
  // A client that changes no line setting: no echo of our replies back to the server,
  // no CR LF translation of the client's line.
  PtyClient c(link_, true);
  ASSERT_TRUE(c.ok());
  ASSERT_TRUE(c.send(";LC:PM?\r\n"));
  // An echo would make the server answer its own replies without end: show only a start.
  EXPECT_EQ(c.readFor(300ms).substr(0, 40), "0\r");
  const auto lines = server_->transcript();
  // Exactly one line rules out both faults: an echoed reply would appear as a further line, and an
  // LF expanded to CR LF after the client's CR would add an empty one.
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.front(), ";LC:PM?");
}

TEST_F(PtyServerTest, LinesSentTogetherAreAnsweredInOrder) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  // All four lines go out in one write, so the server must split them itself. Each query reads
  // back the effect of the setting before it, which fails if a line is handled out of turn.
  ASSERT_TRUE(c.send(";LC:ZHS 1234\r\n;LC:ZHS?\r\n;LC:TOP 4\r\n;LC:TCT?\r\n"));
  EXPECT_EQ(c.readReplies(4), "OK\r1234\rOK\r3000\r");
}

TEST_F(PtyServerTest, SurvivesTheClientReopeningTheDevice) {
  start("RV-40");
  for (int i = 0; i < 40; ++i) {
    PtyClient c(link_);
    ASSERT_TRUE(c.ok()) << "open " << i;
    // Drops the identity reply the previous client may have left unread. It has to come before
    // sending, since the flush covers both directions and could discard this client's own line.
    c.purge();
    if (i % 5 == 4) {
      // Gone before the reply: it waits in the device until the next client purges it.
      ASSERT_TRUE(c.send(";LC:ID?\r\n"));
      // Each pass sends one line, so pass i ends with i + 1 answered, for example 5 at i = 4.
      // Without the wait the late reply could arrive after the next client's purge and be taken
      // for its answer.
      ASSERT_TRUE(server_->waitForAnswered(static_cast<std::size_t>(i) + 1, 5s));
      continue;
    }
    // Pass 10 enables the unit and is not one of the passes that leave early (4, 9, 14 and so on).
    // The word is 8 before it and 76 after it, which shows that the state outlives each client's
    // connection.
    ASSERT_EQ(c.exchange(i == 10 ? ";LC:EN 1" : ";LC:SS?"), i == 10 ? "OK\r" : (i > 10 ? "76\r" : "8\r")) << i;
  }
  EXPECT_TRUE(server_->running());
  EXPECT_TRUE(server_->waitForLines(40, 5s));
}

TEST_F(PtyServerTest, StationChangesApplyWhileServing) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  SimFaults f;
  f.overTemp = true;
  server_->setStationFaults(f);
  // 2048 is bit 11 alone: the fault also takes away the 131072 that the idle unit reports.
  EXPECT_EQ(c.exchange(";LC:SS?"), "2048\r");
  server_->setStationFaults({});
  server_->forceStatusWord(0x80000000u);
  // The word is printed as a signed 32-bit number, so the top bit alone reads as the lowest
  // negative value.
  EXPECT_EQ(c.exchange(";LC:SS?"), "-2147483648\r");
  // An empty optional lifts the forced word, and the station's own status counts again.
  server_->forceStatusWord(std::nullopt);
  server_->withStation([](SimStation& s) { s.readings().focusReading = 4095; });
  EXPECT_EQ(c.exchange(";LC:AFL?"), "4095\r");
  EXPECT_EQ(c.exchange(";LC:EN 1"), "OK\r");
  // withStation hands back what the callback returns, so the state is checked in the station
  // itself and not through another reply.
  EXPECT_TRUE(server_->withStation([](SimStation& s) { return s.laserEnabled(); }));
}

TEST_F(PtyServerTest, SilentUnitSaysNothingButHearsTheLine) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setSilent(true);
  // Plain send, because exchange would wait its full five seconds for a CR that does not come.
  ASSERT_TRUE(c.send(";LC:EN 1\r\n"));
  EXPECT_EQ(c.readFor(300ms), "");
  EXPECT_EQ(server_->transcript(), (std::vector<std::string>{";LC:EN 1"}));
  server_->setSilent(false);
  EXPECT_EQ(c.exchange(";LC:EN?"), "0\r");  // a silent unit did not act on the line either

  server_->setSilentFor("SS");
  ASSERT_TRUE(c.send(";LC:SS?\r\n"));
  EXPECT_EQ(c.readFor(200ms), "");
  // The first bytes to arrive belong to PM?, so the SS? reply was left out and not merely delayed.
  EXPECT_EQ(c.exchange(";LC:PM?"), "0\r");
  server_->setSilentFor("SS", false);
  EXPECT_EQ(c.exchange(";LC:SS?"), "131072\r");
}

TEST_F(PtyServerTest, SlowReplyComesNoSoonerThanTheDelay) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setSlowReply(150ms);
  // Taken before the line is sent, so the measured span can't be shorter than the server's delay.
  const auto t0 = Clock::now();
  EXPECT_EQ(c.exchange(";LC:PM?"), "0\r");
  EXPECT_GE(Clock::now() - t0, 150ms);
}

TEST_F(PtyServerTest, TheRecordTimesEachLineItsAnswerAndEachOpenAndClose) {
  start();
  const auto beforeOpen = Clock::now();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  const auto afterOpen = Clock::now();
  // The server notices an open in its own time, so this polls for up to 500 rounds of 1 ms instead
  // of checking at once.
  for (int i = 0; i < 500 && server_->opens().empty(); ++i) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(server_->opens().size(), 1u) << "one client, one open; the unit's own descriptor is not one";
  EXPECT_GE(server_->opens()[0], beforeOpen);

  server_->setSlowReply(150ms);
  const auto beforeSlow = Clock::now();
  EXPECT_EQ(c.exchange(";LC:PM?"), "0\r");
  const auto afterSlow = Clock::now();
  server_->setSlowReply(0ms);
  server_->setSilentFor("BC");
  ASSERT_TRUE(c.send(";LC:BC?\r\n"));
  // A line met with silence still counts as answered. Waiting for it here puts its times before
  // the pause that the 60 ms check below relies on.
  ASSERT_TRUE(server_->waitForAnswered(2, 5s));
  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(c.exchange(";LC:RR?"), "10\r");

  const std::vector<HeardLine> record = server_->record();
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record[0].line, ";LC:PM?");
  // Stamped when the line came and when its answer went, both inside the client's window.
  EXPECT_GE(record[0].arrived, afterOpen);
  EXPECT_GE(record[0].arrived, beforeSlow);
  EXPECT_TRUE(record[0].replied);
  EXPECT_GE(record[0].answered - record[0].arrived, 150ms);
  EXPECT_LE(record[0].answered, afterSlow);
  // A silent unit answers nothing: its answer time is its arrival time.
  EXPECT_FALSE(record[1].replied);
  EXPECT_EQ(record[1].answered, record[1].arrived);
  // The next line is stamped when it comes, not when the unit gets round to it.
  EXPECT_GE(record[2].arrived - record[1].answered, 60ms);
  EXPECT_TRUE(server_->closes().empty());
  c.close();
  for (int i = 0; i < 500 && server_->closes().empty(); ++i) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(server_->closes().size(), 1u);
  EXPECT_GE(server_->closes()[0], record[2].answered);
  // One call empties the line record and the open and close times along with the transcript.
  server_->clearTranscript();
  EXPECT_TRUE(server_->record().empty());
  EXPECT_TRUE(server_->opens().empty());
  EXPECT_TRUE(server_->closes().empty());
}

// The timed observer is told each line with the times the record keeps for it, the
// answer as written; the plain observer is told the same line and answer.
TEST_F(PtyServerTest, TheTimedObserverSeesEachLineWithItsRecordedTimes) {
  start();
  // Guards both lists, which the observers fill while the test is reading them.
  std::mutex seenMutex;
  std::vector<std::pair<HeardLine, std::string>> timed;
  std::vector<std::pair<std::string, std::string>> plain;
  server_->setTimedObserver([&](const HeardLine& heard, const std::string& written) {
    std::lock_guard<std::mutex> lock(seenMutex);
    timed.emplace_back(heard, written);
  });
  // The observer is told after the answer has gone: wait for it before changing it.
  const auto told = [&](const auto& seen, std::size_t n) {
    for (int i = 0; i < 5000; ++i) {
      {
        std::lock_guard<std::mutex> lock(seenMutex);
        if (seen.size() >= n) return true;
      }
      std::this_thread::sleep_for(1ms);
    }
    return false;
  };
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setSlowReply(80ms);
  EXPECT_EQ(c.exchange(";LC:PM?"), "0\r");
  server_->setSlowReply(0ms);
  server_->setSilent(true);
  ASSERT_TRUE(c.send(";LC:FL 0\r\n"));
  // Silence must stay on until this line has been handled, or it could get a reply; the observer
  // must also have seen it before being replaced.
  ASSERT_TRUE(told(timed, 2));
  server_->setSilent(false);
  // Takes the place of the timed observer, which is why that one ends with two lines although the
  // record reaches four.
  server_->setObserver([&](const std::string& line, const std::string& written) {
    std::lock_guard<std::mutex> lock(seenMutex);
    plain.emplace_back(line, written);
  });
  EXPECT_EQ(c.exchange(";LC:RR?"), "10\r");
  ASSERT_TRUE(told(plain, 1));
  // Removes the last observer before the lists it refers to go out of scope; the server outlives
  // them. The BC? line that follows must therefore show up in neither list.
  server_->setObserver({});
  EXPECT_EQ(c.exchange(";LC:BC?"), "1\r");
  // The client can have its CR before the record entry is complete, so all four are awaited before
  // the record is copied.
  ASSERT_TRUE(server_->waitForAnswered(4, 5s));

  const std::vector<HeardLine> record = server_->record();
  std::lock_guard<std::mutex> lock(seenMutex);
  ASSERT_EQ(timed.size(), 2u);
  ASSERT_EQ(record.size(), 4u);
  for (std::size_t i = 0; i < timed.size(); ++i) {
    EXPECT_EQ(timed[i].first.line, record[i].line);
    EXPECT_EQ(timed[i].first.arrived, record[i].arrived) << i;
    EXPECT_EQ(timed[i].first.answered, record[i].answered) << i;
    EXPECT_EQ(timed[i].first.replied, record[i].replied) << i;
  }
  EXPECT_EQ(timed[0].second, "0\r");
  EXPECT_GE(timed[0].first.answered - timed[0].first.arrived, 80ms);
  EXPECT_EQ(timed[1].second, "");
  EXPECT_FALSE(timed[1].first.replied);
  EXPECT_EQ(plain, (std::vector<std::pair<std::string, std::string>>{{";LC:RR?", "10\r"}}));
}

TEST_F(PtyServerTest, SplitReplyArrivesWholeInSeveralWrites) {
  start("RV-30");
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setSplitReply(4, 15ms);
  const std::string expected = "CV,RV-30,1234,1.07,2.10,IR/GRN,2.5\r";  // 35 bytes: 9 chunks
  const auto t0 = Clock::now();
  EXPECT_EQ(c.exchange(";LC:ID?"), expected);
  // Nine chunks have eight pauses between them: 35 bytes are 8 chunks of 4 and one of 3, so at
  // least 120 ms pass.
  EXPECT_GE(Clock::now() - t0, 8 * 15ms);
  server_->setSplitReply(0);
  EXPECT_EQ(c.exchange(";LC:PM?"), "0\r");
}

TEST_F(PtyServerTest, GarbageRepliesForAllOrNamedCommands) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setGarbageFor("SS");
  EXPECT_EQ(c.exchange(";LC:SS?"), "zz\r");
  EXPECT_EQ(c.exchange(";LC:PM?"), "0\r");
  // A bare name covers the ;LC: command; the same name under ;AT: keeps its real reply.
  EXPECT_EQ(c.exchange(";AT:SS?"), "4B\r");
  server_->setGarbage(true, "1.2.x");
  EXPECT_EQ(c.exchange(";LC:PM?"), "1.2.x\r");
  EXPECT_EQ(c.exchange(";LC:EN 1"), "1.2.x\r");
  server_->clearWireFaults();
  EXPECT_EQ(c.exchange(";LC:EN?"), "1\r");  // the garbled setting was still taken
}

TEST_F(PtyServerTest, ExtraBytesFollowTheCrInTheSameWrite) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setExtraAfterReply("junk");
  ASSERT_TRUE(c.send(";LC:EN?\r\n"));
  // Two bytes of reply and four of extra. A fixed count is used because a read that stops at the
  // CR may or may not have picked up what follows it.
  EXPECT_EQ(c.readBytes(6, 5s), "0\rjunk");
  server_->setExtraAfterReply("");
  c.purge();
  EXPECT_EQ(c.exchange(";LC:EN?"), "0\r");
}

TEST_F(PtyServerTest, ReplyOverridesNameCommands) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setReplyOverride("ZSC", "-15");
  // The prefix is written out to reach the ;AT: command, and the ;LC:SS? check below shows that
  // its namesake is untouched.
  server_->setReplyOverride(";AT:SS", "C1");
  EXPECT_EQ(c.exchange(";LC:ZSC?"), "-15\r");
  EXPECT_EQ(c.exchange(";AT:SS?"), "C1\r");
  EXPECT_EQ(c.exchange(";LC:SS?"), "131072\r");
  server_->clearReplyOverride("ZSC");
  EXPECT_EQ(c.exchange(";LC:ZSC?"), "0\r");
}

TEST_F(PtyServerTest, PacedRepliesTakeTheirWireTime) {
  start("RV-30");
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setPacing(true);
  const std::string expected = "CV,RV-30,1234,1.07,2.10,IR/GRN,2.5\r";
  // 35 reply characters and 9 command characters give 44 character times as the lower bound.
  const auto t0 = Clock::now();
  EXPECT_EQ(c.exchange(";LC:ID?"), expected);
  // The reply's characters, and the command's own crossing before the unit could answer.
  EXPECT_GE(Clock::now() - t0, kCharacterTime * static_cast<long>(expected.size() + std::string(";LC:ID?\r\n").size()));
}

TEST_F(PtyServerTest, HangUpMakesTheDeviceDisappear) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  ASSERT_EQ(c.exchange(";LC:PM?"), "0\r");
  // Kept from before the hang-up, so that the device can be tried by its own path as well as
  // through the link.
  const std::string slave = server_->slavePath();
  server_->hangUp();
  EXPECT_TRUE(server_->hungUp());
  EXPECT_FALSE(server_->running());
  EXPECT_FALSE(Exists(link_));
  EXPECT_TRUE(c.hungUp());
  EXPECT_FALSE(PtyClient(link_).ok());
  EXPECT_FALSE(PtyClient(slave).ok());
  server_->stop();  // a second stop is harmless
}

TEST_F(PtyServerTest, HangUpOnANamedLine) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setHangUpOn("SS");
  ASSERT_EQ(c.exchange(";LC:PM?"), "0\r");
  ASSERT_TRUE(c.send(";LC:SS?\r\n"));
  EXPECT_TRUE(c.hungUp());
  // The line that caused the hang-up counts as the second answered one. The client may notice the
  // loss first, so this wait comes before the server's state and the link are checked.
  EXPECT_TRUE(server_->waitForAnswered(2, 5s));
  EXPECT_TRUE(server_->hungUp());
  EXPECT_FALSE(Exists(link_));
  EXPECT_EQ(server_->transcript().back(), ";LC:SS?");
}

TEST_F(PtyServerTest, StopRemovesTheLinkAndAnExistingLinkIsReplaced) {
  const std::string link = dir_.file("com1");
  // A dangling link, which start() must replace although its target does not exist.
  ASSERT_EQ(::symlink("/nonexistent/old", link.c_str()), 0);
  PtyServer server(SimConfig::forModel("RV-10"));
  ASSERT_TRUE(server.start(link)) << server.error();
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), server.slavePath());
  {
    PtyClient c(link);
    EXPECT_EQ(c.exchange(";LC:ID?"), "CV,RV-10,1234,1.07,IR/GRN,2.5\r");
  }
  server.stop();
  EXPECT_FALSE(Exists(link));
}

TEST_F(PtyServerTest, RefusesToReplaceAFileThatIsNotALink) {
  const std::string path = dir_.file("regular");
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the server looks at it.
  std::ofstream(path) << "keep me";
  PtyServer server;
  EXPECT_FALSE(server.start(path));
  EXPECT_NE(server.error(), "");
  std::ifstream in(path);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "keep me");
}

TEST_F(PtyServerTest, WaitingForLinesTimesOutWhenNothingComes) {
  start();
  EXPECT_FALSE(server_->waitForLines(1, 50ms));
  EXPECT_TRUE(server_->transcript().empty());
}

TEST_F(PtyServerTest, StopEndsASlowReplyAtOnce) {
  start();
  PtyClient c(link_);
  ASSERT_TRUE(c.ok());
  server_->setSlowReply(std::chrono::hours(1));
  ASSERT_TRUE(c.send(";LC:PM?\r\n"));
  // Waits for the line to be heard, not answered, since the answer is an hour away; stop() then
  // has a pending delay to break off.
  ASSERT_TRUE(server_->waitForLines(1, 5s));
  server_->stop();  // returns: the test would hang otherwise
  EXPECT_FALSE(Exists(link_));
}

}  // namespace
}  // namespace tarvix::sim
