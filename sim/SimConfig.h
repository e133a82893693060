#pragma once
// What a simulated station is: its identity, the features it answers with "?", its lock
// and service code, the readings it reports and the faults it starts with.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tarvix::sim {

// Which bits of the system status word carry "Ok to Fire" and "Ok to Enable".
enum class StatusLayout {
  Rv10Rv20,  // bits 16 and 17
  EdFamily,  // RV-30, RV-40, RV-40B and the KTZ models: bits 2 and 3
};

// Conditions that a unit reports in its system status word. Every one of them keeps the
// laser from being enabled, and switching one on drops the enable and stops emission.
struct SimFaults {
  bool overTemp = false;         // "Laser Over-Temp", bit 11
  bool commError = false;        // "Laser Comm Error", bit 9
  bool useLimit = false;         // use limit reached, bit 31
  bool remoteInterlock = false;  // "Remote Interlock", bit 14
  bool coverInterlock = false;   // "Cover Interlock", bit 8
  bool laserFault = false;       // "Laser Fault", bit 10

  bool any() const {
    return overTemp || commError || useLimit || remoteInterlock || coverInterlock || laserFault;
  }
  bool operator==(const SimFaults&) const = default;
};

// Readings the unit reports but nothing on the line sets.
struct SimReadings {
  int focusReading = 2047;  // "AFL", 0..4095; 2047 is the middle of the sensor
  // "XSX", "XSY", "XST", "XSF": Motor Installed (bit 8) and Calibrated (bit 10).
  std::array<std::uint32_t, 4> axisStatus{0x500, 0x500, 0x500, 0x500};
  // ";AT:SS": Bus Active, Motor Active, Motor Installed, Shutter Closed.
  std::uint32_t attenuatorStatus = 0x4B;
  double heaterTemp = 45.3;      // ";LA:H0:TP"
  double heaterSetpoint = 45.0;  // ";LA:H0:SP"
  double diodeTemp = 25.4;       // ";LA:TA"
  double resonatorTemp = 30.1;   // ";LA:TB"
  // Live readings: the heater, diode and resonator temperatures drift around the values
  // above (a new value each whole second, to two decimals), and the X aperture steps
  // (Stepping, with Direction every other move) for two seconds of every eight. The
  // first second after start reads the values above exactly.
  bool live = true;
};

struct SimConfig {
  // Model designation: "RV-10", "RV-20", "RV-30", "RV-40", "RV-40B", a KTZ designation
  // ("KTZ-100", "KTZ-100BL"), or "R40", the code by which an RV-40B may identify itself.
  // Any other text is accepted too and answers like an ED-family unit with the long layout.
  std::string model = "RV-20";
  std::string systemType = "CV";  // first field of the identity reply (not in the code form)
  std::string serial = "1234";
  std::string firmware = "1.07";
  std::string fpga = "2.10";
  std::string wavelengths = "IR/GRN";
  std::string slit = "2.5";

  // Features: false makes the unit answer "?" to the command, query and setting alike.
  bool energyMode = true;     // "EM"
  bool polarization = true;   // "PA"
  bool angle = true;          // "SA"
  bool turretStatus = true;   // "TSS"
  bool repRateMaxQuery = true;  // "RR:MAX"

  int repRateMax = 50;   // highest rate "RR" takes, and the "RR:MAX" answer
  int objectiveCount = 4;  // the "TNO" answer, whatever it is (7 and -5 are fine)

  // Lock: without a password the unit has no lock and answers "PW" with "?". With one,
  // the laser stays locked until "PW <password>", unless the unit starts unlocked.
  std::optional<std::string> password;
  bool startUnlocked = false;

  // Service access: "SEC <code>" opens it when the code matches; without a code nothing does.
  std::optional<std::string> serviceCode;

  SimFaults faults;
  SimReadings readings;

  // The designation the unit stands for ("RV-40B" for the code "R40").
  std::string designation() const { return model == "R40" ? "RV-40B" : model; }
  bool codeForm() const { return model == "R40"; }
  bool shortLayout() const {
    const std::string d = designation();
    return d == "RV-10" || d == "RV-20" || d.find("KTZ") != std::string::npos;
  }
  bool blendModel() const {
    const std::string d = designation();
    return d.find("KTZ") != std::string::npos && d.find("BL") != std::string::npos;
  }
  StatusLayout statusLayout() const {
    const std::string d = designation();
    return (d == "RV-10" || d == "RV-20") ? StatusLayout::Rv10Rv20 : StatusLayout::EdFamily;
  }

  // The defaults of a model: everything as above, and an RV-10 runs up to 100 Hz.
  static SimConfig forModel(const std::string& model) {
    SimConfig c;
    c.model = model;
    if (model == "RV-10") c.repRateMax = 100;
    return c;
  }
};

}  // namespace tarvix::sim
