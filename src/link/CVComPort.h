#pragma once
// The serial port component: owns one serial port by its COM number, opens it with
// fixed line settings, writes byte strings, and reads one reply up to an
// end-of-response marker or until the response time runs out.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/PortMap.h"
#include "link/platform/SerialHandle.h"

namespace tarvix {

class DialogService;

enum class THandshake { hsNone, hsHardware, hsAssertAll };
enum class TParity { parNone, parEven, parOdd };

// Decodes the marker notation: "#" followed by a decimal code stands for that
// character ("#13" is CR, "#13#10" CR LF, "OK#13" O, K, CR); text before the first
// "#" is taken as it is. A code that does not convert leaves the text unchanged.
std::string DecodeMarker(const std::string& text);

// The longest reply Read() hands out. Every reply of the protocol fits in a few dozen
// bytes (the identity is the longest); a longer one is cut here, and the rest of it, up
// to the marker, is read and dropped.
inline constexpr std::size_t kTCVReplyCap = 4096;

class TCVComPort {
 public:
  explicit TCVComPort(PortMap ports = {});
  ~TCVComPort();
  TCVComPort(const TCVComPort&) = delete;
  TCVComPort& operator=(const TCVComPort&) = delete;

  // Where the boxes of ShowErrors and the port picker appear.
  void SetDialogs(DialogService* dialogs) { dialogs_ = dialogs; }
  void SetPortMap(PortMap ports) { ports_ = std::move(ports); }
  const PortMap& Ports() const { return ports_; }
  std::string DevicePath(int comNumber) const { return ports_.PathFor(comNumber); }

  // Lets the GUI process its pending messages once (used while AllowEvents is on).
  std::function<void()> ProcessMessages;
  // Called at least every kWaitSliceMs while a reply is awaited with AllowEvents off:
  // the window draws what changed, and nothing else runs.
  std::function<void()> WhileWaiting;
  static constexpr int kWaitSliceMs = 50;

  // Properties.
  bool AllowEvents() const { return FAllowEvents; }
  void SetAllowEvents(bool v) { FAllowEvents = v; }
  std::int32_t Baud() const { return FBaudRate; }
  void SetBaud(std::int32_t v);
  const std::string& EndOfResponse() const { return FEndOfResponse; }
  void SetEndOfResponse(const std::string& text);
  const std::string& EndOfResponseRaw() const { return FEndOfResponseRaw; }
  THandshake Handshaking() const { return FHandshake; }
  void SetHandshaking(THandshake v);
  TParity Parity() const { return FParity; }
  void SetParity(TParity v);
  int InCount();
  bool State();
  bool InUse() const { return FPortInUse; }
  std::uint32_t ResponseTime() const { return FResponseTime; }
  void SetResponseTime(std::uint32_t ms) { FResponseTime = ms; }
  std::function<void(TCVComPort&)> OnTimeout;
  // Asked while Read() waits for a reply (at least every kStopCheckMs), with the time
  // waited so far: true ends the wait at once with what has come, as neither a reply
  // nor a time-out (no OnTimeout, no box).
  std::function<bool(std::uint64_t waitedMs)> StopWaiting;
  static constexpr int kStopCheckMs = 10;
  // True when the last Read() ended at its marker (a whole reply, cut or not).
  bool ReplyComplete() const { return FComplete; }
  // True when the last Read() met a reply longer than kTCVReplyCap and cut it.
  bool ReplyCut() const { return FCut; }
  bool Opened() const { return FPortHandle != nullptr; }
  // Open, and the device still there (checked without a byte on the line).
  bool Alive() { return Opened() && FPortHandle->CheckAlive(); }
  std::int32_t Port() const { return FPortNumber; }
  void SetPort(std::int32_t n);
  bool ShowErrors() const { return FShowErrors; }
  void SetShowErrors(bool v) { FShowErrors = v; }
  bool TimedOut() const { return FTimedOut; }
  const std::string& Version() const { return FVersion; }
  void SetVersion(const std::string&) {}  // the version is fixed

  // Operations. Open() takes only a terminal device: a path that names a regular
  // file, a directory, a FIFO or a socket is a port that does not open (nothing is
  // written to it), and the port picker does not list it.
  bool Open();
  void Close();
  void Flush();
  std::string Read();
  void ReadRaw(char* buffer);
  bool Write(const std::string& sData);
  bool WriteRaw(const std::uint8_t* bData, unsigned bSize);
  bool Pick();
  // Pick in its two halves: the scan (on the link worker: it opens every port) and the
  // picker (on the window's thread), which returns the COM number chosen, if any.
  std::vector<int> ScanPorts();
  std::optional<int> PickFrom(const std::vector<int>& ports) const;

 private:
  void Reopen();
  bool OpenOnDemand();
  void Say(const std::string& text);
  bool AskRetry(const std::string& text);

  bool FAllowEvents = false;
  std::int32_t FBaudRate = 9600;
  THandshake FHandshake = THandshake::hsNone;
  TParity FParity = TParity::parNone;
  std::string FEndOfResponse;
  std::string FEndOfResponseRaw;
  std::unique_ptr<platform::SerialHandle> FPortHandle;
  bool FPortInUse = false;
  std::int32_t FPortNumber = 1;
  bool FPickPortDlg = false;  // true while Pick runs
  std::uint32_t FResponseTime = 1000;
  bool FShowErrors = true;
  bool FTimedOut = false;
  bool FCut = false;
  bool FComplete = false;
  std::string FVersion = "2.0.2";

  PortMap ports_;
  DialogService* dialogs_ = nullptr;
};

}  // namespace tarvix
