#pragma once
// A tap on the line between the panel and a simulated station: a pseudo-terminal of its
// own, linked where the panel looks for its port, whose thread passes every byte on to
// the station's device and back, and stamps each line of the panel's (steady clock) the
// moment it could be read.
//
// The station's own record stamps a line when the station reads it, and a station that
// answers late reads nothing while it holds its answer back: a line the panel sends
// meanwhile (a Stop, after the wait was given up) sits unread until the late answer is
// out. The tap is never busy, so its stamp is when the line was on the wire.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvix::bench {

class WireTap {
 public:
  using Clock = std::chrono::steady_clock;
  struct Line {
    std::string text;  // without its CR LF
    Clock::time_point at;
  };
  // Called on the tap's thread with each line of the panel's, before it is passed on.
  using BeforeForward = std::function<void(const std::string& line)>;

  WireTap() = default;
  ~WireTap();
  WireTap(const WireTap&) = delete;
  WireTap& operator=(const WireTap&) = delete;

  // Links `linkPath` to the tap's device and opens `stationDevice`. False with error() set.
  bool Start(const std::string& linkPath, const std::string& stationDevice);
  void Stop();
  const std::string& error() const { return error_; }

  std::size_t Size() const;
  // The lines from index `from` on.
  std::vector<Line> From(std::size_t from) const;
  void SetBeforeForward(BeforeForward hook);

 private:
  void Run();
  void PanelBytes(const char* data, std::size_t size);
  bool WriteAll(int fd, const char* data, std::size_t size);

  int master_ = -1;        // the panel's side
  int keepAlive_ = -1;     // our own descriptor of the panel's device, held open
  int station_ = -1;       // the station's device
  int wake_ = -1;
  std::string linkPath_;
  std::string error_;
  std::string partial_;    // a line of the panel's not yet ended (tap thread only)
  Clock::time_point partialAt_{};
  std::vector<Line> lines_;
  mutable std::mutex mutex_;
  BeforeForward hook_;
  std::thread thread_;
};

}  // namespace tarvix::bench
