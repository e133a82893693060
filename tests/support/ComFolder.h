#pragma once
// A folder of COM links to simulated units: COM<n> in a fresh temporary folder links to
// the pseudo-terminal of a simulated station, and the port map points the panel there.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "PtyServer.h"
#include "link/PortMap.h"

namespace tarvix::test {

class ComFolder {
 public:
  ComFolder();
  ~ComFolder();
  ComFolder(const ComFolder&) = delete;
  ComFolder& operator=(const ComFolder&) = delete;

  // Starts a simulated unit linked as COM<n>.
  sim::PtyServer& AddUnit(int n, sim::SimConfig config);
  sim::PtyServer& Unit(int n) { return *units_.at(n); }

  // Where COM<n> lives in the folder, for tests that put something else there.
  std::filesystem::path PathOf(int n) const { return dir_ / ("COM" + std::to_string(n)); }

  PortMap Ports() const;
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::map<int, std::unique_ptr<sim::PtyServer>> units_;
};

}  // namespace tarvix::test
