/*
 * Converts through localtime_s, which fills the caller's own struct rather than a shared static
 * one.
 */
#include "link/platform/LocalTime.h"

namespace tarvix::platform {

std::tm LocalTime(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return local;
}

}  // namespace tarvix::platform
