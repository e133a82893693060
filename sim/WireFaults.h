#pragma once
// How the simulated station misbehaves on the wire, and what it writes for one line.
//
// Lines are named by keys (see LineKeys): "ZSC" names every ";LC:ZSC..." line, "ZSC?"
// only the query, ";AT:SS" the attenuator query, ";LC:EN 1" exactly that line.

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tarvix::sim {

struct WireFaults {
  bool silent = false;                  // no reply to any line; the unit does not act on it
  std::set<std::string> silentFor;      // ... or to the lines named
  std::chrono::milliseconds replyDelay{0};  // wait this long before answering
  std::size_t splitChunk = 0;           // >0: write the reply in chunks of this many bytes
  std::chrono::milliseconds splitPause{5};  // pause between two chunks
  bool garbageAll = false;              // answer every line with garbageText
  std::set<std::string> garbageFor;     // ... or the lines named
  std::string garbageText = "zz";
  std::string extraAfterCr;             // bytes written after the CR, in the same write
  std::map<std::string, std::string> overrides;  // key -> fixed reply (without CR)
  std::set<std::string> hangUpOn;       // a line named here makes the unit hang up
  bool pace = false;                    // write at the real line's speed
  // In answer to the first line named here the unit floods the line: bytes without a CR,
  // as fast as the line takes them, for floodFor; then a CR, and it answers as ever.
  std::string floodOn;
  std::chrono::milliseconds floodFor{0};

  bool operator==(const WireFaults&) const = default;
};

// What goes on the wire in answer to one line.
struct WireAnswer {
  enum class Kind { Reply, Silence, HangUp };
  Kind kind = Kind::Reply;
  std::string bytes;  // reply, CR and any extra bytes (Reply only)
};

// True when one of the keys names the line.
bool NamesLine(const std::set<std::string>& keys, const std::string& line);
// The override for the line (the most specific key wins), or nullptr.
const std::string* OverrideFor(const std::map<std::string, std::string>& overrides, const std::string& line);

// Decides the answer to one line. `unit` is called (once) only when the unit acts on the
// line; an override or garbage then replaces its reply on the wire.
WireAnswer AnswerLine(const std::string& line, const WireFaults& faults,
                      const std::function<std::string(const std::string&)>& unit);

// The real line: 57600 bit/s, 11 bits a character (start, 8 data, parity, stop).
inline constexpr long long kLineBitsPerSecond = 57600;
inline constexpr long long kBitsPerCharacter = 11;
// One character on that line, 190.972... us, rounded down to whole nanoseconds. For a
// run of characters use LineTime, which does not multiply this rounding.
inline constexpr std::chrono::nanoseconds kCharacterTime{190972};

// The time n characters take on the line, rounded up to the next nanosecond: never
// shorter than the real line.
constexpr std::chrono::nanoseconds LineTime(std::size_t characters) {
  const long long bits = static_cast<long long>(characters) * kBitsPerCharacter;
  return std::chrono::nanoseconds((bits * 1'000'000'000LL + kLineBitsPerSecond - 1) / kLineBitsPerSecond);
}

// One write of a reply: `size` bytes from `offset`, due `due` after the moment its line
// was received.
struct ReplyWrite {
  std::size_t offset = 0;
  std::size_t size = 0;
  std::chrono::nanoseconds due{0};

  bool operator==(const ReplyWrite&) const = default;
};

// When each part of a reply of `replySize` bytes goes out, in answer to a line that took
// `lineCharacters` characters on the wire (its CR LF included).
//
// Without pacing the reply goes out after the reply delay, in one write or in chunks of
// faults.splitChunk bytes with faults.splitPause between two chunks. With pacing the
// line first crosses the wire, then each character is written once its own time on the
// wire has passed; split pauses come on top. Every time is counted from the one moment
// the line was received, so a late wake-up delays only its own write, never the ones
// after it.
std::vector<ReplyWrite> ReplySchedule(std::size_t lineCharacters, std::size_t replySize, const WireFaults& faults);

}  // namespace tarvix::sim
