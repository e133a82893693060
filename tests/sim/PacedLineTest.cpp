// The paced line over a real pseudo-terminal: a reply is never faster than the real
// line, character by character. Only lower bounds are checked; how close the simulated
// line comes to the real one is shown by tarvix-bench.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "PtyClient.h"
#include "PtyServer.h"

namespace tarvix::sim {
namespace {

using namespace std::chrono_literals;
using testing::PtyClient;
using testing::TempDir;
using Clock = std::chrono::steady_clock;

TEST(PacedLine, AReplyIsNeverFasterThanTheLine) {
  TempDir dir;
  PtyServer server(SimConfig::forModel("RV-40"));
  const std::string link = dir.file("COM1");
  ASSERT_TRUE(server.start(link)) << server.error();
  server.setPacing(true);
  const std::size_t n = 100;  // characters of the reply, its CR included
  server.setReplyOverride("ID", std::string(n - 1, '7'));
  PtyClient client(link);
  ASSERT_TRUE(client.ok());

  const std::string line = ";LC:ID?\r\n";
  const auto sent = Clock::now();
  ASSERT_TRUE(client.send(line));
  // Each piece as it arrives: when, and how many characters had come by then.
  std::vector<std::pair<Clock::duration, std::size_t>> arrivals;
  std::string reply;
  while (reply.find('\r') == std::string::npos) {
    const std::string piece = client.readBytes(1, 5s);
    if (piece.empty()) break;
    reply += piece;
    arrivals.emplace_back(Clock::now() - sent, reply.size());
  }
  ASSERT_EQ(reply, std::string(n - 1, '7') + "\r");

  // The whole reply takes at least n x 191 us, and each character comes no sooner than
  // the line and the characters before it could have crossed at 57600 bit/s.
  EXPECT_GE(arrivals.back().first, n * 191us);
  for (const auto& [when, count] : arrivals) {
    EXPECT_GE(when, LineTime(line.size() + count)) << "character " << count;
  }
}

}  // namespace
}  // namespace tarvix::sim
