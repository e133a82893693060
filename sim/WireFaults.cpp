/*
 * Decides what goes back for a received line, and when. AnswerLine weighs the configured faults
 * against the unit's own reply, matching lines through NamesLine and OverrideFor. ReplySchedule
 * works from lengths alone and turns a reply into timed writes.
 */
#include "WireFaults.h"

#include <algorithm>

#include "SimLine.h"

namespace tarvix::sim {

bool NamesLine(const std::set<std::string>& keys, const std::string& line) {
  if (keys.empty()) return false;
  for (const auto& k : LineKeys(line))
    if (keys.count(k)) return true;
  return false;
}

// The most specific key wins. The pointer refers into overrides, so it lasts only as long as that
// entry.
const std::string* OverrideFor(const std::map<std::string, std::string>& overrides, const std::string& line) {
  if (overrides.empty()) return nullptr;
  for (const auto& k : LineKeys(line))
    if (const auto it = overrides.find(k); it != overrides.end()) return &it->second;
  return nullptr;
}

WireAnswer AnswerLine(const std::string& line, const WireFaults& faults,
                      const std::function<std::string(const std::string&)>& unit) {
  // Hanging up goes before silence, and both return before the unit sees the line, so its state
  // stays unchanged.
  if (NamesLine(faults.hangUpOn, line)) return {WireAnswer::Kind::HangUp, {}};
  if (faults.silent || NamesLine(faults.silentFor, line)) return {WireAnswer::Kind::Silence, {}};

  // The unit acts on the line even when its reply is then replaced.
  std::string reply = unit(line);
  if (const std::string* fixed = OverrideFor(faults.overrides, line))
    reply = *fixed;
  else if (faults.garbageAll || NamesLine(faults.garbageFor, line))
    reply = faults.garbageText;
  return {WireAnswer::Kind::Reply, reply + "\r" + faults.extraAfterCr};
}

std::vector<ReplyWrite> ReplySchedule(std::size_t lineCharacters, std::size_t replySize, const WireFaults& faults) {
  std::vector<ReplyWrite> writes;
  // Ten bytes in chunks of four become writes of 4, 4 and 2, after zero, one and two pauses.
  const std::size_t chunk = faults.splitChunk > 0 ? faults.splitChunk : replySize;
  const std::chrono::nanoseconds delay = faults.replyDelay;
  if (!faults.pace) {
    for (std::size_t pos = 0, k = 0; pos < replySize; pos += chunk, ++k)
      writes.push_back({pos, std::min(chunk, replySize - pos), delay + faults.splitPause * static_cast<long long>(k)});
    return writes;
  }
  writes.reserve(replySize);
  for (std::size_t i = 0; i < replySize; ++i) {
    const auto pauses = faults.splitPause * static_cast<long long>(faults.splitChunk > 0 ? i / chunk : 0);
    writes.push_back({i, 1, delay + LineTime(lineCharacters + i + 1) + pauses});
  }
  return writes;
}

}  // namespace tarvix::sim
