/*
 * Turns the arguments of the simulator into one settings object, and holds the help text that
 * describes them. Parsing goes in passes: the arguments first become name and value pairs checked
 * against a table of known options, then the model is picked out to lay down its defaults, and
 * then the pairs are applied in order on top. Trouble is reported through the error text in the
 * result, not by an exception of its own, and parsing stops there, so a caller has to look at that
 * text before using the rest. Nothing here opens a file or a device; paths and fault settings are
 * only stored.
 */
#include "SimCommandLine.h"

#include <charconv>
#include <functional>
#include <map>

namespace tarvix::sim {
namespace {

// Reads the whole text as one number or gives nothing. std::from_chars takes a leading minus but
// no plus sign or leading space, and a number too large for long long fails through ec. Text left
// over after the digits fails as well, so "12ms" is refused and not read as 12.
std::optional<long long> ToInt(const std::string& s, int base = 10) {
  long long v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars does not know the "0x" prefix, so it is stepped over here: "0x4B" is read from "4B"
  // and gives 75. A bare "0x" is not stepped over; it is read as 0 with an "x" left over, and so
  // refused.
  if (base == 16 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) first += 2;
  if (first == last) return std::nullopt;
  const auto [end, ec] = std::from_chars(first, last, v, base);
  if (ec != std::errc{} || end != last) return std::nullopt;
  return v;
}

// Keeps empty parts: "cover,,interlock" gives three, the middle one empty, and an empty text gives
// one empty part. The result therefore always has at least one entry.
std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find(',', start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

// Kept by hand beside the option table and the chain of name tests in the parser, so a new option
// has to be added in all three places.
std::string SimUsage() {
  return "Usage: tarvix-sim [options]\n"
         "Simulated Tarvix station on a pseudo-terminal. Prints the slave device path and\n"
         "serves until SIGTERM or SIGINT.\n"
         "\n"
         "  --link PATH          make PATH a symbolic link to the slave device\n"
         "  --model M            RV-10, RV-20 (default), RV-30, RV-40, RV-40B, R40 (the\n"
         "                       RV-40B's code form), KTZ designations (KTZ-100, KTZ-100BL)\n"
         "  --system-type T      first identity field (default CV)\n"
         "  --serial N           serial number (default 1234)\n"
         "  --firmware V         firmware version (default 1.07)\n"
         "  --fpga V             FPGA version (default 2.10)\n"
         "  --wavelengths SET    wavelength set (default IR/GRN)\n"
         "  --slit TEXT          slit size text (default 2.5)\n"
         "  --objectives N       the TNO answer (default 4)\n"
         "  --rrmax N            highest repetition rate (default 50, RV-10 100)\n"
         "  --no-em, --no-pa, --no-sa, --no-tss, --no-rrmax\n"
         "                       answer \"?\" to EM, PA, SA, TSS, RR:MAX\n"
         "  --password PW        laser locked until \"PW PW\" (without: PW answers \"?\")\n"
         "  --unlocked           with --password: start unlocked\n"
         "  --service-code CODE  code that \"SEC\" accepts (without: none is accepted)\n"
         "  --steady             fixed service readings (without: temperatures drift and the\n"
         "                       X aperture steps)\n"
         "  --fault F[,F...]     overtemp, commerror, uselimit, interlock, cover, laserfault\n"
         "  --status WORD        report this system status word (decimal or 0x hex)\n"
         "  --silent             never answer\n"
         "  --slow MS            wait MS milliseconds before each reply\n"
         "  --split N            write replies in chunks of N bytes with small pauses\n"
         "  --garbage CMD|all    answer CMD (or every line) with \"zz\"; repeatable\n"
         "  --override CMD=TEXT  answer CMD with TEXT; repeatable\n"
         "  --extra TEXT         write TEXT after the CR of every reply\n"
         "  --hang-up-on CMD     hang up on CMD: the device goes away (the link too) instead\n"
         "                       of answering; CMD names lines as --garbage does (\"ID\",\n"
         "                       \"SS?\", \";AT:SS\", \";LC:EN 1\"); repeatable\n"
         "  --flood CMD=SECONDS  in answer to the first CMD, flood the line with bytes and no CR\n"
         "                       for SECONDS seconds (as fast as it takes them), then a CR and\n"
         "                       normal answers again\n"
         "  --pace               write at the real line's speed (57600 bit/s)\n"
         "  --verbose            print every exchange on standard error\n"
         "  --transcript FILE    write every exchange to FILE as --verbose prints it, each\n"
         "                       one whole as soon as it is answered\n"
         "  --timestamps         in --verbose and --transcript, put before each exchange the\n"
         "                       time its line arrived: \"@ SECONDS\", since 1970, to the\n"
         "                       microsecond, on the machine's clock (as date +%s.%N)\n"
         "  --help               this text\n"
         "\n"
         "SIGUSR1 turns silence (--silent) on and off while it serves; the record says\n"
         "\"-- silent\" or \"-- answering\" from there on. SIGUSR2 unplugs the unit (its\n"
         "pseudo-terminal goes away, the link removed) and the next one plugs it back in (a\n"
         "new pseudo-terminal at the same link, whose path is printed; the unit as it was,\n"
         "a firing laser still firing); the record says \"-- unplugged\" and\n"
         "\"-- plugged back in\".\n";
}

// The table decides which names exist and whether they take a value; the chain further down gives
// them their effect. A name that is in the table but not in the chain is accepted and does nothing
// there, which is right only for "--model", handled before the chain runs.
SimCommandLine ParseSimCommandLine(const std::vector<std::string>& args) {
  SimCommandLine out;

  // Split "--name=value" and pair each option that takes a value with it.
  static const std::map<std::string, bool> kTakesValue = {
      {"--link", true},      {"--model", true},       {"--system-type", true}, {"--serial", true},
      {"--firmware", true},  {"--fpga", true},        {"--wavelengths", true}, {"--slit", true},
      {"--objectives", true}, {"--rrmax", true},      {"--password", true},    {"--service-code", true},
      {"--fault", true},     {"--status", true},      {"--slow", true},        {"--split", true},
      {"--garbage", true},   {"--override", true},    {"--extra", true},       {"--hang-up-on", true},
      {"--flood", true},     {"--transcript", true},
      {"--no-em", false},    {"--no-pa", false},      {"--no-sa", false},      {"--no-tss", false},
      {"--no-rrmax", false}, {"--unlocked", false},   {"--silent", false},     {"--pace", false},
      {"--verbose", false},  {"--help", false},       {"-h", false},      {"--steady", false},
      {"--timestamps", false},
  };
  // All arguments are paired before one is applied, so an unknown option at the end is reported
  // even when "--help" comes first, and help is then still false.
  std::vector<std::pair<std::string, std::string>> options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only the first "=" splits, so "--override=ID=X" gives the name "--override" and the value
    // "ID=X". Names with a single dash are not split.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const auto known = kTakesValue.find(name);
    if (known == kTakesValue.end()) {
      out.error = "unknown option " + name;
      return out;
    }
    if (known->second && !value) {
      if (i + 1 >= args.size()) {
        out.error = name + " needs a value";
        return out;
      }
      // The next argument is taken whatever it looks like, which lets "--status -5" through; the
      // extra step of i keeps it from being read as an option too.
      value = args[++i];
    }
    if (!known->second && value) {
      out.error = name + " takes no value";
      return out;
    }
    options.emplace_back(name, value.value_or(""));
  }

  // The model has to be settled before the other options, because forModel builds a whole new
  // configuration and would wipe out what they had set. With "--rrmax 60 --model RV-10" the rate
  // starts at 100 and ends at 60. When the model is given twice, the last one counts.
  std::string model = "RV-20";
  for (const auto& [name, value] : options)
    if (name == "--model") model = value;
  out.config = SimConfig::forModel(model);
  SimConfig& c = out.config;

  // Limits are inclusive. A number out of range is still returned and the caller stores it, but
  // error is set by then and the check at the end of the loop body ends the parse.
  const auto integer = [&](const std::string& name, const std::string& value, long long lo,
                           long long hi) -> std::optional<long long> {
    const auto v = ToInt(value);
    if (!v || *v < lo || *v > hi) out.error = name + ": bad number " + value;
    return v;
  };

  // Applied in the order given: a repeated single value replaces the earlier one, while faults,
  // garbage keys, hang-up keys and overrides for different commands add up.
  for (const auto& [name, value] : options) {
    if (name == "--help" || name == "-h") out.help = true;
    else if (name == "--link") out.link = value;
    else if (name == "--system-type") c.systemType = value;
    else if (name == "--serial") c.serial = value;
    else if (name == "--firmware") c.firmware = value;
    else if (name == "--fpga") c.fpga = value;
    else if (name == "--wavelengths") c.wavelengths = value;
    else if (name == "--slit") c.slit = value;
    else if (name == "--objectives") {
      if (const auto v = integer(name, value, INT32_MIN, INT32_MAX)) c.objectiveCount = static_cast<int>(*v);
    } else if (name == "--rrmax") {
      if (const auto v = integer(name, value, 1, 1000000)) c.repRateMax = static_cast<int>(*v);
    } else if (name == "--no-em") c.energyMode = false;
    else if (name == "--no-pa") c.polarization = false;
    else if (name == "--no-sa") c.angle = false;
    else if (name == "--no-tss") c.turretStatus = false;
    else if (name == "--no-rrmax") c.repRateMaxQuery = false;
    else if (name == "--password") c.password = value;
    else if (name == "--unlocked") c.startUnlocked = true;
    else if (name == "--service-code") c.serviceCode = value;
    else if (name == "--steady") c.readings.live = false;
    else if (name == "--fault") {
      // Each name only switches a fault on, so several "--fault" options combine. An empty part
      // matches no name and is an error, as in "cover,".
      for (const auto& f : SplitCommas(value)) {
        if (f == "overtemp") c.faults.overTemp = true;
        else if (f == "commerror") c.faults.commError = true;
        else if (f == "uselimit") c.faults.useLimit = true;
        else if (f == "interlock") c.faults.remoteInterlock = true;
        else if (f == "cover") c.faults.coverInterlock = true;
        else if (f == "laserfault") c.faults.laserFault = true;
        else out.error = "unknown fault " + f;
      }
    } else if (name == "--status") {
      // The prefix alone selects base 16; "4B" without it is refused as a bad decimal.
      const bool hex = value.rfind("0x", 0) == 0 || value.rfind("0X", 0) == 0;
      const auto v = ToInt(value, hex ? 16 : 10);
      // The range covers both ways of writing a 32-bit word, signed as "SS" reports it and
      // unsigned. The cast wraps negatives, so -2147483648 and 0x80000000 give the same word, with
      // only bit 31 set.
      if (!v || *v < INT32_MIN || *v > UINT32_MAX)
        out.error = "--status: bad word " + value;
      else
        out.forcedStatus = static_cast<std::uint32_t>(*v);
    } else if (name == "--silent") out.wire.silent = true;
    else if (name == "--slow") {
      if (const auto v = integer(name, value, 0, 3600000)) out.wire.replyDelay = std::chrono::milliseconds(*v);
    } else if (name == "--split") {
      // At least one byte per chunk, at most 1048576.
      if (const auto v = integer(name, value, 1, 1 << 20)) out.wire.splitChunk = static_cast<std::size_t>(*v);
    } else if (name == "--garbage") {
      // "all" is taken as the keyword here and never stored as a command key.
      if (value == "all")
        out.wire.garbageAll = true;
      else
        out.wire.garbageFor.insert(value);
    } else if (name == "--override") {
      // The first "=" ends the command, so the reply text may itself contain "=" and may be empty.
      // A value that starts with "=" names no command and is refused.
      const auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0)
        out.error = "--override needs CMD=TEXT";
      else
        out.wire.overrides[value.substr(0, eq)] = value.substr(eq + 1);
    } else if (name == "--extra") out.wire.extraAfterCr = value;
    else if (name == "--hang-up-on") {
      if (value.empty())
        out.error = "--hang-up-on needs a command";
      else
        out.wire.hangUpOn.insert(value);
    }
    else if (name == "--flood") {
      // CMD=SECONDS
      const auto eq = value.find('=');
      // Without "=" there is no number to read, and the empty result falls into the same error as
      // a bad one. "SS?=10" floods on "SS?" for 10 seconds; "SS?=1=2" fails because "1=2" is not a
      // number.
      const auto seconds = eq == std::string::npos ? std::nullopt : ToInt(value.substr(eq + 1));
      if (eq == 0 || !seconds || *seconds < 1 || *seconds > 3600) {
        out.error = "--flood needs CMD=SECONDS (1 to 3600)";
      } else {
        // There is one flood setting, so a later "--flood" replaces the command and length of an
        // earlier one.
        out.wire.floodOn = value.substr(0, eq);
        out.wire.floodFor = std::chrono::seconds(*seconds);
      }
    }
    else if (name == "--pace") out.wire.pace = true;
    else if (name == "--verbose") out.verbose = true;
    else if (name == "--timestamps") out.timestamps = true;
    else if (name == "--transcript") {
      // An empty name would mean no transcript at all, so it is refused instead of being silently
      // ignored.
      if (value.empty())
        out.error = "--transcript needs a file";
      else
        out.transcript = value;
    }
    // Stops at the first option that fails, so a later one cannot overwrite its message. Within
    // one "--fault" list the last unknown name is the one reported.
    if (!out.error.empty()) return out;
  }
  // Tested after the loop because the two options may come in either order.
  if (c.startUnlocked && !c.password) out.error = "--unlocked needs --password";
  return out;
}

}  // namespace tarvix::sim
