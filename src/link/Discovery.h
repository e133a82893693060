#pragma once
// Finding the unit: the identity query, and the scan of the COM numbers for a supported
// unit. Exchanges, so they run on the link worker.

#include <functional>
#include <vector>

#include "link/DeviceIdentity.h"
#include "link/platform/OpenFailure.h"

namespace tarvix {

class Communication;
class TCVComPort;

// Queries "ID" and parses the reply into the identity.
void ParseIDN(Communication& comm, DeviceIdentity& identity);

// Scans COM1 to COM100 for a supported unit. On success the port stays open on the
// unit's number, the identity holds the unit's identity and clearTerminal has run.
// On failure the port is closed with its number at 100. `asking` hears of each port that
// opened, before its "ID" goes out. A stop or the panel's end ends the scan. `refused`,
// when given, receives each port the operator should hear of that did not open (see
// platform::WorthTelling; decide/PortMessages.h words them), in the order tried.
bool FindDevice(TCVComPort& port, Communication& comm, DeviceIdentity& identity,
                const std::function<void()>& clearTerminal,
                const std::function<void(int comNumber)>& asking = {},
                std::vector<platform::PortRefusal>* refused = nullptr);

}  // namespace tarvix
