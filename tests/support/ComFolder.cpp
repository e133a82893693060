/*
 * Gives each instance a temporary folder of its own, starts simulated units linked inside it, and
 * returns a port map whose pattern leads to the same folder.
 */
#include "support/ComFolder.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace tarvix::test {

ComFolder::ComFolder() {
  static std::atomic<int> counter{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("tarvix-com-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A process that had the same id may have left a folder of this name.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

ComFolder::~ComFolder() {
  for (auto& [n, unit] : units_) unit->stop();
  units_.clear();
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

sim::PtyServer& ComFolder::AddUnit(int n, sim::SimConfig config) {
  auto unit = std::make_unique<sim::PtyServer>(std::move(config));
  // Only a unit that has started is stored.
  if (!unit->start(PathOf(n).string())) {
    throw std::runtime_error("cannot start a simulated unit: " + unit->error());
  }
  auto& ref = *unit;
  units_[n] = std::move(unit);
  return ref;
}

PortMap ComFolder::Ports() const {
  PortMap map;
  map.Pattern = (dir_ / "COM{n}").string();
  return map;
}

}  // namespace tarvix::test
