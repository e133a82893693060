#pragma once
// Gaps read off a simulated unit's own record of the wire. Protocol pauses are checked
// as lower bounds only: a busy machine may make a gap longer, never shorter.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "PtyServer.h"

namespace tarvix::test {

using WireClock = std::chrono::steady_clock;

inline long long MicrosBetween(WireClock::time_point from, WireClock::time_point to) {
  return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

// The index of the first line of the record equal to `line` from `from` on.
inline std::optional<std::size_t> FindLine(const std::vector<sim::HeardLine>& record, const std::string& line,
                                           std::size_t from = 0) {
  for (std::size_t i = from; i < record.size(); ++i) {
    if (record[i].line == line) return i;
  }
  return std::nullopt;
}

// Microseconds from the end of the answer to line i - 1 to the arrival of line i.
inline long long GapBefore(const std::vector<sim::HeardLine>& record, std::size_t i) {
  return MicrosBetween(record[i - 1].answered, record[i].arrived);
}

// The smallest gap between an answer and the next line; nullopt with fewer than two lines.
inline std::optional<long long> SmallestGap(const std::vector<sim::HeardLine>& record) {
  std::optional<long long> smallest;
  for (std::size_t i = 1; i < record.size(); ++i) {
    const long long gap = GapBefore(record, i);
    if (!smallest || gap < *smallest) smallest = gap;
  }
  return smallest;
}

// The last open of the device at or before `at`.
inline std::optional<WireClock::time_point> LastOpenBefore(const std::vector<WireClock::time_point>& opens,
                                                           WireClock::time_point at) {
  std::optional<WireClock::time_point> last;
  for (const auto& open : opens) {
    if (open <= at) last = open;
  }
  return last;
}

}  // namespace tarvix::test
