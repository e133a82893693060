#pragma once
// A bare pseudo-terminal for tests that need exact control of the far end: the test
// reads exactly what the panel wrote and writes reply bytes when and how it likes.

#include <chrono>
#include <string>

namespace tarvix::test {

class RawPty {
 public:
  RawPty();
  ~RawPty();
  RawPty(const RawPty&) = delete;
  RawPty& operator=(const RawPty&) = delete;

  const std::string& SlavePath() const { return slavePath_; }

  // Everything the other side wrote, waiting until `until` appears in it or the time
  // runs out. Returns what arrived.
  std::string ReadUntil(const std::string& until,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
  // Whatever is available within the time.
  std::string ReadFor(std::chrono::milliseconds time);
  void Write(const std::string& bytes);
  // Closes our side: the device goes away for whoever holds it.
  void HangUp();

 private:
  int master_ = -1;
  int slaveKeepAlive_ = -1;
  std::string slavePath_;
};

}  // namespace tarvix::test
