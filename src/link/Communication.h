#pragma once
// The exchange routines: every conversation with the unit is one command line out and
// one reply line back, carried out synchronously through the one serial port. They
// build the line, send it, read and trim the reply, echo setting commands into the
// command terminal and write the communication log.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "link/CommLog.h"

namespace tarvix {

class TCVComPort;

enum class EchoColor { Black, Green };

// Where setting exchanges are echoed: the command terminal's response list.
class TerminalEcho {
 public:
  virtual ~TerminalEcho() = default;
  virtual void AppendLine(const std::string& text, EchoColor color) = 0;
};

class Communication {
 public:
  Communication(TCVComPort& port, CommLog& log);

  void SetEcho(TerminalEcho* echo) { echo_ = echo; }
  TCVComPort& Port() { return port_; }
  CommLog& Log() { return log_; }

  // A query: ";LC:" + command + "?" (no prefix when the command holds ";"). Not shown
  // in the terminal. Returns the trimmed reply, empty when none came.
  std::string QueryDevice(const std::string& command);
  // QueryDevice, then the reply as a 32-bit integer; 0 (and an Exception Error line in
  // the log) when it does not convert. An empty reply counts as "0".
  std::int32_t QueryInteger(const std::string& command);
  // QueryDevice, then the reply as a number with a point; 0.0 when it does not convert.
  double QueryFloat(const std::string& command);
  // The log line of a reply that does not convert to a number ("Exception Error").
  void LogConversionError();
  // A setting command: ";LC:" + command, shown in the terminal. Returns the reply.
  std::string SendCommand(const std::string& command);
  // A raw line, sent exactly as given, shown in the terminal.
  void SendRawCommand(const std::string& command);
  // A stop ("FL 0", "EN 0", "ZST"): a setting command that goes out even while commands
  // are inhibited. Returns the reply; `answered` tells whether one came.
  std::string SendStopCommand(const std::string& command, bool* answered = nullptr);

  // A pause inside a job that a stop or the panel's end cuts short.
  void PauseUnlessStopped(int ms);

  // The last line built by any sender, without CR LF; a line carrying a password or an
  // access code is kept only up to its command word.
  const std::string& LastCommand() const { return lastCommand_; }

  // While set, SendCommand and SendRawCommand (and the deferred queue) send nothing.
  std::atomic<bool> CommandsInhibited{false};

  // Asked before every exchange and while a reply is awaited: true once the panel is to
  // end (a termination signal). From then on no exchange starts and a reply wait ends
  // at once, so a settings load or a poll runs out within one response time; only the
  // exit lines go out, between BeginExitLines() and EndExchanges().
  void SetStopCheck(std::function<bool()> check);
  bool Stopping() const { return !exitLines_ && stopCheck_ && stopCheck_(); }
  // Set by the link worker: true while a stop waits behind the job in flight. Then no
  // further exchange of that job starts, and a reply awaited longer than the stop's
  // grace is given up.
  void SetCutCheck(std::function<bool()> check) { cutCheck_ = std::move(check); }
  bool Cutting() const { return cutCheck_ && cutCheck_(); }
  // How long a stop lets the reply in flight come.
  void SetStopGraceMs(std::uint64_t ms) { stopGraceMs_ = ms; }

  // The exit lines ("TOP 2", "EN 0") go out even though the panel is stopping.
  void BeginExitLines() { exitLines_ = true; }
  // After the last exit line: nothing goes out any more, whoever asks (a dialog's
  // continuation after the exit, say); the port is not opened again.
  void EndExchanges() { ended_ = true; }

  // True when the last reply read was longer than the port's cap and was cut; it has
  // been logged and echoed with kCutMark after it, and a number read from it fails.
  bool LastReplyCut() const { return lastReplyCut_; }
  // True when the last reply awaited never came whole (timed out, or given up for a
  // stop or the panel's end): the unit may not be answering.
  bool LastReplyMissing() const { return lastReplyMissing_; }
  // What the log and the echo show after a cut reply.
  static constexpr const char* kCutMark = "... (cut: longer than 4096 bytes)";

  // A log line that cannot be written switches logging off (the log tells its owner
  // through CommLog::OnWriteFailed); the exchange goes on all the same.
  bool LoggingEnabled() const { return log_.Enabled(); }

 private:
  // A stop waits, and this is not the exit: the job in flight gives way.
  bool GivingWay() const { return !exitLines_ && Cutting(); }
  // A setting command, inhibited or not; `answered`, when given, tells whether a whole
  // reply came.
  std::string SendSetting(const std::string& command, bool* answered);
  // Pause, purge, and check that no read is running. False: the port is busy, or the
  // exchange is not to start (the panel ends, a stop waits).
  bool BeginExchange();
  // A reply given up is still owed by the unit: when it comes late, it is dropped as
  // that line's answer, never read as the answer of a later line. A debt lasts one
  // response time.
  void OweReply();
  void DropExpiredDebts();
  bool PayDebt(const std::string& reply);
  void SendLine(std::string line);
  std::string ReadResponse();
  std::string ShowExchange();
  std::string ShownReply(const std::string& reply) const;
  void LogLine(const std::string& line);

  TCVComPort& port_;
  CommLog& log_;
  TerminalEcho* echo_ = nullptr;
  std::string lastCommand_;
  std::function<bool()> stopCheck_;
  bool exitLines_ = false;
  bool ended_ = false;
  bool lastReplyCut_ = false;
  bool lastReplyMissing_ = false;
  std::function<bool()> cutCheck_;
  std::uint64_t stopGraceMs_ = 50;
  std::deque<std::uint64_t> owedUntilMs_;  // the replies given up, by when they are due
};

}  // namespace tarvix
