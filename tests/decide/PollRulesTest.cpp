// The poll's rule for a status reply: a number is the status, anything else leaves it
// unknown, and only a time-out ends the poll. An outage is reported when it begins and
// when it ends, once each.

#include <gtest/gtest.h>

#include "decide/PollRules.h"

namespace tarvix {
namespace {

TEST(PollRules, WhatAReplyMakesOfTheStatus) {
  struct Case {
    std::string name;
    std::string reply;
    bool timedOut;
    ReplyState state;
    std::int32_t value;
    bool endsPoll;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {"a word", "128", false, ReplyState::Value, 128, false, "Status: 128"},
      {"zero is a real all clear", "0", false, ReplyState::Value, 0, false, "Status: 0"},
      {"bit 31 reads unsigned", "-2147483648", false, ReplyState::Value, INT32_MIN, false,
       "Status: 2147483648"},
      {"silence", "", true, ReplyState::NoReply, 0, true, "Status: no reply"},
      {"a line cut off by the time-out", "12", true, ReplyState::NoReply, 0, true,
       "Status: no reply"},
      {"an empty line", "", false, ReplyState::NoReply, 0, false, "Status: no reply"},
      {"not a number", "zz", false, ReplyState::Unreadable, 0, false,
       "Status: unreadable reply"},
      {"a number with trailing text", "12?", false, ReplyState::Unreadable, 0, false,
       "Status: unreadable reply"},
      {"beyond 32 bits", "4294967296", false, ReplyState::Unreadable, 0, false,
       "Status: unreadable reply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PollReading reading = ReadPollReply(c.reply, c.timedOut);
    EXPECT_EQ(reading.State, c.state);
    if (c.state == ReplyState::Value) {
      EXPECT_EQ(reading.Value, c.value);
    }
    EXPECT_EQ(reading.EndsPoll, c.endsPoll);
    EXPECT_EQ(StatusCaption(reading), c.caption);
  }
  // A reply longer than the exchange keeps was cut: even a number at its start is no
  // status, and the poll goes on.
  const PollReading cut = ReadPollReply("5", false, true);
  EXPECT_EQ(cut.State, ReplyState::Unreadable);
  EXPECT_FALSE(cut.EndsPoll);
  EXPECT_EQ(ReadPollReply("", false, true).State, ReplyState::Unreadable);
}

TEST(PollRules, AnOutageIsReportedOnceWhenItBeginsAndOnceWhenItEnds) {
  using Event = OutageWatch::Event;
  struct Step {
    bool answered;
    Event event;
    bool silent;
  };
  // Answered polls, an outage of three polls, the return, and a second outage.
  const std::vector<Step> steps = {
      {true, Event::None, false},  {true, Event::None, false},  {false, Event::Began, true},
      {false, Event::None, true},  {false, Event::None, true},  {true, Event::Ended, false},
      {true, Event::None, false},  {false, Event::Began, true}, {true, Event::Ended, false},
  };
  OutageWatch watch;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("poll " + std::to_string(i));
    EXPECT_EQ(watch.Step(steps[i].answered), steps[i].event);
    EXPECT_EQ(watch.Silent(), steps[i].silent);
  }
}

}  // namespace
}  // namespace tarvix
