#pragma once
// One received line taken apart: target prefix, command word, arguments, query mark.

#include <string>
#include <vector>

namespace tarvix::sim {

struct SimLine {
  std::string target = "LC";  // the two letters of ";XX:", "LC" when the line has none
  bool prefixed = false;      // the line carried a ";XX:" prefix
  std::string body;           // the line after the prefix, as received
  std::string word;           // command word, upper case, without "?" ("RR:MAX", "H0:TP")
  std::string args;           // everything after the first space, as received
  bool hasArgs = false;       // a space followed the word (possibly with nothing after it)
  bool query = false;         // the word ended with "?" and no arguments followed
};

SimLine ParseSimLine(const std::string& line);

// The keys under which a line can be named in a fault or reply override, most specific
// first: the line as received, the line with its target prefix (";LC:ZSC?"), the body
// ("ZSC?", "ZSC -"), the prefixed word (";AT:SS", ";LC:ZSC") and the bare word ("ZSC").
// Keys without a prefix stand for the default target ";LC:" only.
std::vector<std::string> LineKeys(const std::string& line);

// Splits received bytes into lines. CR LF ends a line, and so does a lone CR or LF
// (a CR followed by LF, even in a later chunk, is one end). Empty lines are lines.
class LineSplitter {
 public:
  std::vector<std::string> feed(const char* data, std::size_t size);
  std::vector<std::string> feed(const std::string& data) { return feed(data.data(), data.size()); }
  const std::string& pending() const { return partial_; }

 private:
  std::string partial_;
  bool lastWasCr_ = false;
};

}  // namespace tarvix::sim
