#include "link/Discovery.h"

#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/ModelTraits.h"
#include "link/platform/Clock.h"

namespace tarvix {

void ParseIDN(Communication& comm, DeviceIdentity& identity) {
  ParseIdentityReply(comm.QueryDevice("ID"), identity);
}

bool FindDevice(TCVComPort& port, Communication& comm, DeviceIdentity& identity,
                const std::function<void()>& clearTerminal,
                const std::function<void(int comNumber)>& asking,
                std::vector<platform::PortRefusal>* refused) {
  port.SetBaud(57600);
  port.SetEndOfResponse("\r");
  port.SetAllowEvents(false);
  port.SetShowErrors(false);
  port.SetResponseTime(100);
  if (refused) refused->clear();
  for (int n = 1; n <= 100; ++n) {
    if (comm.Stopping() || comm.Cutting()) break;
    port.SetPort(n);
    if (!port.Open()) {
      if (const auto failure = port.LastOpenFailure(); refused && failure && platform::WorthTelling(*failure)) {
        refused->push_back(*failure);
      }
      continue;
    }
    if (asking) asking(n);
    platform::PauseMs(100);
    if (comm.QueryDevice("ID").empty()) {
      port.Close();
      continue;
    }
    ParseIDN(comm, identity);
    if (IsSupportedModel(identity.Model)) {
      if (clearTerminal) clearTerminal();
      return true;
    }
    port.Close();
  }
  return false;
}

}  // namespace tarvix
