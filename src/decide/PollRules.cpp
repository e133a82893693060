/*
 * Sorts one query's outcome into value, silence or unreadable text, words it for the label, and
 * reduces a run of polls to single begin and end events. Only the outage watch keeps state between
 * calls.
 */
#include "decide/PollRules.h"

#include "link/LineFormat.h"

namespace tarvix {

PollReading ReadPollReply(const std::string& reply, bool timedOut, bool cut) {
  PollReading reading;
  if (timedOut) {
    reading.EndsPoll = true;
    return reading;
  }
  if (reply.empty() && !cut) return reading;
  if (const auto value = cut ? std::nullopt : ToInt32(reply)) {
    reading.State = ReplyState::Value;
    reading.Value = *value;
  } else {
    reading.State = ReplyState::Unreadable;
  }
  return reading;
}

std::string StatusCaption(const PollReading& reading) {
  switch (reading.State) {
    case ReplyState::Value:
      // The cast shows the word's bits: a Value of -1 reads 4294967295.
      return "Status: " + std::to_string(static_cast<std::uint32_t>(reading.Value));
    case ReplyState::Unreadable:
      return "Status: unreadable reply";
    case ReplyState::NoReply:
      break;
  }
  return "Status: no reply";
}

OutageWatch::Event OutageWatch::Step(bool answered) {
  // Polls answered, missed, missed, answered give None, Began, None, Ended.
  if (answered == !silent_) return Event::None;
  silent_ = !answered;
  return silent_ ? Event::Began : Event::Ended;
}

}  // namespace tarvix
