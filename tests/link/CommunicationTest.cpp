/*
 * Tests Communication and its CommLog against a unit played over a pseudo-terminal. An exchange
 * blocks until its reply is in, so it runs under Async while the test thread reads the sent line
 * and writes the answer. What happened is then checked in four places: the bytes on the wire, the
 * returned value, the recorded echo and the log file. Log tests without a unit use a folder of
 * their own, where links, FIFOs and file modes can be set up. The last tests cover overlong
 * replies, a flooding unit and the order of calls at shutdown.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>

#include "link/Communication.h"
#include "support/Watchdog.h"
#include "link/PortFixture.h"
#include "support/FileSizeLimit.h"
#include "support/TextMatch.h"

namespace tarvix::test {
namespace {

using namespace std::chrono_literals;

// Keeps the echoed lines in order with their colours, so that tests can check them by index and
// also prove that nothing was echoed.
struct RecordingEcho : TerminalEcho {
  std::vector<std::pair<std::string, EchoColor>> lines;
  void AppendLine(const std::string& text, EchoColor color) override {
    lines.emplace_back(text, color);
  }
};

// Wires port, log and echo to one Communication. `log` is declared before `comm`, which is built
// with it, so it is constructed first and destroyed later.
class Exchange : public PortFixture {
 protected:
  Exchange() {
    comm.SetEcho(&echo);
    logPath = std::filesystem::temp_directory_path() /
              ("tarvix-log-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    log.Bind(logPath.string());
  }
  // This body runs before the members are destroyed, so `log` may still have the file open; POSIX
  // allows removing it all the same. If no log was written, remove() just returns false.
  ~Exchange() override { std::filesystem::remove(logPath); }

  // Plays the unit for one line: returns the bytes the panel sent.
  std::string Answer(const std::string& reply) {
    // Waits for a full line from the panel, so an exchange must already be running in another
    // thread; called without one, it has nothing to answer.
    std::string line = pty.ReadUntil("\r\n");
    pty.Write(reply);
    return line;
  }

  // Splits at CR LF only. A lone CR or LF stays inside its line, where the checks can see it.
  std::vector<std::string> LogLines() {
    std::ifstream in(logPath, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = all.str();
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "every log line ends with CR LF";
      // Without this exit, npos + 2 would wrap round to 1 and the loop would start over near the
      // front of the text.
      if (end == std::string::npos) break;
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  CommLog log;
  Communication comm{port, log};
  RecordingEcho echo;
  std::filesystem::path logPath;
};

TEST_F(Exchange, QueriesGoOutWithTargetAndQuestionMarkAndAreNotEchoed) {
  // A bare command gets the ;LC: target, one that names its target keeps it, and the question mark
  // is added to both.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ID", ";LC:ID?\r\n"}, {";LA:TA", ";LA:TA?\r\n"}, {";AT:SS", ";AT:SS?\r\n"}};
  for (const auto& [command, wire] : cases) {
    auto reply = Async([&] { return comm.QueryDevice(command); });
    EXPECT_EQ(Answer("x\r"), wire);
    EXPECT_EQ(reply.get(), "x");
  }
  EXPECT_TRUE(echo.lines.empty());
}

TEST_F(Exchange, LeadingSpacesOfAReplyStayAndIntegersSkipThem) {
  auto text = Async([&] { return comm.QueryDevice("RR"); });
  // The text query drops the CR and the trailing blanks but keeps the two leading ones; the
  // integer query reads the same bytes as 42.
  Answer("  42  \r");
  EXPECT_EQ(text.get(), "  42");
  auto number = Async([&] { return comm.QueryInteger("RR"); });
  Answer("  42  \r");
  EXPECT_EQ(number.get(), 42);
  auto real = Async([&] { return comm.QueryFloat(";LA:TA"); });
  Answer("25.5\r\n");
  EXPECT_DOUBLE_EQ(real.get(), 25.5);
}

TEST_F(Exchange, SettingCommandsAreEchoedBlackThenGreen) {
  auto reply = Async([&] { return comm.SendCommand("EN 0"); });
  EXPECT_EQ(Answer("OK\r"), ";LC:EN 0\r\n");
  EXPECT_EQ(reply.get(), "OK");
  ASSERT_EQ(echo.lines.size(), 2u);
  // The echo shows the line as sent, with the target added, not the "EN 0" the caller passed.
  EXPECT_TRUE(IsStamped(echo.lines[0].first, "(", ") ;LC:EN 0"));
  EXPECT_EQ(echo.lines[0].second, EchoColor::Black);
  EXPECT_TRUE(IsStamped(echo.lines[1].first, "(", ") OK"));
  EXPECT_EQ(echo.lines[1].second, EchoColor::Green);
  EXPECT_EQ(comm.LastCommand(), ";LC:EN 0");
}

TEST_F(Exchange, RawLinesGoOutExactlyAsGiven) {
  // No target, trimming or question mark: the empty line goes out as a bare CR LF, and the blanks
  // around "TOP 2" stay.
  for (const std::string line : {"", "  TOP 2 ", ";LC:ID?"}) {
    auto done = Async([&] { comm.SendRawCommand(line); });
    EXPECT_EQ(Answer("\r"), line + "\r\n");
    done.get();
  }
  // Three lines sent and three replies; an empty reply gets its echo line too.
  EXPECT_EQ(echo.lines.size(), 6u);
}

TEST_F(Exchange, InhibitedCommandsSendNothingWhileQueriesStillGo) {
  comm.CommandsInhibited = true;
  // Called without Async on purpose: an inhibited command must return by itself, as no unit
  // answers here.
  EXPECT_EQ(comm.SendCommand("EN 1"), "");
  comm.SendRawCommand("EN 1");
  EXPECT_EQ(pty.ReadFor(100ms), "");
  EXPECT_TRUE(echo.lines.empty());
  auto reply = Async([&] { return comm.QueryDevice("EN"); });
  EXPECT_EQ(Answer("1\r"), ";LC:EN?\r\n");
  EXPECT_EQ(reply.get(), "1");
}

TEST_F(Exchange, NoPortMeansEmptyRepliesAndZero) {
  // No device is behind COM4, so the calls return without a reply, and the numeric queries turn
  // that into zero.
  port.SetPort(4);
  EXPECT_EQ(comm.QueryDevice("ID"), "");
  EXPECT_EQ(comm.QueryInteger("SS"), 0);
  EXPECT_EQ(comm.QueryFloat(";LA:TA"), 0.0);
}

TEST_F(Exchange, ALateReplyIsPurgedBeforeTheNextExchange) {
  ASSERT_TRUE(port.Open());
  // This ends with a CR like a proper reply, so without the purge it would be taken as the answer
  // to TOP.
  pty.Write("stale\r");
  std::this_thread::sleep_for(30ms);
  auto reply = Async([&] { return comm.QueryDevice("TOP"); });
  Answer("3\r");
  EXPECT_EQ(reply.get(), "3");
}

TEST_F(Exchange, SecretsReachThePortButNeverTheEchoOrTheLog) {
  ASSERT_TRUE(log.Start());
  auto pw = Async([&] { return comm.SendCommand("PW s3cret"); });
  EXPECT_EQ(Answer("Unsecured\r"), ";LC:PW s3cret\r\n");
  pw.get();
  auto sec = Async([&] { return comm.SendCommand("SEC 7654321"); });
  EXPECT_EQ(Answer("OK\r"), ";LC:SEC 7654321\r\n");
  sec.get();
  // A typed line takes another way in than SendCommand, so the hiding of its argument is tested
  // separately.
  auto raw = Async([&] { comm.SendRawCommand(";LC:PW typed"); });
  EXPECT_EQ(Answer("x\r"), ";LC:PW typed\r\n");
  raw.get();

  std::vector<std::string> blackLines;
  for (const auto& [text, color] : echo.lines) {
    // Skips the time stamp: "(" + 12 characters such as 00:00:00.000 + ") " make 15.
    if (color == EchoColor::Black) blackLines.push_back(text.substr(15));
  }
  EXPECT_EQ(blackLines, (std::vector<std::string>{";LC:PW", ";LC:SEC", ";LC:PW"}));
  const auto lines = LogLines();
  // The first line plus a sent and a received line for each of three exchanges: 1 + 3 * 2 = 7. The
  // sent lines are at 1, 3 and 5.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(IsStamped(lines[1], "Sent    (", "): ;LC:PW"));
  EXPECT_TRUE(IsStamped(lines[3], "Sent    (", "): ;LC:SEC"));
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("s3cret"), std::string::npos);
    EXPECT_EQ(line.find("7654321"), std::string::npos);
    EXPECT_EQ(line.find("typed"), std::string::npos);
  }
}

TEST_F(Exchange, TheLogHoldsAFirstLineThenSentAndReceivedLines) {
  ASSERT_TRUE(log.Start());
  auto reply = Async([&] { return comm.QueryInteger("EN"); });
  Answer("1\r");
  reply.get();
  auto bad = Async([&] { return comm.QueryInteger("SS"); });
  Answer("zz\r");
  EXPECT_EQ(bad.get(), 0);

  const auto lines = LogLines();
  // The first line, two lines for each of the two exchanges, and one more for "zz", which is no
  // number: 1 + 4 + 1 = 6.
  ASSERT_EQ(lines.size(), 6u);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(lines[0].rfind("Tarvix3 Communication Log File ", 0), 0u);
  EXPECT_NE(lines[0].find(','), std::string::npos);
  EXPECT_TRUE(IsStamped(lines[1], "Sent    (", "): ;LC:EN?"));
  EXPECT_TRUE(IsStamped(lines[2], "Received(", "): 1"));
  EXPECT_TRUE(IsStamped(lines[4], "Received(", "): zz"));
  EXPECT_TRUE(IsStamped(lines[5], "Exception Error (", ""));
}

TEST_F(Exchange, ControlCharactersInAReplyAreShownEscapedAndReturnedAsReceived) {
  using namespace std::string_literals;
  // CR LF marks the end here, so that the CR inside the reply reaches the panel in
  // one piece whatever chunks the pseudo-terminal delivers.
  port.SetEndOfResponse("\r\n");
  ASSERT_TRUE(log.Start());
  // Built to look like a log line of its own after the CR. The s suffix keeps the NUL and what
  // follows it, which a plain C string would lose.
  const std::string received = "OK\rReceived(00:00:00.000): FAKE\0hidden\x9B"s;
  auto reply = Async([&] { return comm.SendCommand("EN 0"); });
  EXPECT_EQ(Answer(received + "\r\n"), ";LC:EN 0\r\n");
  EXPECT_EQ(reply.get(), received);  // byte for byte, the NUL and the CR included
  auto query = Async([&] { return comm.QueryDevice("ID"); });
  Answer(received + "\r\n");
  EXPECT_EQ(query.get(), received);
  // A typed line with control characters is shown escaped too.
  auto raw = Async([&] { comm.SendRawCommand("A\x1B[2JB\tC"); });
  EXPECT_EQ(Answer("x\r\n"), "A\x1B[2JB\tC\r\n");
  raw.get();

  // The shown forms, backslashes and all.
  const std::string shownReply = R"(OK\x0DReceived(00:00:00.000): FAKE\x00hidden\x9B)";
  const std::string shownTyped = R"(A\x1B[2JB\x09C)";
  // Two lines each for the command and the typed line; the query between them is not echoed.
  ASSERT_EQ(echo.lines.size(), 4u);
  EXPECT_TRUE(IsStamped(echo.lines[1].first, "(", ") " + shownReply))
      << echo.lines[1].first;
  EXPECT_EQ(echo.lines[1].second, EchoColor::Green);
  EXPECT_TRUE(IsStamped(echo.lines[2].first, "(", ") " + shownTyped))
      << echo.lines[2].first;
  EXPECT_EQ(echo.lines[2].second, EchoColor::Black);

  std::ifstream in(logPath, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string file = all.str();
  // Read as one piece, because splitting into lines would hide where stray control characters are.
  EXPECT_EQ(file.find('\0'), std::string::npos);
  for (std::size_t at = file.find('\r'); at != std::string::npos; at = file.find('\r', at + 1)) {
    EXPECT_EQ(file.compare(at, 2, "\r\n"), 0) << "a CR that does not end a line at " << at;
  }
  const auto lines = LogLines();
  // The first line plus three exchanges of two lines: 1 + 6 = 7. An unescaped CR LF in a reply
  // would raise the count.
  ASSERT_EQ(lines.size(), 7u);
  int receivedLines = 0;
  for (const auto& line : lines) receivedLines += line.find("Received(") == 0 ? 1 : 0;
  EXPECT_EQ(receivedLines, 3);  // one for each exchange, none forged
  // The replies to EN 0 and to the query. The query is logged in the same escaped form although it
  // has no echo.
  for (const std::size_t i : {2u, 4u}) {
    EXPECT_TRUE(IsStamped(lines[i], "Received(", "): " + shownReply))
        << lines[i];
  }
  EXPECT_TRUE(IsStamped(lines[5], "Sent    (", "): " + shownTyped))
      << lines[5];
}

TEST_F(Exchange, SwitchingLoggingOffAndOnTruncatesTheFile) {
  ASSERT_TRUE(log.Start());
  auto reply = Async([&] { return comm.QueryDevice("EN"); });
  Answer("1\r");
  reply.get();
  EXPECT_EQ(LogLines().size(), 3u);
  log.Stop();
  auto unlogged = Async([&] { return comm.QueryDevice("EN"); });
  Answer("1\r");
  unlogged.get();
  // Still the first line and one exchange: with logging off, the second exchange reached the unit
  // but not the file.
  EXPECT_EQ(LogLines().size(), 3u);
  // Starting again empties the file, so of the three lines only a new first line is left.
  ASSERT_TRUE(log.Start());
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Tarvix3 Communication Log File ", 0), 0u);
}

TEST_F(Exchange, ALogFileThatCannotGrowSwitchesLoggingOffAndTheExchangeGoesOn) {
  int failures = 0;
  std::string failedPath;
  log.OnWriteFailed = [&](const std::string& path) {
    ++failures;
    failedPath = path;
  };
  ASSERT_TRUE(log.Start());
  // Taken right after Start, this is the size of the first line alone. As the limit below, it
  // leaves no room for one more byte.
  const std::uintmax_t firstLineSize = std::filesystem::file_size(logPath);

  // Collected while the limit holds and checked after it is lifted.
  struct Outcome {
    std::string wire, reply, afterwards;
    bool threw = false, loggingOn = true;
    int failures = 0;
  };
  Outcome first, second;
  std::uintmax_t sizeAfterwards = 0;
  {
    FileSizeLimit limit(firstLineSize);  // the next line cannot be written
    ASSERT_TRUE(limit.Active());
    // The first exchange meets the failing write, the second runs with logging already off.
    // Together they show that the failure is reported once and not on each exchange.
    for (Outcome* o : {&first, &second}) {
      try {
        auto reply = Async([&] { return comm.SendCommand("EN 0"); });
        o->wire = Answer("OK\r");
        o->reply = reply.get();
      } catch (...) {
        o->threw = true;
      }
      // Listens a little longer, so that a command sent a second time because of the log failure
      // would be noticed.
      o->afterwards = pty.ReadFor(50ms);
      o->loggingOn = comm.LoggingEnabled();
      o->failures = failures;
    }
    sizeAfterwards = std::filesystem::file_size(logPath);
  }

  for (const Outcome* o : {&first, &second}) {
    const char* which = o == &first ? "first exchange" : "second exchange";
    EXPECT_FALSE(o->threw) << which;
    EXPECT_EQ(o->wire, ";LC:EN 0\r\n") << which;  // sent once
    EXPECT_EQ(o->afterwards, "") << which;
    EXPECT_EQ(o->reply, "OK") << which;
    EXPECT_FALSE(o->loggingOn) << which;
    EXPECT_EQ(o->failures, 1) << which;
  }
  EXPECT_EQ(failedPath, logPath.string());
  EXPECT_FALSE(log.Enabled());
  // The failed write left no part of a line behind.
  EXPECT_EQ(sizeAfterwards, firstLineSize);
  ASSERT_EQ(echo.lines.size(), 4u);
  for (std::size_t i = 0; i < echo.lines.size(); i += 2) {
    EXPECT_TRUE(IsStamped(echo.lines[i].first, "(", ") ;LC:EN 0"));
    EXPECT_EQ(echo.lines[i].second, EchoColor::Black);
    EXPECT_TRUE(IsStamped(echo.lines[i + 1].first, "(", ") OK"));
    EXPECT_EQ(echo.lines[i + 1].second, EchoColor::Green);
  }
}

TEST(CommLogFile, NameAndUnwritablePlace) {
  // tm counts years from 1900 and months from 0, so 125 and 0 mean January 2025. With tm_isdst at
  // -1, mktime works out daylight saving itself; the name is thus expected in local time, as
  // month-day-year.
  std::tm t{};
  t.tm_year = 125;
  t.tm_mon = 0;
  t.tm_mday = 31;
  t.tm_hour = 14;
  t.tm_min = 5;
  t.tm_sec = 9;
  t.tm_isdst = -1;
  const auto start = std::chrono::system_clock::from_time_t(std::mktime(&t));
  EXPECT_EQ(CommLog::FileName("ada", start), "TarvixLogFile_ada_01-31-25_14-05-09.txt");

  CommLog log;
  int failures = 0;
  log.OnWriteFailed = [&](const std::string&) { ++failures; };
  log.Bind("/nonexistent-folder/TarvixLogFile_x.txt");
  EXPECT_FALSE(log.Start());
  EXPECT_FALSE(log.Enabled());

  // A file that cannot hold even the first line.
  const auto full = std::filesystem::temp_directory_path() /
                    ("tarvix-log-full-" + std::to_string(::getpid()) + ".txt");
  log.Bind(full.string());
  bool started = true;
  {
    // With no byte allowed, the failure comes while the first line is written, not at opening as
    // in the case above.
    FileSizeLimit limit(0);
    ASSERT_TRUE(limit.Active());
    started = log.Start();
  }
  std::filesystem::remove(full);
  EXPECT_FALSE(started);
  EXPECT_FALSE(log.Enabled());
  EXPECT_EQ(failures, 0);  // Start reports through its result
}

TEST(CommLogFile, TheUserNameCannotLeadOutOfTheWorkingFolder) {
  using namespace std::string_literals;
  const auto start = std::chrono::system_clock::now();
  // The replacement is one for one, so the length stays the same. Slashes, backslashes and bytes
  // outside printable ASCII become underscores, and so do dots that stand in a row, while a single
  // dot stays: "../../etc/x" turns into six underscores and "etc_x".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ada", "ada"},
      {"Ada Lovelace", "Ada Lovelace"},
      {"j.doe", "j.doe"},
      {"a-b_c~!", "a-b_c~!"},
      {"", ""},
      {"../../etc/x", "______etc_x"},
      {"..", "__"},
      {"...", "___"},
      {"a..b", "a__b"},
      {"a/b", "a_b"},
      {"/", "_"},
      {"a\\b", "a_b"},
      {"..\\..\\x", "______x"},
      {"a\nb", "a_b"},
      {"a\rb\tc", "a_b_c"},
      {"a\0b"s, "a_b"},
      {"\x1F\x7F", "__"},
      {"J\xC3\xBCrgen", "J__rgen"},  // bytes outside printable ASCII
      {"\x80\xFF", "__"},
  };
  for (const auto& [user, part] : cases) {
    const std::string name = CommLog::FileName(user, start);
    // 14 is the length of "TarvixLogFile_"; the 1 is the underscore before the date.
    EXPECT_EQ(name.substr(0, 14 + part.size() + 1), "TarvixLogFile_" + part + "_") << '"' << user << '"';
    // 17 covers date and time, as in 01-31-25_14-05-09, and 4 covers ".txt". The exact size shows
    // that nothing was dropped or added.
    EXPECT_EQ(name.size(), 14 + part.size() + 1 + 17 + 4) << '"' << user << '"';
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find('\\'), std::string::npos);
    EXPECT_EQ(name.find(".."), std::string::npos);
    // Bytes from 0x80 up fail this whether char is signed or not: as negative values they are
    // below 0x20, as positive ones above 0x7E.
    for (const char c : name) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << '"' << user << '"';
  }
}

// Gives each test an empty folder. It is cleared before use as well as afterwards, since a process
// id can come round again and an aborted run may have left files there.
class CommLogPlace : public ::testing::Test {
 protected:
  CommLogPlace() {
    dir = std::filesystem::temp_directory_path() /
          ("tarvix-logplace-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~CommLogPlace() override { std::filesystem::remove_all(dir); }

  // Reads in binary, so CR LF pairs are compared as they were written. A file that cannot be
  // opened gives an empty string.
  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  std::filesystem::path dir;
};

TEST_F(CommLogPlace, ALinkPlantedUnderTheLogNameIsNotFollowed) {
  const auto target = dir / "target.txt";
  { std::ofstream(target, std::ios::binary) << "keep me\n"; }
  const auto planted = dir / "TarvixLogFile_ada_01-31-25_14-05-09.txt";
  std::filesystem::create_symlink(target, planted);
  const auto dangling = dir / "TarvixLogFile_bob_01-31-25_14-05-09.txt";
  const auto nowhere = dir / "would-be-created.txt";
  // The second link points to nothing. Opening it for writing in the ordinary way would create the
  // file it names, so a check of existing targets alone would miss this case.
  std::filesystem::create_symlink(nowhere, dangling);

  for (const auto& link : {planted, dangling}) {
    CommLog log;
    int failures = 0;
    log.OnWriteFailed = [&](const std::string&) { ++failures; };
    log.Bind(link.string());
    EXPECT_FALSE(log.Start()) << link;
    EXPECT_FALSE(log.Enabled()) << link;
    // After a refused Start, an appended line is dropped quietly: it neither goes through the link
    // nor counts as a write failure.
    log.Append("Sent    (00:00:00.000): ;LC:ID?");
    EXPECT_EQ(failures, 0);
    // The link itself is left in place too, neither deleted nor replaced by a log file.
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
  }
  EXPECT_EQ(Contents(target), "keep me\n");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(CommLogPlace, TheLogIsCreatedWithItsModeAndIsNotHandedToAProgramStartedLater) {
  const auto path = dir / "TarvixLogFile_ada.txt";
  { std::ofstream(path, std::ios::binary) << "an earlier run's lines\r\n"; }
  // Every descriptor of this process that is open on the log file.
  const auto descriptorsOnLog = [&] {
    std::vector<int> found;
    // On Linux this folder has one symlink per open descriptor, named by its number and pointing
    // to the open file.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const auto target = std::filesystem::read_symlink(entry.path(), ec);
      // The links hold resolved paths, so the log's path is resolved as well; a temporary folder
      // reached through a symlink would not match otherwise.
      if (!ec && target == std::filesystem::canonical(path)) {
        found.push_back(std::stoi(entry.path().filename().string()));
      }
    }
    return found;
  };
  {
    CommLog log;
    log.Bind(path.string());
    ASSERT_TRUE(log.Start());
    const auto fds = descriptorsOnLog();
    ASSERT_EQ(fds.size(), 1u);
    const int flags = ::fcntl(fds[0], F_GETFD);
    ASSERT_GE(flags, 0);
    // With this flag the kernel closes the descriptor on exec, so a program started by the panel
    // does not inherit the open log.
    EXPECT_TRUE(flags & FD_CLOEXEC);
    log.Append("line");
    // Truncated anew, first line and CR LF endings as ever.
    const std::string text = Contents(path);
    EXPECT_EQ(text.rfind("Tarvix3 Communication Log File ", 0), 0u);
    EXPECT_EQ(text.find("earlier"), std::string::npos);
    // The last 6 bytes are the four of "line" and the CR LF added by the log.
    EXPECT_EQ(text.substr(text.size() - 6), "line\r\n");
    // Switching on again leaves one descriptor, not two.
    ASSERT_TRUE(log.Start());
    EXPECT_EQ(descriptorsOnLog().size(), 1u);
  }
  EXPECT_TRUE(descriptorsOnLog().empty());  // closed with the log

  // A new file gets rw-r--r-- (here with no umask to take anything away).
  const auto fresh = dir / "TarvixLogFile_new.txt";
  // The umask belongs to the whole process, so the old one is put back as soon as the file exists.
  const mode_t mask = ::umask(0);
  {
    CommLog log;
    log.Bind(fresh.string());
    ASSERT_TRUE(log.Start());
  }
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  // The mask drops the file type from st_mode and keeps the permissions, with the set-id and
  // sticky bits, which must be clear.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}


TEST_F(CommLogPlace, AFifoOrADeviceUnderTheLogNameIsRefusedWithoutWaitingForAReader) {
  // A FIFO under a name the panel writes or reads must not block it: fail in seconds.
  Watchdog watchdog("a FIFO or device under a file name (AFifoOrADeviceUnderTheLogNameIsRefusedWithoutWaitingForAReader)", std::chrono::seconds(20));
  const auto fifo = dir / "TarvixLogFile_fifo.txt";
  // Nobody reads from this one, and a plain open for writing would block until a reader came.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto readFifo = dir / "TarvixLogFile_read.txt";
  ASSERT_EQ(::mkfifo(readFifo.c_str(), 0644), 0);
  // A reader is there: open() alone would succeed, the type check refuses it.
  const int reader = ::open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  for (const auto& path : {fifo, readFifo, std::filesystem::path("/dev/null")}) {
    CommLog log;
    log.Bind(path.string());
    EXPECT_FALSE(log.Start()) << path;
    EXPECT_FALSE(log.Enabled()) << path;
  }
  char byte;
  // A read gives 0 when no writer has the FIFO open and -1 when one has it open but sent nothing.
  // A result of 1 would mean that a log line got in.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
  ::close(reader);
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

// Resident memory of this process, in bytes.
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  // The first two fields of statm are the total size and the resident part, both counted in pages.
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(Exchange, AReplyLongerThanTheCapIsCutItsRestDroppedAndItIsNoNumber) {
  ASSERT_TRUE(log.Start());
  // 1,048,576 bytes, 256 times the cap.
  const std::string megabyte(1 << 20, 'A');
  struct Case {
    const char* what;
    std::string reply;  // CR included
    std::string kept;   // what the caller gets
    bool cut;
  };
  // The documented cap, stated once: every other case is written in terms of it.
  ASSERT_EQ(kTCVReplyCap, 4096u);
  ASSERT_STREQ(Communication::kCutMark, "... (cut: longer than 4096 bytes)");
  const std::string atCap(kTCVReplyCap, '7');
  // In the first case the cut keeps "5" and 4095 blanks, which trim to a plausible "5"; the cut
  // itself must make it no number. The last case is not cut, yet 4096 sevens do not fit into 32
  // bits, so it gives zero by another route.
  const std::vector<Case> cases = {
      // Trailing blanks beyond the cap would otherwise leave a plain "5".
      {"a number, then a megabyte of blanks", "5" + std::string(1 << 20, ' ') + "x\r",
       "5", true},
      {"a megabyte without a break", megabyte + "\r", std::string(kTCVReplyCap, 'A'), true},
      {"exactly the cap", atCap + "\r", atCap, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at -1, so that the zero checked below has to come from the query.
    std::int32_t value = -1;
    auto query = Async([&] { return comm.QueryInteger("IL"); });
    EXPECT_EQ(pty.ReadUntil("\r\n"), ";LC:IL?\r\n");
    pty.Write(c.reply);
    value = query.get();
    EXPECT_EQ(comm.LastReplyCut(), c.cut);
    EXPECT_EQ(value, 0) << "no reply here reads as a 32-bit number";
    // The next exchange reads its own reply: the rest of the long one was dropped.
    auto next = Async([&] { return comm.QueryDevice("ID"); });
    EXPECT_EQ(pty.ReadUntil("\r\n"), ";LC:ID?\r\n");
    pty.Write("CV,RV-20,1234\r");
    EXPECT_EQ(next.get(), "CV,RV-20,1234");
  }
  const auto lines = LogLines();
  std::vector<std::string> received;
  for (const auto& line : lines)
    if (line.rfind("Received(", 0) == 0) received.push_back(line);
  // Three cases with two exchanges each. Even indices hold the long replies, odd ones the short ID
  // replies.
  ASSERT_EQ(received.size(), 6u);
  // The cut text, escaped, and the mark; the whole megabyte never reaches the log.
  EXPECT_TRUE(IsStamped(received[0], "Received(", std::string("): 5") + Communication::kCutMark));
  EXPECT_TRUE(IsStamped(received[2], "Received(", "): " + std::string(kTCVReplyCap, 'A') + Communication::kCutMark));
  EXPECT_TRUE(IsStamped(received[4], "Received(", "): " + atCap));
  // One for each integer query. The reply of exactly the cap counts too, as it overflows even
  // though it is whole.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Exception Error (", 0) == 0; }),
            3);
}

TEST_F(Exchange, AFloodAtPtySpeedKeepsMemoryFlatAndTheNextReplyIsRead) {
  // The flood contains no CR, so no marker ends these reads; a short response time keeps the nine
  // queries brief.
  port.SetResponseTime(300);
  // Atomic because the writing thread reads it while the test thread clears it.
  std::atomic<bool> flooding{true};
  std::thread unit([&] {
    const std::string chunk(64 * 1024, 'Z');
    while (flooding) pty.Write(chunk);
  });
  // Warm up once, so that buffers made once do not count as growth.
  comm.QueryInteger("SS");
  const std::size_t before = ResidentBytes();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(comm.QueryInteger("SS"), 0);
    EXPECT_TRUE(comm.LastReplyCut());
  }
  const std::size_t after = ResidentBytes();
  flooding = false;
  // The unit may wait on a full line: purging lets its last write through.
  std::atomic<bool> done{false};
  // Has to run across the join below: a write blocked on a full line returns only once somebody
  // empties it, and until then the unit's loop cannot see that `flooding` is false.
  std::thread drain([&] {
    while (!done) {
      port.Flush();
      std::this_thread::sleep_for(5ms);
    }
  });
  unit.join();
  done = true;
  drain.join();
  // Eight queries may add less than 8 MiB in all, so keeping even one megabyte of the flood per
  // query would fail.
  EXPECT_LT(after, before + 8 * 1024 * 1024) << before << " -> " << after;
  port.SetResponseTime(2000);
  // Takes away the query lines sent during the flood, which nobody has read. The search below
  // accepts earlier text in front of the new query, in case some is left.
  pty.ReadFor(100ms);
  auto status = Async([&] { return comm.QueryInteger("SS"); });
  EXPECT_NE(pty.ReadUntil(";LC:SS?\r\n").find(";LC:SS?\r\n"), std::string::npos);
  pty.Write("12\r");
  EXPECT_EQ(status.get(), 12);
  EXPECT_FALSE(comm.LastReplyCut());
}

TEST_F(Exchange, AStopEndsTheWaitAtOnceAndOnlyTheExitLinesGoOutAfterIt) {
  // Set by the test thread and read by the waiting exchange in another one, hence atomic.
  std::atomic<bool> stop{false};
  comm.SetStopCheck([&] { return stop.load(); });
  // A unit that stays silent: the wait ends when the stop comes, as no time-out.
  auto waiting = Async([&] { return comm.QueryDevice("SS"); });
  // Once the query is on the wire, the exchange has started, so the stop falls into the wait for
  // the reply and does not prevent the sending.
  EXPECT_EQ(pty.ReadUntil("\r\n"), ";LC:SS?\r\n");
  stop = true;
  EXPECT_EQ(waiting.get(), "");
  EXPECT_FALSE(port.TimedOut()) << "the wait was stopped, not timed out";
  // No exchange starts while stopping.
  EXPECT_EQ(comm.QueryInteger("EN"), 0);
  comm.SendCommand("FL 0");
  comm.SendRawCommand(";LC:PW s3cret");
  // Covers all three calls above. They ran without Async and came back although no unit answered.
  EXPECT_EQ(pty.ReadFor(200ms), "");
  // The exit lines go out and are answered as ever.
  comm.BeginExitLines();
  // The stop check still returns true here; it is BeginExitLines that lets this command through.
  auto off = Async([&] { return comm.SendCommand("EN 0"); });
  EXPECT_EQ(pty.ReadUntil("\r\n"), ";LC:EN 0\r\n");
  pty.Write("0\r");
  EXPECT_EQ(off.get(), "0");
  // After the last one nothing goes out, whoever asks, and the port stays closed.
  comm.EndExchanges();
  port.Close();
  // Writes otherwise open a closed port on demand. After EndExchanges neither a command nor a
  // query may do so, which is why the port is closed first and checked at the end.
  comm.SendCommand(";LC:PW ");
  comm.QueryDevice("ID");
  EXPECT_EQ(pty.ReadFor(200ms), "");
  EXPECT_FALSE(port.Opened());
}

}  // namespace
}  // namespace tarvix::test
