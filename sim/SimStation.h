#pragma once
// The simulated station's state machine: one received line in, one reply out, no I/O.
//
// Lines are those the panel sends, without CR LF: ";LC:ID?", ";LC:RR 50.0", ";AT:SS?",
// or a line typed without prefix ("EN 1"), which goes to the default target ";LC:".
// Replies come back without their CR. A command the unit does not know, and a feature it
// lacks, answers "?"; a setting it takes answers "OK"; a setting it refuses (bad argument,
// locked laser, fault) answers "ERR". "PW <password>" and "SEC <code>" answer "Unsecured"
// when right and "Denied" when not.
//
// A word without arguments reads the value whether or not it carries its "?" ("EN" and
// "EN?" both answer the enable state), except the actions ZHM, ZST, THM and TST.
//
// What the unit answers (all numbers C-locale decimal unless said):
//   ID       identity: CV,RV-20,1234,1.07,IR/GRN,2.5 (RV-10, RV-20, KTZ); with the FPGA
//            version after the firmware for the others; R40,serial,fw,fpga,wl,slit for "R40"
//   SS       system status word, signed 32-bit (bit 31 makes it negative)
//   ZHS AAS AHS ALS AFT AFR ADR ZCO ZPH AEN ACL EM PA SA SW XL BC PM TOP: the value set
//   RR       the rate rounded to an integer ("RR 12.6" reads 13); RR:MAX the highest rate
//   ED       a,b,c: wavelength code, level index, level; on blend models (KTZ..BL) blend
//            percent, energy mode, level. The first field of a non-blend ED sets SW.
//   BL a,b[,c]; IL coax,backlight; SP x,y with a point ("12.5,7.0")
//   TNO      the configured objective count; TCT turret position in steps (objective k
//            sits at (k-1)*1000 until "TSC k,mag" stores the present position for it)
//   ZSC      Z position in counts of 0.1 um; "ZHM" goes to the ZPH position, "ZRM +n"
//            steps n micrometres, "ZCM +" jogs at the AAS speed until "ZST", "ZSC -" zeroes
//   ZSS      Motor Enabled (bit 2), Direction + (bit 3), Moving (bit 4)
//   ASS      with AEN 1..3: In Focus / Focus Range / Docking Range (bits 0..2, from the
//            distance of AFL to the ACL point), AF Enabled (3), Invalid Data (4), Auto Z (5)
//   AFL      focus reading; "ACL !" makes the present reading the calibration point
//   PW       "?" without a lock, else 1 unlocked / 0 locked; SEC 1 after the right code
//   XSX XSY XST XSF axis words; ;AT:SS attenuator word in hexadecimal ("4B");
//   ;LA:H0:TP ;LA:H0:SP ;LA:TA ;LA:TB temperatures with a point ("45.0"); with live
//            readings TP, TA and TB drift and the X aperture steps (see SimReadings)
//   SR 1..6 saves the settings as a recipe, LR 1..6 recalls one, LR 0 the factory settings.
//   FL 2 fires as PM says: continuous until FL 0 or EN 0; single shot never shows Laser
//   Active; a burst shows it for BC pulses at RR Hz. EN 1 and FL 2 are refused while
//   locked, not enabled (FL), or with a fault or interlock; a new fault drops the enable.
//
// Time matters only for bursts, continuous Z moves and live readings; the clock is injectable so that
// tests can step it.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SimConfig.h"
#include "SimLine.h"

namespace tarvix::sim {

// Everything the panel writes and reads back; one of these is a recipe.
struct SimSettings {
  int zHomeSpeed = 1000;     // ZHS, um/s
  int zActiveSpeed = 1000;   // AAS, um/s
  int afHighSpeed = 2000;    // AHS, um/s
  int afLowSpeed = 200;      // ALS, um/s
  int afTargetRange = 10;    // AFT
  int afFocusRange = 100;    // AFR
  int afDockingRange = 500;  // ADR
  int stepOffset = 0;        // ZCO
  int afMode = 0;            // AEN, 0..4
  int postHome = 1000;       // ZPH, tenths of a micrometre (Z counts)
  int energyMode = 0;        // EM, 0..2 (also the second ED field of a blend model)
  int wavelengthCode = 1;    // SW, 1 IR, 2 green, 3 UV, 4 deep UV (first ED field)
  int levelIndex = 0;        // second ED field, 0 low, 1 high
  int generalLevel = 500;    // third ED field
  int blendPercent = 500;    // first ED field of a blend model
  int polarization = 0;      // PA
  std::vector<int> blendLevels{0, 0};  // BL
  int coax = 500;            // IL 0
  int backlight = 500;       // IL 1
  int magnification = 1;     // SP, first field
  double xSize = 100.0;      // SP
  double ySize = 100.0;      // SP
  int angle = 0;             // SA
  double repRate = 10.0;     // RR, Hz
  int burstCount = 1;        // BC
  int pulseMode = 0;         // PM: 0 continuous, 1 single shot, 2 burst
  int objective = 1;         // TOP, 1..6

  bool operator==(const SimSettings&) const = default;
};

class SimStation {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr int kRecipes = 6;
  static constexpr int kObjectives = 6;
  static constexpr int kObjectivePitch = 1000;  // turret steps between factory positions

  explicit SimStation(SimConfig config = {}, Clock clock = {});

  // Answers one received line (without CR LF); the reply has no CR.
  std::string handleLine(const std::string& line);

  // The identity reply in the layout of the model.
  std::string identity() const;
  // The system status word as "SS" reports it (forced word included).
  std::uint32_t statusWord() const;

  const SimConfig& config() const { return config_; }
  const SimSettings& settings() const { return settings_; }
  SimSettings& settings() { return settings_; }
  const SimSettings& recipe(int n) const { return recipes_.at(static_cast<std::size_t>(n)); }

  // Runtime changes, as a test or the operator of the simulator makes them.
  void setFaults(const SimFaults& faults);
  const SimFaults& faults() const { return config_.faults; }
  void forceStatusWord(std::optional<std::uint32_t> word) { forcedStatus_ = word; }
  SimReadings& readings() { return config_.readings; }
  void setObjectiveCount(int n) { config_.objectiveCount = n; }
  void setLocked(bool locked) { locked_ = locked && config_.password.has_value(); }

  // State that follows the commands.
  bool laserEnabled() const { return enabled_; }
  bool laserActive() const;
  bool locked() const { return locked_; }
  bool serviceOpen() const { return serviceOpen_; }
  int shotsFired() const { return shots_; }
  std::int32_t zPosition() const;
  bool zMoving() const { return zDirection_ != 0; }
  int turretPosition() const { return turretPosition_; }
  int calibrationPoint() const { return calPoint_; }

 private:
  std::string query(const SimLine& l);
  std::string command(const SimLine& l);
  std::string laTarget(const SimLine& l) const;
  std::string atTarget(const SimLine& l) const;

  bool okToEnable() const { return !config_.faults.any(); }
  void stopEmission();
  void freezeZ();
  std::uint32_t zStatus() const;
  std::uint32_t afStatus() const;
  void recall(int n);
  std::chrono::steady_clock::time_point now() const { return clock_(); }
  // Whole seconds since the station started; the live readings change with them.
  long long secondsRunning() const;
  double driftingTemperature(double base, double amplitude, int periodSeconds) const;
  std::uint32_t xApertureStatus() const;

  SimConfig config_;
  Clock clock_;
  std::chrono::steady_clock::time_point started_;
  SimSettings settings_;
  std::array<SimSettings, kRecipes + 1> recipes_{};  // 0 holds the factory defaults

  std::optional<std::uint32_t> forcedStatus_;
  bool enabled_ = false;
  bool continuous_ = false;
  std::optional<std::chrono::steady_clock::time_point> burstEnd_;
  int shots_ = 0;
  bool locked_ = false;
  bool serviceOpen_ = false;
  int xl_ = 0;

  // Z axis: position in counts of 0.1 um; a continuous move runs from zStart_.
  std::int64_t zPosition_ = 0;
  int zDirection_ = 0;
  std::chrono::steady_clock::time_point zStart_{};
  int calPoint_ = 2047;

  int turretPosition_ = 0;
  bool turretHomed_ = false;
  std::array<int, kObjectives> objectivePositions_{};
  std::array<int, kObjectives> objectiveMagnifications_{};
};

// Number texts as the unit writes them: C locale, a point, and at least one decimal.
std::string FormatDecimal(double value);

}  // namespace tarvix::sim
