#pragma once
// The unit's identity, as read from its "ID" reply, and the discovery of the unit on
// the COM ports.

#include <cstdint>
#include <functional>
#include <string>

namespace tarvix {

class Communication;
class TCVComPort;

struct DeviceIdentity {
  std::string SystemType;       // maker's short name ("CV"), or "ORBA" for the R40 code form
  std::string Model;            // model designation, e.g. "RV-20"
  std::string SerialText;       // serial number as received
  std::int32_t SerialNumber = 0;
  std::string FirmwareVersion;
  std::string FpgaVersion;      // only the long layouts carry it
  std::string Wavelengths;      // e.g. "IR/GRN"
  std::string SlitText;         // the rest of the reply after the last separator used
  double SlitSize = 0.0;        // the number in the first three characters of SlitText
};

// True for the models the panel serves: RV-10, RV-20, RV-30, RV-40, RV-40B and any
// designation containing "KTZ" (exact, case-sensitive).
bool IsSupportedModel(const std::string& model);

// Fills the identity from one trimmed "ID" reply. Fields the reply does not reach keep
// their values, as do all fields after a serial that is not an integer.
void ParseIdentityReply(const std::string& reply, DeviceIdentity& identity);

}  // namespace tarvix
