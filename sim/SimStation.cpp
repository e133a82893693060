/*
 * Answers one command line at a time from state held in memory. handleLine parses the line, sends
 * LA and AT lines to their own read-only tables and splits the rest between query, which reads,
 * and command, which checks the arguments before it changes state. Both work on settings_, which
 * recipes copy as a whole; laser, Z and turret state stand beside it. Nothing runs in the
 * background: burst ends, Z positions and drifting readings are worked out from the clock when
 * asked for, so a command that ends or redirects a Z move first freezes the position reached.
 */
#include "SimStation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace tarvix::sim {
namespace {

constexpr const char* kOk = "OK";
constexpr const char* kRefused = "ERR";
constexpr const char* kUnknown = "?";
constexpr const char* kAccepted = "Unsecured";
constexpr const char* kDenied = "Denied";

// Bits of the system status word shared by all models.
constexpr std::uint32_t kLaserEnabled = 1u << 6;
constexpr std::uint32_t kLaserActive = 1u << 7;
constexpr std::uint32_t kCoverInterlock = 1u << 8;
constexpr std::uint32_t kCommError = 1u << 9;
constexpr std::uint32_t kLaserFault = 1u << 10;
constexpr std::uint32_t kOverTemp = 1u << 11;
constexpr std::uint32_t kRemoteInterlock = 1u << 14;
constexpr std::uint32_t kUseLimit = 1u << 31;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole 32-bit number: optional spaces around, optional sign, digits.
std::optional<int> ParseInt(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  // from_chars does not accept a leading plus, so the sign is taken off here and applied after the
  // conversion.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The conversion must use up the whole text: "12a" stops at the letter and is refused.
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  if (negative) v = -v;
  // The wider type lets the range be checked before narrowing: 2147483648 is refused, -2147483648
  // still fits.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

// A finite decimal number with a point.
std::optional<double> ParseDouble(std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double v = 0;
  // The fixed format takes no exponent, so "1e3" stops at the "e" and fails. from_chars does read
  // "inf" and "nan", which the isfinite test then refuses.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Empty parts are kept: "1,,2" gives three parts and an empty text gives one, so the result always
// has a front(). The parts are views into s, whose text must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Several integers separated by commas, all of which must convert.
std::optional<std::vector<int>> ParseInts(std::string_view s) {
  std::vector<int> values;
  for (auto part : Split(s, ',')) {
    const auto v = ParseInt(part);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

std::string Join(const std::vector<int>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

int WavelengthCodeOf(const std::string& name) {
  if (name == "IR") return 1;
  if (name == "GRN") return 2;
  if (name == "UV") return 3;
  if (name == "DUV") return 4;
  // Zero means an unlisted name; the constructor then keeps the default wavelength code.
  return 0;
}

std::string Hex(std::uint32_t v) {
  // A 32-bit value needs at most eight hexadecimal digits, so the conversion cannot run out of
  // room. to_chars writes lower-case letters, which the loop below raises.
  char buf[16];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::string s(buf, end);
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Keeps the bits and changes only how they are read: a word with bit 31 alone is written as
// -2147483648.
std::string Signed(std::uint32_t word) { return std::to_string(static_cast<std::int32_t>(word)); }

}  // namespace

std::string FormatDecimal(double value) {
  char buf[400];
  // Without a precision, to_chars gives the shortest digits that read back as the same double, so
  // 12.5 stays "12.5" and 100.0 comes out as "100", which then gets its ".0".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string s = ec == std::errc{} ? std::string(buf, end) : std::string("0");
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

SimStation::SimStation(SimConfig config, Clock clock) : config_(std::move(config)), clock_(std::move(clock)) {
  // This must come before the first clock_() call, since calling an empty std::function throws.
  if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
  started_ = clock_();

  // Factory settings follow the wavelength set: the first wavelength is selected and
  // the blend levels have one entry for each wavelength.
  const auto names = Split(config_.wavelengths, '/');
  if (const int code = WavelengthCodeOf(std::string(names.front()))) settings_.wavelengthCode = code;
  // A unit with one wavelength still gets two entries, so its first BL reading is "0,0"; three
  // wavelengths give three.
  settings_.blendLevels.assign(names.size() < 2 ? 2 : names.size(), 0);
  settings_.repRate = std::min(settings_.repRate, static_cast<double>(config_.repRateMax));
  // Copies the settings only after the wavelength, blend and rate adjustments above. Slots 1 to 6
  // get them as well as slot 0, so recalling a recipe that was never saved gives the factory
  // settings.
  recipes_.fill(settings_);

  for (int k = 0; k < kObjectives; ++k) objectivePositions_[static_cast<std::size_t>(k)] = k * kObjectivePitch;
  objectiveMagnifications_.fill(1);
  // Without a password there is nothing to unlock, so the station starts unlocked whatever
  // startUnlocked says.
  locked_ = config_.password.has_value() && !config_.startUnlocked;
  // Starting at the present reading makes the focus distance zero until the reading or the
  // calibration point changes.
  calPoint_ = config_.readings.focusReading;
  if (config_.faults.any()) setFaults(config_.faults);
}

std::string SimStation::identity() const {
  const SimConfig& c = config_;
  if (c.codeForm()) return "R40," + c.serial + "," + c.firmware + "," + c.fpga + "," + c.wavelengths + "," + c.slit;
  std::string id = c.systemType + "," + c.model + "," + c.serial + "," + c.firmware + ",";
  if (!c.shortLayout()) id += c.fpga + ",";
  return id + c.wavelengths + "," + c.slit;
}

bool SimStation::laserActive() const {
  if (!enabled_) return false;
  // Nothing clears burstEnd_ when a burst runs out; the comparison simply turns false, from the
  // end instant itself onwards.
  return continuous_ || (burstEnd_ && now() < *burstEnd_);
}

std::uint32_t SimStation::statusWord() const {
  // A forced word replaces the whole reply, but EN and FL still go by the real enable state and
  // faults.
  if (forcedStatus_) return *forcedStatus_;
  const bool ed = config_.statusLayout() == StatusLayout::EdFamily;
  // The two permission bits sit in different places per layout. An enabled, fault-free unit firing
  // continuously reports 4 + 8 + 64 + 128 = 204 in the EdFamily layout, and 65536 + 131072 + 64 +
  // 128 = 196800 otherwise.
  const std::uint32_t okToFire = ed ? 1u << 2 : 1u << 16;
  const std::uint32_t okToEnableBit = ed ? 1u << 3 : 1u << 17;
  const SimFaults& f = config_.faults;

  std::uint32_t w = 0;
  if (okToEnable()) w |= okToEnableBit;
  if (okToEnable() && enabled_) w |= okToFire;
  if (enabled_) w |= kLaserEnabled;
  if (laserActive()) w |= kLaserActive;
  if (f.coverInterlock) w |= kCoverInterlock;
  if (f.commError) w |= kCommError;
  if (f.laserFault) w |= kLaserFault;
  if (f.overTemp) w |= kOverTemp;
  if (f.remoteInterlock) w |= kRemoteInterlock;
  if (f.useLimit) w |= kUseLimit;
  return w;
}

void SimStation::setFaults(const SimFaults& faults) {
  config_.faults = faults;
  // Clearing the faults does not bring the enable back: the laser stays off until a new "EN 1".
  if (faults.any()) {
    enabled_ = false;
    stopEmission();
  }
}

// Ends both kinds of emission but leaves enabled_ alone, so "FL 0" can be followed by another "FL
// 2" without a new "EN 1".
void SimStation::stopEmission() {
  continuous_ = false;
  burstEnd_.reset();
}

// The stored position is where the current move began; the distance travelled since zStart_ is
// added on each call and not stored.
std::int32_t SimStation::zPosition() const {
  std::int64_t p = zPosition_;
  if (zDirection_ != 0) {
    const std::chrono::duration<double> elapsed = now() - zStart_;
    // At 1000 um/s this is 10000 counts per second, so a jog of 2.5 s adds or takes away 25000
    // counts.
    const double countsPerSecond = settings_.zActiveSpeed * 10.0;  // um/s in 0.1 um counts
    p += static_cast<std::int64_t>(zDirection_ * countsPerSecond * elapsed.count());
  }
  // The sum is kept in 64 bits and held at the 32-bit limits, so a long jog stops at the end of
  // the range instead of wrapping round.
  if (p > std::numeric_limits<std::int32_t>::max()) p = std::numeric_limits<std::int32_t>::max();
  if (p < std::numeric_limits<std::int32_t>::min()) p = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(p);
}

void SimStation::freezeZ() {
  // The position must be taken before the direction is cleared, because zPosition() adds the
  // travelled distance only while a direction is set.
  zPosition_ = zPosition();
  zDirection_ = 0;
}

std::uint32_t SimStation::zStatus() const {
  // The word is 4 at rest, 28 after "ZCM +" and 20 after "ZCM -".
  std::uint32_t w = 1u << 2;  // Motor Enabled
  if (zDirection_ > 0) w |= 1u << 3;  // Direction
  if (zDirection_ != 0) w |= 1u << 4;  // Moving
  return w;
}

std::uint32_t SimStation::afStatus() const {
  const int mode = settings_.afMode;
  // AEN also accepts 0 and 4, and both answer a zero word here.
  if (mode < 1 || mode > 3) return 0;
  std::uint32_t w = 1u << 3;  // AF Enabled
  if (mode >= 2) w |= 1u << 5;  // Auto Z-Axis
  const int reading = config_.readings.focusReading;
  const int off = std::abs(reading - calPoint_);
  // Each range is tested by itself. With mode 1, the default ranges 10, 100 and 500 and a distance
  // of 50, bits 1 and 2 join the enable bit: 8 + 2 + 4 = 14.
  if (off <= settings_.afTargetRange) w |= 1u << 0;
  if (off <= settings_.afFocusRange) w |= 1u << 1;
  if (off <= settings_.afDockingRange) w |= 1u << 2;
  // A reading at either limit adds this bit without clearing the range bits above.
  if (reading <= 0 || reading >= 4095) w |= 1u << 4;  // sensor saturated: Invalid Data
  return w;
}

void SimStation::recall(int n) {
  // The jog is ended while its own speed is still in settings_; with the recalled speed, the
  // distance already covered would be worked out anew.
  freezeZ();
  settings_ = recipes_.at(static_cast<std::size_t>(n));
  // Recipes hold the objective number, not its position, so the turret goes to whatever position
  // TSC last stored for it. The objective must be 1 to 6, or at() throws.
  turretPosition_ = objectivePositions_.at(static_cast<std::size_t>(settings_.objective - 1));
}

std::string SimStation::handleLine(const std::string& line) {
  const SimLine l = ParseSimLine(line);
  if (l.target == "LA") return laTarget(l);
  if (l.target == "AT") return atTarget(l);
  // The empty word covers an empty line and a lone "?".
  if (l.target != "LC" || l.word.empty()) return kUnknown;

  // Features the unit lacks are unknown commands, in every form.
  if ((l.word == "EM" && !config_.energyMode) || (l.word == "PA" && !config_.polarization) ||
      (l.word == "SA" && !config_.angle) || (l.word == "TSS" && !config_.turretStatus) ||
      (l.word == "RR:MAX" && !config_.repRateMaxQuery) || (l.word == "PW" && !config_.password))
    return kUnknown;

  // A word without arguments reads the value, with or without its "?", except for the
  // few commands that act without arguments.
  const bool action = l.word == "ZHM" || l.word == "ZST" || l.word == "THM" || l.word == "TST";
  // A trailing space counts as arguments, so "EN " goes to command and is refused while "EN"
  // reads. An action with a mark, such as "ZST?", goes to query, which does not know it.
  if (l.query || (!l.hasArgs && !action)) return query(l);
  return command(l);
}

std::string SimStation::laTarget(const SimLine& l) const {
  // These readings cannot be set, so any argument makes the line unknown.
  if (l.hasArgs) return kUnknown;
  const SimReadings& r = config_.readings;
  // The three measured temperatures have different periods, so they do not drift in step; the
  // setpoint below never drifts.
  if (l.word == "H0:TP") return FormatDecimal(driftingTemperature(r.heaterTemp, 0.4, 40));
  if (l.word == "H0:SP") return FormatDecimal(r.heaterSetpoint);
  if (l.word == "TA") return FormatDecimal(driftingTemperature(r.diodeTemp, 0.3, 55));
  if (l.word == "TB") return FormatDecimal(driftingTemperature(r.resonatorTemp, 0.2, 70));
  return kUnknown;
}

long long SimStation::secondsRunning() const {
  return std::chrono::duration_cast<std::chrono::seconds>(now() - started_).count();
}

double SimStation::driftingTemperature(double base, double amplitude, int periodSeconds) const {
  if (!config_.readings.live) return base;
  constexpr double kTurn = 6.283185307179586;
  // The remainder keeps the phase within one turn, and whole seconds make the value change at most
  // once a second. A base of 45 with amplitude 0.4 and period 40 reads 45.4 after 10 s and 44.6
  // after 30 s.
  const double phase = kTurn * static_cast<double>(secondsRunning() % periodSeconds) / periodSeconds;
  // Rounding to hundredths keeps the digits of the sine out of the reply.
  return std::round((base + amplitude * std::sin(phase)) * 100.0) / 100.0;
}

std::uint32_t SimStation::xApertureStatus() const {
  constexpr std::uint32_t kStepping = 1u << 0;
  constexpr std::uint32_t kDirection = 1u << 3;
  constexpr long long kCycle = 8;  // seconds: at rest for six, stepping for two
  std::uint32_t word = config_.readings.axisStatus[0];
  if (!config_.readings.live) return word;
  const long long s = secondsRunning();
  if (s % kCycle < kCycle - 2) return word;
  word |= kStepping;
  // The direction bit is set in every second cycle: seconds 6 and 7 step without it, seconds 14
  // and 15 with it.
  if ((s / kCycle) % 2 == 1) word |= kDirection;
  return word;
}

std::string SimStation::atTarget(const SimLine& l) const {
  if (!l.hasArgs && l.word == "SS") return Hex(config_.readings.attenuatorStatus);
  return kUnknown;
}

std::string SimStation::query(const SimLine& l) {
  const std::string& w = l.word;
  const SimSettings& s = settings_;
  const auto num = [](long long v) { return std::to_string(v); };

  if (w == "ID") return identity();
  if (w == "SS") return Signed(statusWord());
  if (w == "EN") return laserEnabled() ? "1" : "0";
  // An active laser reads as 2, the same number that fires it.
  if (w == "FL") return laserActive() ? "2" : "0";
  if (w == "PM") return num(s.pulseMode);
  if (w == "RR") return num(std::llround(s.repRate));
  if (w == "RR:MAX") return num(config_.repRateMax);
  if (w == "BC") return num(s.burstCount);
  if (w == "ZHS") return num(s.zHomeSpeed);
  if (w == "AAS") return num(s.zActiveSpeed);
  if (w == "AHS") return num(s.afHighSpeed);
  if (w == "ALS") return num(s.afLowSpeed);
  if (w == "AFT") return num(s.afTargetRange);
  if (w == "AFR") return num(s.afFocusRange);
  if (w == "ADR") return num(s.afDockingRange);
  if (w == "ACL") return num(calPoint_);
  if (w == "ZCO") return num(s.stepOffset);
  if (w == "AEN") return num(s.afMode);
  if (w == "ZPH") return num(s.postHome);
  if (w == "EM") return num(s.energyMode);
  if (w == "ED") {
    if (config_.blendModel()) return Join({s.blendPercent, s.energyMode, s.generalLevel});
    return Join({s.wavelengthCode, s.levelIndex, s.generalLevel});
  }
  if (w == "PA") return num(s.polarization);
  if (w == "SW") return num(s.wavelengthCode);
  if (w == "BL") return Join(s.blendLevels);
  if (w == "IL") return num(s.coax) + "," + num(s.backlight);
  if (w == "SP") return FormatDecimal(s.xSize) + "," + FormatDecimal(s.ySize);
  if (w == "SA") return num(s.angle);
  if (w == "TSS") return turretHomed_ ? "1" : "0";
  if (w == "TNO") return num(config_.objectiveCount);
  if (w == "TOP") return num(s.objective);
  if (w == "TCT") return num(turretPosition_);
  if (w == "PW") return locked_ ? "0" : "1";
  if (w == "SEC") return serviceOpen_ ? "1" : "0";
  if (w == "XL") return num(xl_);
  if (w == "ZSS") return Signed(zStatus());
  if (w == "ASS") return Signed(afStatus());
  if (w == "ZSC") return num(zPosition());
  if (w == "AFL") return num(config_.readings.focusReading);
  if (w == "XSX") return Signed(xApertureStatus());
  if (w == "XSY") return Signed(config_.readings.axisStatus[1]);
  if (w == "XST") return Signed(config_.readings.axisStatus[2]);
  if (w == "XSF") return Signed(config_.readings.axisStatus[3]);
  return kUnknown;
}

std::string SimStation::command(const SimLine& l) {
  const std::string& w = l.word;
  const std::string_view a = l.args;
  SimSettings& s = settings_;

  // Settings that take one integer as they come.
  struct Plain {
    const char* word;
    int SimSettings::*field;
  };
  // A row pairs a word with the field it writes. Reading goes through query, so a new setting
  // needs a line there too.
  static constexpr Plain kPlain[] = {
      {"ZHS", &SimSettings::zHomeSpeed},   {"AAS", &SimSettings::zActiveSpeed},
      {"AHS", &SimSettings::afHighSpeed},  {"ALS", &SimSettings::afLowSpeed},
      {"AFT", &SimSettings::afTargetRange}, {"AFR", &SimSettings::afFocusRange},
      {"ADR", &SimSettings::afDockingRange}, {"ZCO", &SimSettings::stepOffset},
      {"ZPH", &SimSettings::postHome},     {"PA", &SimSettings::polarization},
      {"SA", &SimSettings::angle},
  };
  for (const auto& p : kPlain) {
    if (w != p.word) continue;
    const auto v = ParseInt(a);
    if (!v) return kRefused;
    if (w == "AAS" && zDirection_ != 0) freezeZ();  // a jog in progress keeps its distance
    s.*p.field = *v;
    return kOk;
  }

  // Settings that take an integer from a fixed range.
  const auto ranged = [&](int& field, int lo, int hi) -> std::string {
    const auto v = ParseInt(a);
    // A refused value leaves the field as it was.
    if (!v || *v < lo || *v > hi) return kRefused;
    field = *v;
    return kOk;
  };
  if (w == "AEN") return ranged(s.afMode, 0, 4);
  if (w == "EM") return ranged(s.energyMode, 0, 2);
  if (w == "PM") return ranged(s.pulseMode, 0, 2);
  if (w == "SW") return ranged(s.wavelengthCode, 1, 4);
  // The lower limit of 1 gives each burst a length above zero.
  if (w == "BC") return ranged(s.burstCount, 1, std::numeric_limits<int>::max());
  // xl_ is kept outside the settings, so saving or recalling a recipe does not touch it.
  if (w == "XL") return ranged(xl_, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

  if (w == "ACL") {
    if (Trim(a) == "!") {
      calPoint_ = config_.readings.focusReading;
      return kOk;
    }
    return ranged(calPoint_, 0, 4095);
  }
  if (w == "RR") {
    const auto v = ParseDouble(a);
    // Zero must be refused because a burst divides its pulse count by this rate.
    if (!v || *v <= 0 || *v > config_.repRateMax) return kRefused;
    s.repRate = *v;
    return kOk;
  }
  if (w == "ED") {
    const auto v = ParseInts(a);
    // Every field is checked before the first is stored, so a refused ED changes nothing. "ED
    // 3,1,450" on a non-blend model selects wavelength 3, level index 1 and level 450.
    if (!v || v->size() != 3) return kRefused;
    const int first = (*v)[0], second = (*v)[1];
    if (config_.blendModel()) {
      if (second < 0 || second > 2) return kRefused;
      s.blendPercent = first;
      s.energyMode = second;
    } else {
      if (first < 1 || first > 4 || second < 0 || second > 1) return kRefused;
      s.wavelengthCode = first;
      s.levelIndex = second;
    }
    s.generalLevel = (*v)[2];
    return kOk;
  }
  if (w == "BL") {
    const auto v = ParseInts(a);
    if (!v || v->size() > 4) return kRefused;
    // The list is replaced as a whole, so its length can change: after "BL 100,200,300" a reading
    // gives three numbers.
    s.blendLevels = *v;
    return kOk;
  }
  if (w == "IL") {
    // A space, not a comma, parts the two numbers: "IL 1 300" sets the backlight to 300. Without a
    // second number the level is empty and the line is refused.
    const auto space = a.find(' ');
    const auto channel = ParseInt(a.substr(0, space));
    const auto level = space == std::string_view::npos ? std::nullopt : ParseInt(a.substr(space + 1));
    if (!channel || !level || (*channel != 0 && *channel != 1)) return kRefused;
    (*channel == 0 ? s.coax : s.backlight) = *level;
    return kOk;
  }
  if (w == "SP") {
    const auto parts = Split(a, ',');
    if (parts.size() != 3) return kRefused;
    const auto m = ParseInt(parts[0]);
    const auto x = ParseDouble(parts[1]);
    const auto y = ParseDouble(parts[2]);
    if (!m || !x || !y) return kRefused;
    s.magnification = *m;
    s.xSize = *x;
    s.ySize = *y;
    return kOk;
  }

  // Laser.
  if (w == "EN") {
    const auto v = ParseInt(a);
    // Comparing an empty optional with a number is false for == and true for !=, so unreadable
    // text passes this test and is refused below. Switching off needs neither an unlocked nor a
    // fault-free unit.
    if (v == 0) {
      enabled_ = false;
      stopEmission();
      return kOk;
    }
    if (v != 1 || locked_ || !okToEnable()) return kRefused;
    enabled_ = true;
    return kOk;
  }
  if (w == "FL") {
    const auto v = ParseInt(a);
    if (v == 0) {
      stopEmission();
      return kOk;
    }
    if (v != 2 || !enabled_ || !okToEnable()) return kRefused;
    // A new shot replaces what was running. Without this, a single shot fired during continuous
    // emission would leave the laser showing as active.
    stopEmission();
    if (s.pulseMode == 0) {
      continuous_ = true;
    } else if (s.pulseMode == 1) {
      shots_ += 1;
    } else {
      // The length in seconds is pulses over rate: 50 pulses at 20 Hz last 2.5 s.
      const std::chrono::duration<double> length(s.burstCount / s.repRate);
      burstEnd_ = now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(length);
      // The whole burst is counted at its start, so stopping it early does not lower the count.
      shots_ += s.burstCount;
    }
    return kOk;
  }
  if (w == "PW") {
    // handleLine has already turned PW away when no password is set, so the dereference is valid.
    // The text must match exactly, and a wrong one does not lock an unlocked unit.
    if (l.args == *config_.password) {
      locked_ = false;
      return kAccepted;
    }
    return kDenied;
  }
  if (w == "SEC") {
    // A unit without a service code answers "Denied" to every SEC attempt, not "?".
    if (config_.serviceCode && l.args == *config_.serviceCode) {
      serviceOpen_ = true;
      return kAccepted;
    }
    return kDenied;
  }

  // Recipes.
  if (w == "SR" || w == "LR") {
    const auto n = ParseInt(a);
    // Slot 0 can be recalled but not saved to, which keeps the factory settings intact.
    if (!n || *n < (w == "SR" ? 1 : 0) || *n > kRecipes) return kRefused;
    if (w == "SR")
      recipes_[static_cast<std::size_t>(*n)] = s;
    else
      recall(*n);
    return kOk;
  }

  // Z axis. Relative steps are in micrometres, positions in counts of 0.1 um.
  if (w == "ZHM" && !l.hasArgs) {
    freezeZ();
    zPosition_ = s.postHome;
    return kOk;
  }
  if (w == "ZST" && !l.hasArgs) {
    freezeZ();
    return kOk;
  }
  if (w == "ZCM") {
    const auto d = Trim(a);
    if (d != "+" && d != "-") return kRefused;
    // Freezing first books the distance covered in the old direction before the new one starts
    // from there.
    freezeZ();
    zDirection_ = d == "+" ? 1 : -1;
    zStart_ = now();
    return kOk;
  }
  if (w == "ZRM") {
    const auto v = ParseInt(a);
    if (!v) return kRefused;
    freezeZ();
    // One micrometre is ten counts, so "ZRM +5" adds 50.
    zPosition_ += static_cast<std::int64_t>(*v) * 10;
    return kOk;
  }
  if (w == "ZSC") {
    if (Trim(a) != "-") return kRefused;
    zPosition_ = 0;
    // A jog in progress carries on, so its start time is reset too; otherwise the distance from
    // before the zeroing would be counted again.
    zStart_ = now();
    return kOk;
  }

  // Turret.
  if (w == "THM" && !l.hasArgs) {
    // Homing goes to step 0 even if TSC has stored another position for objective 1.
    turretPosition_ = 0;
    turretHomed_ = true;
    s.objective = 1;
    return kOk;
  }
  // Turret moves finish within their own command, so there is no motion left to stop.
  if (w == "TST" && !l.hasArgs) return kOk;
  if (w == "TOP") {
    const auto v = ParseInt(a);
    if (!v || *v < 1 || *v > kObjectives) return kRefused;
    s.objective = *v;
    turretPosition_ = objectivePositions_[static_cast<std::size_t>(*v - 1)];
    return kOk;
  }
  if (w == "TRM") {
    const auto v = ParseInt(a);
    if (!v) return kRefused;
    // The selected objective stays the same. After "TOP 2" at 1000, "TRM 25" gives 1025, and "TSC
    // 2,20" makes 1025 the place later "TOP 2" commands go to.
    turretPosition_ += *v;
    return kOk;
  }
  if (w == "TSC") {
    const auto v = ParseInts(a);
    if (!v || v->size() != 2 || (*v)[0] < 1 || (*v)[0] > kObjectives) return kRefused;
    const auto k = static_cast<std::size_t>((*v)[0] - 1);
    objectivePositions_[k] = turretPosition_;
    objectiveMagnifications_[k] = (*v)[1];
    return kOk;
  }

  // Without this list these known words would fall through and answer "?" like unknown ones.
  if (w == "ID" || w == "SS" || w == "TNO" || w == "TSS" || w == "RR:MAX" || w == "ZSS" || w == "ASS" ||
      w == "AFL" || w == "TCT" || w == "XSX" || w == "XSY" || w == "XST" || w == "XSF")
    return kRefused;  // read-only: arguments are refused
  return kUnknown;
}

}  // namespace tarvix::sim
