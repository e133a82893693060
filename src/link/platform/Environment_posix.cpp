/*
 * Takes the first of three environment variables that is set and not empty; an empty USERNAME
 * falls through to USER.
 */
#include <cstdlib>

#include "link/platform/Environment.h"

namespace tarvix::platform {

std::string UserName() {
  for (const char* name : {"USERNAME", "USER", "LOGNAME"}) {
    if (const char* value = std::getenv(name); value && *value) return value;
  }
  return {};
}

}  // namespace tarvix::platform
