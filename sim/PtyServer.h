#pragma once
// The simulated station on a pseudo-terminal: the panel opens the slave side like a
// serial port; a thread reads the master side, hands each line to the station and
// writes the reply followed by CR.
//
// The server keeps a descriptor of its own slave side open for its whole life. On Linux
// the master reads EIO while no slave descriptor is open, and the panel closes and
// reopens the port at every status poll; with our descriptor held, the master never
// notices. The slave is put in raw mode at once, so the line discipline never echoes a
// reply back to us, whoever opens it first.
//
// All accessors are thread-safe. The station runs under a lock; withStation() takes it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimStation.h"
#include "WireFaults.h"

namespace tarvix::sim {

// One line as the unit heard it, with the unit's own times (steady clock, kept to the
// nanosecond): when the line was read off the wire, and when the write that ends its answer
// began (the arrival time again when the unit said nothing). Both err on the safe side for
// a lower bound on the panel's pauses: the panel cannot have read the answer's end before
// that write began, and its next line was on the wire before the unit read it.
struct HeardLine {
  std::string line;
  std::chrono::steady_clock::time_point arrived;
  std::chrono::steady_clock::time_point answered;
  bool replied = false;
};

class PtyServer {
 public:
  // Called on the server thread after each line: the line and the bytes written (empty
  // when the unit stayed silent or hung up).
  using Observer = std::function<void(const std::string& line, const std::string& written)>;
  // The same, with the line's times as record() keeps them.
  using TimedObserver = std::function<void(const HeardLine& heard, const std::string& written)>;

  explicit PtyServer(SimConfig config = {}, SimStation::Clock clock = {});
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Creates the pseudo-terminal, links linkPath to its slave device when given (an
  // existing symbolic link there is replaced; anything else there is an error) and starts
  // serving. False with error() set on failure.
  bool start(const std::string& linkPath = {});
  // Stops serving, joins the thread, closes the pseudo-terminal and removes the link.
  // Safe to call twice, and after a hang-up.
  void stop();
  // The unit goes away: the pseudo-terminal is closed and the link removed, so the
  // device disappears under an open client. Returns when it is done.
  void hangUp();
  // The unit comes back after a hang-up: a new pseudo-terminal linked at the same path,
  // the station as it was (a laser that fired still fires). False when it is still
  // serving or the pseudo-terminal cannot be made.
  bool plugBackIn();

  bool running() const { return running_.load(); }
  bool hungUp() const { return hungUp_.load(); }
  const std::string& slavePath() const { return slavePath_; }
  const std::string& linkPath() const { return linkPath_; }
  const std::string& error() const { return error_; }

  // Lines received, exactly as received (without their CR LF), in order.
  std::vector<std::string> transcript() const;
  // Clears the record, the opens and the closes with it.
  void clearTranscript();
  // The same lines with their times, in order.
  std::vector<HeardLine> record() const;
  // When the device was opened, and closed, by a client (the unit's own descriptor
  // aside), in order.
  std::vector<std::chrono::steady_clock::time_point> opens() const;
  std::vector<std::chrono::steady_clock::time_point> closes() const;
  // Waits until the transcript holds at least n lines; false on time-out.
  bool waitForLines(std::size_t n, std::chrono::milliseconds timeout) const;
  // Waits until n lines have been dealt with since start (answer written, or silence).
  bool waitForAnswered(std::size_t n, std::chrono::milliseconds timeout) const;
  std::size_t answered() const;

  // The station, under its lock, for inspection and changes while serving.
  template <class F>
  decltype(auto) withStation(F&& f) {
    std::lock_guard<std::mutex> lock(stationMutex_);
    return f(station_);
  }
  void setStationFaults(const SimFaults& faults);
  void forceStatusWord(std::optional<std::uint32_t> word);

  // Wire faults; each change applies from the next line on.
  WireFaults wireFaults() const;
  void setWireFaults(const WireFaults& faults);
  void clearWireFaults();
  void setSilent(bool silent);
  void setSilentFor(const std::string& key, bool silent = true);
  void setSlowReply(std::chrono::milliseconds delay);
  void setSplitReply(std::size_t chunkBytes, std::chrono::milliseconds pause = std::chrono::milliseconds(5));
  void setGarbage(bool all, const std::string& text = "zz");
  void setGarbageFor(const std::string& key, bool garbage = true);
  void setExtraAfterReply(const std::string& bytes);
  void setReplyOverride(const std::string& key, const std::string& reply);
  void clearReplyOverride(const std::string& key);
  void setHangUpOn(const std::string& key);
  void setPacing(bool pace);

  void setObserver(Observer observer);
  void setTimedObserver(TimedObserver observer);

 private:
  using Clock = std::chrono::steady_clock;

  void serve();
  // One line, received at `received`: every write of its answer is timed from then.
  void handle(const std::string& line, Clock::time_point received);
  void notePortEvents();
  // Returns when the write that ends the answer began.
  Clock::time_point writeAnswer(const std::string& bytes, const WireFaults& faults,
                                Clock::time_point received, std::size_t lineCharacters);
  bool writeSome(const char* data, std::size_t size);
  // Writes bytes without a CR for that long, then a CR (the --flood fault).
  void flood(std::chrono::milliseconds length);
  bool pauseUntil(Clock::time_point until);  // false when asked to stop meanwhile
  void closeDevice();
  template <class F>
  void changeFaults(F&& f) {
    std::lock_guard<std::mutex> lock(faultsMutex_);
    f(faults_);
  }

  SimStation station_;
  mutable std::mutex stationMutex_;

  WireFaults faults_;
  mutable std::mutex faultsMutex_;

  std::vector<std::string> transcript_;
  std::vector<HeardLine> record_;
  std::vector<Clock::time_point> opens_;
  std::vector<Clock::time_point> closes_;
  std::uint64_t recordGeneration_ = 0;  // a clear starts a new record
  std::size_t answered_ = 0;
  mutable std::mutex transcriptMutex_;
  mutable std::condition_variable transcriptChanged_;

  TimedObserver observer_;
  std::mutex observerMutex_;

  int master_ = -1;
  int slave_ = -1;
  int wake_ = -1;  // eventfd: readable once stop or hang-up is asked
  int opened_ = -1;  // inotify: readable when a client opens or closes the device
  std::string slavePath_;
  std::string linkPath_;
  bool linkOwned_ = false;
  bool flooded_ = false;  // the flood fault has run (server thread only)  // we made the link and have not removed it yet
  std::string error_;
  std::thread thread_;
  std::mutex lifeMutex_;  // start, stop and hang-up one at a time
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> hungUp_{false};
};

}  // namespace tarvix::sim
