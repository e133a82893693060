#pragma once
// Starts the program's own executable again, with no arguments; the environment (and
// so TARVIX_CONFIG) is inherited.

namespace tarvix {

class Relauncher {
 public:
  virtual ~Relauncher() = default;
  virtual void StartOwnExecutable() = 0;
};

class ProcessRelauncher : public Relauncher {
 public:
  void StartOwnExecutable() override;
};

}  // namespace tarvix
