#pragma once
// What one status poll makes of the unit's replies. A reply that did not come, or that
// does not read as a number, leaves the status unknown: it is never taken as a word with
// every bit clear, which would show a silent unit as a safe, idle laser. After the first
// query that waited out its response time the rest of the poll is skipped, so a silent
// unit costs one response time per poll.

#include <cstdint>
#include <string>

namespace tarvix {

enum class ReplyState {
  Value,       // a decimal 32-bit integer
  NoReply,     // nothing in time, or an empty line
  Unreadable,  // a line that is not a decimal 32-bit integer
};

struct PollReading {
  ReplyState State = ReplyState::NoReply;
  std::int32_t Value = 0;  // meaningful for ReplyState::Value only
  bool EndsPoll = false;   // the query waited out its response time: ask nothing more
};

// `timedOut`: the read ended without the end-of-response marker (silence, a partial
// line, or the device gone). `cut`: the reply was longer than the exchange keeps, so
// whatever its first bytes say, it is not a status.
PollReading ReadPollReply(const std::string& reply, bool timedOut, bool cut = false);

// The caption of the system status label: "Status: " and the word read as unsigned,
// or what stands in its place when the status is unknown.
std::string StatusCaption(const PollReading& reading);

// Follows the unit's silence from poll to poll so that an outage is reported once when
// it begins and once when it ends.
class OutageWatch {
 public:
  enum class Event { None, Began, Ended };
  // One poll has ended; `answered` is false when one of its queries timed out.
  Event Step(bool answered);
  bool Silent() const { return silent_; }

 private:
  bool silent_ = false;
};

// The communication log's lines for the two events.
inline constexpr const char* kOutageBeganLog = "No reply from the unit: status unknown";
inline constexpr const char* kOutageEndedLog = "The unit answers again";

}  // namespace tarvix
