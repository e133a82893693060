#include "link/CVComPort.h"

#include <algorithm>
#include <vector>

#include "link/DialogService.h"
#include "link/PortNumbering.h"
#include "link/platform/Clock.h"
#include "link/platform/PortList.h"

namespace tarvix {
namespace {

// A marker code: decimal digits only, one byte.
bool ConvertCode(const std::string& digits, char& out) {
  if (digits.empty() || digits.size() > 9) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Characters beyond the single-byte code page have no byte there.
  out = value <= 255 ? static_cast<char>(value) : '?';
  return true;
}

platform::LineSettings SettingsOf(std::int32_t baud, TParity parity, THandshake handshake) {
  platform::LineSettings s;
  s.baud = baud;
  s.parity = parity == TParity::parEven  ? platform::LineParity::Even
             : parity == TParity::parOdd ? platform::LineParity::Odd
                                         : platform::LineParity::None;
  s.handshake = handshake == THandshake::hsHardware    ? platform::LineHandshake::Hardware
                : handshake == THandshake::hsAssertAll ? platform::LineHandshake::AssertAll
                                                       : platform::LineHandshake::None;
  return s;
}

// The bytes of one reply as they arrive: at most kTCVReplyCap of them are kept; beyond
// that they are read and dropped until the marker, so a unit that floods the line costs
// time but no memory. The marker is looked for only in what is new.
class ReplyBytes {
 public:
  explicit ReplyBytes(const std::string& marker) : marker_(marker) {}

  void Add(const char* data, std::size_t n) {
    if (complete_) return;
    if (cut_) {
      // Dropping: only the marker matters, and it may straddle two reads.
      tail_.append(data, n);
      complete_ = tail_.find(marker_) != std::string::npos;
      KeepTail(tail_);
      return;
    }
    const std::size_t from = kept_.size() >= marker_.size() ? kept_.size() - marker_.size() + 1 : 0;
    kept_.append(data, n);
    const std::size_t at = kept_.find(marker_, from);
    complete_ = at != std::string::npos;
    if (kept_.size() <= kTCVReplyCap) return;
    if (complete_ && at <= kTCVReplyCap) {
      // The reply fits; what came after its end is dropped, as the next purge would.
      kept_.resize(at + marker_.size());
      return;
    }
    // Longer than the cap: cut; the rest up to the marker is read and dropped.
    cut_ = true;
    if (!complete_) {
      tail_ = kept_;
      KeepTail(tail_);
    }
    kept_.resize(kTCVReplyCap);
  }

  bool Complete() const { return complete_; }
  bool Cut() const { return cut_; }
  std::string Take() { return std::move(kept_); }

 private:
  // What a marker split over two reads needs of the earlier read: all but one byte.
  void KeepTail(std::string& bytes) const {
    const std::size_t keep = marker_.empty() ? 0 : marker_.size() - 1;
    if (bytes.size() > keep) bytes.erase(0, bytes.size() - keep);
  }

  const std::string& marker_;
  std::string kept_;
  std::string tail_;
  bool complete_ = false;
  bool cut_ = false;
};

// One read takes at most this much, so a flood never asks for a large buffer.
constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

std::string DecodeMarker(const std::string& text) {
  std::string decoded;
  std::string code;
  bool collecting = false;
  for (char c : text) {
    if (c == '#') {
      if (collecting) {
        char ch;
        if (!ConvertCode(code, ch)) return text;
        decoded += ch;
        code.clear();
      }
      collecting = true;
    } else if (!collecting) {
      decoded += c;
    } else {
      code += c;
    }
  }
  if (!code.empty()) {
    char ch;
    if (!ConvertCode(code, ch)) return text;
    decoded += ch;
  }
  return decoded;
}

TCVComPort::TCVComPort(PortMap ports) : ports_(std::move(ports)) {}

void TCVComPort::SetPortMap(PortMap ports) {
  std::lock_guard<std::mutex> lock(portsMutex_);
  ports_ = std::move(ports);
  listedAt_.reset();
  itemTexts_.clear();
}

PortMap TCVComPort::Ports() const {
  std::lock_guard<std::mutex> lock(portsMutex_);
  return ports_;
}

std::string TCVComPort::DevicePath(int comNumber) const {
  std::lock_guard<std::mutex> lock(portsMutex_);
  return ports_.PathFor(comNumber);
}

std::string TCVComPort::DeviceName(int comNumber) const {
  std::lock_guard<std::mutex> lock(portsMutex_);
  const platform::ListedPort* listed = ports_.ListedFor(comNumber);
  if (listed && !listed->Device.empty()) return listed->Device;
  return ports_.PathFor(comNumber);
}

void TCVComPort::RefreshPortList() {
  std::vector<platform::ListedPort> earlier;
  {
    std::lock_guard<std::mutex> lock(portsMutex_);
    if (!ports_.Automatic()) return;
    earlier = ports_.Listed;
  }
  // Read without the lock: the list takes a look at /dev and /sys (or the registry).
  std::vector<platform::ListedPort> listed = platform::ListSerialPorts(earlier);
  std::lock_guard<std::mutex> lock(portsMutex_);
  if (!ports_.Automatic()) return;
  ports_.Listed = std::move(listed);
  listedAt_ = platform::TickMs();
}

void TCVComPort::RefreshPortListIfOld() {
  {
    std::lock_guard<std::mutex> lock(portsMutex_);
    if (!ports_.Automatic()) return;
    if (listedAt_ && platform::TickMs() - *listedAt_ < static_cast<std::uint64_t>(kPortListAgeMs)) return;
  }
  RefreshPortList();
}

std::optional<platform::PortRefusal> TCVComPort::LastOpenFailure() const {
  std::lock_guard<std::mutex> lock(portsMutex_);
  return lastFailure_;
}

std::string TCVComPort::PortItemText(int comNumber) const {
  std::lock_guard<std::mutex> lock(portsMutex_);
  const auto it = itemTexts_.find(comNumber);
  return it != itemTexts_.end() ? it->second : "COM" + std::to_string(comNumber);
}

TCVComPort::~TCVComPort() { Close(); }

void TCVComPort::Reopen() {
  if (Opened()) {
    Close();
    Open();
  }
}

void TCVComPort::SetBaud(std::int32_t v) {
  if (v == FBaudRate) return;
  FBaudRate = v;
  Reopen();
}

void TCVComPort::SetHandshaking(THandshake v) {
  if (v == FHandshake) return;
  FHandshake = v;
  Reopen();
}

void TCVComPort::SetParity(TParity v) {
  if (v == FParity) return;
  FParity = v;
  Reopen();
}

void TCVComPort::SetPort(std::int32_t n) {
  if (n == FPortNumber) return;
  FPortNumber = n;
  Reopen();
}

void TCVComPort::SetEndOfResponse(const std::string& text) {
  FEndOfResponse = text;
  FEndOfResponseRaw = DecodeMarker(text);
}

int TCVComPort::InCount() {
  if (!Opened()) return 0;
  return static_cast<int>(FPortHandle->BytesQueued());
}

bool TCVComPort::State() { return Opened() && FPortHandle->SettingsReadable(); }

void TCVComPort::Say(const std::string& text) {
  if (dialogs_) dialogs_->Show(text);
}

bool TCVComPort::AskRetry(const std::string& text) {
  if (!dialogs_) return false;
  return dialogs_->Message(DialogKind::Warning, text,
                           {DialogButton::Abort, DialogButton::Retry}) == DialogButton::Retry;
}

bool TCVComPort::Open() {
  Close();
  RefreshPortListIfOld();
  std::string path;
  bool named = false;
  {
    std::lock_guard<std::mutex> lock(portsMutex_);
    path = ports_.PathFor(FPortNumber);
    named = ports_.Explicit.count(FPortNumber) > 0 || ports_.ListedFor(FPortNumber) != nullptr;
  }
  for (;;) {
    platform::OpenResult opened = platform::SerialHandle::TryOpenExclusive(path);
    FPortHandle = std::move(opened.Handle);
    {
      std::lock_guard<std::mutex> lock(portsMutex_);
      if (FPortHandle) lastFailure_.reset();
      else lastFailure_ = platform::PortRefusal{FPortNumber, path, std::move(opened.Failure), named};
    }
    if (FPortHandle || !FShowErrors) break;
    if (!AskRetry("Error opening COM" + std::to_string(FPortNumber) + ": ")) break;
  }
  if (FPortHandle && FPortHandle->SettingsReadable()) {
    FPortHandle->Apply(SettingsOf(FBaudRate, FParity, FHandshake));
  }
  return Opened();
}

void TCVComPort::Close() { FPortHandle.reset(); }

void TCVComPort::Flush() {
  if (Opened()) FPortHandle->Purge();
}

bool TCVComPort::OpenOnDemand() { return Opened() || Open(); }

std::string TCVComPort::Read() {
  std::string result;
  FCut = false;
  FComplete = false;
  if (FPortInUse) {
    if (FShowErrors) Say("Port is in use -- operation aborted");
    return result;
  }
  if (!OpenOnDemand()) return result;
  FPortInUse = true;

  if (FEndOfResponseRaw.empty()) {
    // No marker: whatever is queued now, without waiting, up to the cap.
    const std::size_t queued = FPortHandle->BytesQueued();
    const std::size_t n = std::min(queued, kTCVReplyCap);
    FCut = queued > n;
    if (n > 0) {
      std::vector<char> buffer(n);
      const long got = FPortHandle->Read(buffer.data(), n);
      if (got > 0) result.assign(buffer.data(), static_cast<std::size_t>(got));
    }
    FPortInUse = false;
    return result;
  }

  std::uint64_t start = platform::TickMs();
  ReplyBytes reply(FEndOfResponseRaw);
  std::vector<char> buffer(kReadChunk);
  bool complete = false;
  do {
    FTimedOut = false;
    const std::size_t n = std::min(FPortHandle->BytesQueued(), kReadChunk);
    if (n > 0) {
      const long got = FPortHandle->Read(buffer.data(), n);
      if (got > 0) reply.Add(buffer.data(), static_cast<std::size_t>(got));
      complete = reply.Complete();
    }
    // The panel is ending, or a stop waits: the reply is given up, as no answer.
    if (!complete && StopWaiting && StopWaiting(platform::TickMs() - start)) break;
    if (!complete) {
      const std::uint64_t elapsed = platform::TickMs() - start;
      if (elapsed > FResponseTime || FPortHandle->Vanished()) {
        FTimedOut = true;
      } else {
        // Sleep until bytes arrive or the response time is up; with events allowed,
        // wake often enough to keep the window alive, and while someone may ask the
        // wait to stop, often enough to hear it.
        int wait = static_cast<int>(FResponseTime - elapsed) + 1;
        if (FAllowEvents) wait = std::min(wait, 10);
        else if (WhileWaiting) wait = std::min(wait, kWaitSliceMs);
        if (StopWaiting) wait = std::min(wait, kStopCheckMs);
        FPortHandle->WaitReadable(wait);
      }
      if (FAllowEvents && ProcessMessages) ProcessMessages();
      else if (!FAllowEvents && WhileWaiting) WhileWaiting();
    }
    if (FTimedOut) {
      if (FAllowEvents && OnTimeout) OnTimeout(*this);
      if (FShowErrors && Opened() && AskRetry("Timeout waiting for response.")) {
        FTimedOut = false;
        start = platform::TickMs();
      }
    }
  } while (!complete && !FTimedOut && Opened());
  FPortInUse = false;
  FCut = reply.Cut();
  FComplete = complete;
  return reply.Take();
}

void TCVComPort::ReadRaw(char* buffer) {
  if (FPortInUse) {
    if (FShowErrors) Say("Port is in use -- operation aborted");
    return;
  }
  if (!OpenOnDemand()) return;
  FPortInUse = true;
  const std::size_t n = FPortHandle->BytesQueued();
  if (n > 0 && FPortHandle->Read(buffer, n) < 0) Say("Raw read error.");
  FPortInUse = false;
}

bool TCVComPort::Write(const std::string& sData) {
  if (!OpenOnDemand()) return false;
  return FPortHandle->Write(sData.data(), sData.size()) == sData.size();
}

bool TCVComPort::WriteRaw(const std::uint8_t* bData, unsigned bSize) {
  if (!OpenOnDemand()) return false;
  return FPortHandle->Write(reinterpret_cast<const char*>(bData), bSize) == bSize;
}

bool TCVComPort::Pick() {
  FPickPortDlg = true;
  const std::optional<int> choice = PickFrom(ScanPorts());
  if (choice) FPortNumber = *choice;
  FPickPortDlg = false;
  return choice.has_value();
}

std::vector<int> TCVComPort::ScanPorts() {
  const bool savedShowErrors = FShowErrors;
  const std::int32_t savedPort = FPortNumber;
  FShowErrors = false;
  RefreshPortList();
  std::vector<int> found;
  for (int n = 1; n <= 100; ++n) {
    FPortNumber = n;
    if (Open()) found.push_back(n);
  }
  Close();
  FShowErrors = savedShowErrors;
  FPortNumber = savedPort;

  // The picker's lines: what the port list knows of each port, or what the system tells
  // of the configured path.
  std::map<int, std::string> texts;
  for (int n : found) {
    std::optional<platform::ListedPort> listed;
    std::string path;
    {
      std::lock_guard<std::mutex> lock(portsMutex_);
      if (const platform::ListedPort* entry = ports_.ListedFor(n)) listed = *entry;
      path = ports_.PathFor(n);
    }
    platform::ListedPort port = listed ? *listed : platform::DescribePortPath(path);
    port.Com = n;
    texts[n] = PickerItemText(port);
  }
  std::lock_guard<std::mutex> lock(portsMutex_);
  itemTexts_ = std::move(texts);
  return found;
}

std::optional<int> TCVComPort::PickFrom(const std::vector<int>& ports) const {
  std::vector<std::string> items;
  for (int n : ports) items.push_back(PortItemText(n));
  const auto found = std::find(ports.begin(), ports.end(), FPortNumber);
  const int selected = found == ports.end() ? -1 : static_cast<int>(found - ports.begin());
  if (!dialogs_) return std::nullopt;
  const std::optional<int> choice = dialogs_->PickPort(items, selected);
  if (!choice || *choice < 0 || *choice >= static_cast<int>(ports.size())) return std::nullopt;
  return ports[static_cast<std::size_t>(*choice)];
}

}  // namespace tarvix
