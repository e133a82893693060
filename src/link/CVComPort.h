#pragma once
// The serial port component: owns one serial port by its COM number, opens it with
// fixed line settings, writes byte strings, and reads one reply up to an
// end-of-response marker or until the response time runs out.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/PortMap.h"
#include "link/platform/OpenFailure.h"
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
  // The map and what hangs on it below may be read from any thread.
  void SetPortMap(PortMap ports);
  PortMap Ports() const;
  std::string DevicePath(int comNumber) const;
  // The name to show for COM n's device: the device node the system's port list gives
  // ("/dev/ttyUSB0" for an adapter opened through its /dev/serial/by-id name), otherwise
  // the path that opens it.
  std::string DeviceName(int comNumber) const;
  // Reads the system's port list again, while the map is automatic (no [Ports], no
  // pattern of its own; see PortMap). Open() does so itself when the list it has is
  // older than kPortListAgeMs, so an adapter plugged in later is found by the next scan.
  void RefreshPortList();
  static constexpr int kPortListAgeMs = 1000;
  // Why the last Open() failed: the COM number, the path tried and the system's cause
  // (see link/platform/OpenFailure.h; decide/PortMessages.h words it for the operator).
  // None after an Open() that succeeded.
  std::optional<platform::PortRefusal> LastOpenFailure() const;
  // The port picker's line for COM n, as the last ScanPorts() found the port:
  // "COM10 — /dev/ttyUSB0 (FTDI FT232R USB UART, serial A1B2C3)"; "COM<n>" for a number
  // the scan did not open.
  std::string PortItemText(int comNumber) const;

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
  // Pick in its two halves: the scan (on the link worker: it opens every port, and notes
  // each one's picker line) and the picker (on the window's thread), which shows those
  // lines and returns the COM number chosen, if any.
  std::vector<int> ScanPorts();
  std::optional<int> PickFrom(const std::vector<int>& ports) const;

 private:
  void Reopen();
  bool OpenOnDemand();
  void RefreshPortListIfOld();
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

  mutable std::mutex portsMutex_;  // guards the four below
  PortMap ports_;
  std::optional<std::uint64_t> listedAt_;  // when ports_.Listed was read
  std::optional<platform::PortRefusal> lastFailure_;
  std::map<int, std::string> itemTexts_;
  DialogService* dialogs_ = nullptr;
};

}  // namespace tarvix
