#pragma once
// The relauncher of a program that starts a panel only to show it (the README's
// pictures): a restart there would start the picture program again, so none is made.

#include "app/Relauncher.h"

namespace tarvix::test {

struct NoRelaunch : Relauncher {
  void StartOwnExecutable() override {}
};

}  // namespace tarvix::test
