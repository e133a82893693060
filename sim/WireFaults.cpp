#include "WireFaults.h"

#include "SimLine.h"

namespace tarvix::sim {

bool NamesLine(const std::set<std::string>& keys, const std::string& line) {
  if (keys.empty()) return false;
  for (const auto& k : LineKeys(line))
    if (keys.count(k)) return true;
  return false;
}

const std::string* OverrideFor(const std::map<std::string, std::string>& overrides, const std::string& line) {
  if (overrides.empty()) return nullptr;
  for (const auto& k : LineKeys(line))
    if (const auto it = overrides.find(k); it != overrides.end()) return &it->second;
  return nullptr;
}

WireAnswer AnswerLine(const std::string& line, const WireFaults& faults,
                      const std::function<std::string(const std::string&)>& unit) {
  if (NamesLine(faults.hangUpOn, line)) return {WireAnswer::Kind::HangUp, {}};
  if (faults.silent || NamesLine(faults.silentFor, line)) return {WireAnswer::Kind::Silence, {}};

  std::string reply = unit(line);
  if (const std::string* fixed = OverrideFor(faults.overrides, line))
    reply = *fixed;
  else if (faults.garbageAll || NamesLine(faults.garbageFor, line))
    reply = faults.garbageText;
  return {WireAnswer::Kind::Reply, reply + "\r" + faults.extraAfterCr};
}

}  // namespace tarvix::sim
