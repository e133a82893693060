#include "link/Communication.h"

#include <algorithm>

#include "link/CVComPort.h"
#include "link/LineFormat.h"
#include "link/SecretText.h"
#include "link/platform/Clock.h"

namespace tarvix {
namespace {

constexpr int kPauseBeforeExchangeMs = 20;

std::string Now() { return TimeStamp(std::chrono::system_clock::now()); }

}  // namespace

Communication::Communication(TCVComPort& port, CommLog& log) : port_(port), log_(log) {}

void Communication::SetStopCheck(std::function<bool()> check) {
  stopCheck_ = std::move(check);
  port_.StopWaiting = [this](std::uint64_t waitedMs) {
    return Stopping() || (GivingWay() && waitedMs >= stopGraceMs_);
  };
}

bool Communication::BeginExchange() {
  lastReplyCut_ = false;
  if (ended_ || Stopping() || GivingWay()) return false;
  // The pause and the purge make every exchange start from empty queues, so a late
  // reply to an earlier line is never read as the answer to this one.
  platform::PauseMs(kPauseBeforeExchangeMs);
  DropExpiredDebts();
  // What a purge drops while a reply is owed is taken as that late reply.
  if (!owedUntilMs_.empty() && port_.InCount() > 0) owedUntilMs_.pop_front();
  port_.Flush();
  return !port_.InUse();
}

void Communication::OweReply() {
  owedUntilMs_.push_back(platform::TickMs() + port_.ResponseTime());
}

void Communication::DropExpiredDebts() {
  const std::uint64_t now = platform::TickMs();
  while (!owedUntilMs_.empty() && owedUntilMs_.front() < now) owedUntilMs_.pop_front();
}

bool Communication::PayDebt(const std::string& reply) {
  DropExpiredDebts();
  if (owedUntilMs_.empty()) return false;
  owedUntilMs_.pop_front();
  LogLine("Received(" + Now() + "): " + Printable(reply) + " (late answer of an earlier line, dropped)");
  return true;
}

void Communication::LogLine(const std::string& line) {
  if (log_.Enabled()) log_.Append(line);
}

void Communication::SendLine(std::string line) {
  std::string wire = line + "\r\n";
  port_.Write(wire);
  // A line that carries a password or an access code is kept only in its shown form,
  // and the copies made to send it are wiped: the secret leaves no trace in memory.
  lastCommand_ = ShownForm(line);
  Wipe(wire);
  Wipe(line);
  LogLine("Sent    (" + Now() + "): " + Printable(lastCommand_));
}

std::string Communication::ReadResponse() {
  std::string reply = TrimRight(port_.Read());
  // A whole line while an earlier one's reply is owed is that reply, come late.
  while (port_.ReplyComplete() && PayDebt(reply)) reply = TrimRight(port_.Read());
  // A wait given up for a stop leaves the unit owing this reply. (Once the panel ends,
  // only its exit lines follow, and their replies are not taken as anything.)
  if (!port_.ReplyComplete() && !port_.TimedOut() && port_.Opened() && !port_.EndOfResponseRaw().empty() &&
      Cutting() && !Stopping()) {
    OweReply();
  }
  lastReplyCut_ = port_.ReplyCut();
  lastReplyMissing_ = !port_.ReplyComplete();
  // The reply goes back to the caller byte for byte; only its shown form is escaped,
  // so that a CR or NUL inside it can neither forge a log line nor cut one short.
  LogLine("Received(" + Now() + "): " + ShownReply(reply));
  return reply;
}

std::string Communication::ShownReply(const std::string& reply) const {
  return Printable(reply) + (lastReplyCut_ ? kCutMark : "");
}

std::string Communication::ShowExchange() {
  if (echo_) {
    echo_->AppendLine("(" + Now() + ") " + Printable(TrimRight(lastCommand_)), EchoColor::Black);
  }
  const std::string reply = ReadResponse();
  if (echo_) echo_->AppendLine("(" + Now() + ") " + ShownReply(reply), EchoColor::Green);
  return reply;
}

std::string Communication::QueryDevice(const std::string& command) {
  if (!BeginExchange()) return {};
  SendLine(BuildQueryLine(command));
  return ReadResponse();
}

std::int32_t Communication::QueryInteger(const std::string& command) {
  std::string reply = QueryDevice(command);
  if (reply.empty()) reply = "0";
  // A cut reply is no number, whatever its first bytes say.
  if (lastReplyCut_) reply.clear();
  if (const auto value = ToInt32(reply)) return *value;
  LogConversionError();
  return 0;
}

void Communication::LogConversionError() { LogLine("Exception Error (" + Now()); }

double Communication::QueryFloat(const std::string& command) {
  std::string reply = QueryDevice(command);
  if (reply.empty()) reply = "0";
  if (lastReplyCut_) reply.clear();
  if (const auto value = ToDouble(reply)) return *value;
  LogConversionError();
  return 0.0;
}

std::string Communication::SendCommand(const std::string& command) {
  if (CommandsInhibited) return {};
  return SendSetting(command, nullptr);
}

std::string Communication::SendSetting(const std::string& command, bool* answered) {
  if (answered) *answered = false;
  if (!BeginExchange()) return {};
  SendLine(BuildSettingLine(command));
  const std::string reply = ShowExchange();
  if (answered) *answered = !lastReplyMissing_;
  return reply;
}

void Communication::SendRawCommand(const std::string& command) {
  if (CommandsInhibited) return;
  if (!BeginExchange()) return;
  SendLine(command);
  ShowExchange();
}


std::string Communication::SendStopCommand(const std::string& command, bool* answered) {
  return SendSetting(command, answered);
}

void Communication::PauseUnlessStopped(int ms) {
  const std::uint64_t end = platform::TickMs() + static_cast<std::uint64_t>(ms);
  for (;;) {
    if (Stopping() || GivingWay()) return;
    const std::uint64_t now = platform::TickMs();
    if (now >= end) return;
    platform::PauseMs(static_cast<int>(std::min<std::uint64_t>(end - now, 10)));
  }
}

}  // namespace tarvix
