/*
 * Cuts received bytes into lines and takes each line apart. LineSplitter::feed keeps an unfinished
 * line, and whether the last byte was a CR, between calls. ParseSimLine splits one line into its
 * parts, and LineKeys uses those parts to list the names the line answers to.
 */
#include "SimLine.h"

#include <cctype>

namespace tarvix::sim {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsPrefix(const std::string& line) {
  return line.size() >= 4 && line[0] == ';' && std::isalpha(static_cast<unsigned char>(line[1])) &&
         std::isalnum(static_cast<unsigned char>(line[2])) && line[3] == ':';
}

}  // namespace

SimLine ParseSimLine(const std::string& line) {
  SimLine p;
  p.body = line;
  if (IsPrefix(line)) {
    p.prefixed = true;
    p.target = Upper(line.substr(1, 2));
    p.body = line.substr(4);
  }
  const auto space = p.body.find(' ');
  std::string word = p.body.substr(0, space);
  if (space != std::string::npos) {
    p.hasArgs = true;
    p.args = p.body.substr(space + 1);
  }
  // The mark counts only when no space follows: "RR? 5" has arguments, so its word stays "RR?".
  if (!p.hasArgs && !word.empty() && word.back() == '?') {
    p.query = true;
    word.pop_back();
  }
  p.word = Upper(word);
  return p;
}

std::vector<std::string> LineKeys(const std::string& line) {
  const SimLine p = ParseSimLine(line);
  const std::string prefix = ";" + p.target + ":";
  std::vector<std::string> keys{line};
  // Skips repeats: "ZSC?" yields "ZSC?", ";LC:ZSC?", ";LC:ZSC" and "ZSC", in that order.
  auto add = [&keys](const std::string& k) {
    for (const auto& have : keys)
      if (have == k) return;
    keys.push_back(k);
  };
  add(prefix + p.body);
  if (p.target == "LC") add(p.body);
  add(prefix + p.word);
  if (p.target == "LC") add(p.word);
  return keys;
}

std::vector<std::string> LineSplitter::feed(const char* data, std::size_t size) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\n' && lastWasCr_) {
      lastWasCr_ = false;  // the LF of a CR LF pair
      continue;
    }
    lastWasCr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(partial_));
      // A moved-from string has an unspecified value, so it is cleared before the next line.
      partial_.clear();
    } else {
      partial_.push_back(c);
    }
  }
  return lines;
}

}  // namespace tarvix::sim
