// The line pacing of the simulated station without a pseudo-terminal: how long a run of
// characters takes on the line, and when each write of a reply is due.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "WireFaults.h"

namespace tarvix::sim {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

TEST(LineTime, ElevenBitsACharacterAt57600RoundedUpToTheNanosecond) {
  struct Case {
    std::size_t characters;
    nanoseconds time;
  };
  const std::vector<Case> cases = {
      {0, 0ns},
      {1, 190973ns},        // 190972.2 ns
      {2, 381945ns},        // 381944.4 ns
      {9, 1718750ns},       // ";LC:SS?" with CR LF, exactly
      {16, 3055556ns},      // that line and its reply "131072" CR
      {36, 6875000ns},
      {1000, 190972223ns},  // 1000 x 190972 ns would be 222 ns short
      {57600, 11s},
  };
  for (const auto& c : cases) EXPECT_EQ(LineTime(c.characters), c.time) << c.characters;
}

WireFaults With(bool pace, std::chrono::milliseconds delay = 0ms, std::size_t chunk = 0,
                std::chrono::milliseconds pause = 5ms) {
  WireFaults f;
  f.pace = pace;
  f.replyDelay = delay;
  f.splitChunk = chunk;
  f.splitPause = pause;
  return f;
}

TEST(ReplySchedule, EveryWriteIsTimedFromTheLinesArrival) {
  struct Case {
    std::string name;
    std::size_t lineCharacters;
    std::size_t replySize;
    WireFaults faults;
    std::vector<ReplyWrite> writes;
  };
  const std::vector<Case> cases = {
      {"unpaced: at once, whole", 9, 7, With(false), {{0, 7, 0ns}}},
      {"unpaced, slow", 9, 7, With(false, 150ms), {{0, 7, 150ms}}},
      {"unpaced, split", 9, 10, With(false, 0ms, 4, 15ms), {{0, 4, 0ns}, {4, 4, 15ms}, {8, 2, 30ms}}},
      {"unpaced, slow and split", 9, 5, With(false, 100ms, 3, 5ms), {{0, 3, 100ms}, {3, 2, 105ms}}},
      // ";LC:SS?" CR LF crosses in 9 characters' time; "131072" CR follows, one
      // character at a time, each once it has crossed too.
      {"paced",
       9,
       7,
       With(true),
       {{0, 1, 1909723ns},
        {1, 1, 2100695ns},
        {2, 1, 2291667ns},
        {3, 1, 2482639ns},
        {4, 1, 2673612ns},
        {5, 1, 2864584ns},
        {6, 1, 3055556ns}}},
      {"paced, slow", 2, 2, With(true, 20ms), {{0, 1, 20ms + 572917ns}, {1, 1, 20ms + 763889ns}}},
      {"paced, split: the pauses come on top",
       0,
       5,
       With(true, 0ms, 2, 5ms),
       {{0, 1, 190973ns},
        {1, 1, 381945ns},
        {2, 1, 5ms + 572917ns},
        {3, 1, 5ms + 763889ns},
        {4, 1, 10ms + 954862ns}}},
      {"nothing to write", 9, 0, With(true), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplySchedule(c.lineCharacters, c.replySize, c.faults), c.writes) << c.name;
  }
}

TEST(ReplySchedule, ALongPacedReplyKeepsTheLinesRateToTheLastCharacter) {
  // Each character's time comes from the one moment the line arrived: the rounding of
  // one character's time does not add up, and no write is due before its time.
  const std::size_t size = 5000;
  const auto writes = ReplySchedule(9, size, With(true));
  ASSERT_EQ(writes.size(), size);
  for (std::size_t i = 0; i < size; ++i) {
    EXPECT_EQ(writes[i].offset, i);
    EXPECT_EQ(writes[i].size, 1u);
    // due >= 11 bits x characters / 57600 bit/s, compared in whole numbers
    EXPECT_GE(writes[i].due * 57600, nanoseconds(11'000'000'000LL) * static_cast<long long>(9 + i + 1)) << i;
    EXPECT_EQ(writes[i].due, LineTime(9 + i + 1)) << i;
    if (i > 0) {
      const auto gap = writes[i].due - writes[i - 1].due;
      EXPECT_TRUE(gap == 190972ns || gap == 190973ns) << i << ": " << gap.count();
    }
  }
  EXPECT_EQ(writes.back().due, 956579862ns);  // 5009 characters: 956.579861 ms
}

}  // namespace
}  // namespace tarvix::sim
