#pragma once
// Flags the panel's parts share, kept in one small record.

namespace tarvix {

struct PanelFlags {
  bool DemoMode = false;                  // started in demo mode
  bool PollInProgress = false;            // a status poll is running
};

}  // namespace tarvix
