#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "link/CVComPort.h"
#include "link/LineFormat.h"

namespace tarvix {
namespace {

TEST(LineFormat, QueryAndSettingLinesGetTheDefaultTargetUnlessTheyCarryTheirOwn) {
  struct Case { std::string command, query, setting; };
  const std::vector<Case> cases = {
      {"ID", ";LC:ID?", ";LC:ID"},
      {"RR 50.0", ";LC:RR 50.0?", ";LC:RR 50.0"},
      {";LA:TA", ";LA:TA?", ";LA:TA"},
      {";AT:SS", ";AT:SS?", ";AT:SS"},
      {"X;Y", "X;Y?", "X;Y"},  // a ";" anywhere keeps the line as it is
      {"", ";LC:?", ";LC:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildQueryLine(c.command), c.query) << c.command;
    EXPECT_EQ(BuildSettingLine(c.command), c.setting) << c.command;
  }
}

TEST(LineFormat, SecretsAreCutAfterTheCommandWord) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // With the default target and an argument.
      {";LC:PW hunter2", ";LC:PW"},
      {";LC:SEC 1234567", ";LC:SEC"},
      {";LA:PW x", ";LA:PW"},
      // Any letter case, of the word and of the target.
      {";lc:pw s3cret", ";lc:pw"},
      {";LC:Pw s3cret", ";LC:Pw"},
      {";lc:sec 1234567", ";lc:sec"},
      {"sEc 1234567", "sEc"},
      // Leading spaces, with or without a target.
      {" PW s3cret", " PW"},
      {"   ;LC:PW s3cret", "   ;LC:PW"},
      // No target at all.
      {"PW secret words", "PW"},
      // Repeated targets.
      {";LA:H0:PW s3cret", ";LA:H0:PW"},
      {";la:h0:sec 42", ";la:h0:sec"},
      {";LA:;H0:PW s3cret", ";LA:;H0:PW"},
      {";LC:PW:s3cret", ";LC:PW"},  // a colon after the word does not make it a target
      // Whatever follows the word directly starts the argument.
      {"PW,abc", "PW"},
      {"PW\tabc", "PW"},
      {";LC:SEC,7", ";LC:SEC"},
      // No argument: nothing to hide.
      {"PW", "PW"},
      {";LC:PW", ";LC:PW"},
      {";LC:PW ", ";LC:PW "},
      {";lc:sec", ";lc:sec"},
      {" PW", " PW"},
      // The queries of the lock and of the access code.
      {";LC:PW?", ";LC:PW?"},
      {";LC:SEC?", ";LC:SEC?"},
      {";lc:pw?", ";lc:pw?"},
      {";LA:H0:PW?", ";LA:H0:PW?"},
      // A word that begins with PW or SEC carries a secret however it goes on: the
      // unit may read "PWsecret" as "PW secret".
      {";LC:PWR 5", ";LC:PW"},
      {"PWR 5", "PW"},
      {";lc:pwr 5", ";lc:pw"},
      {";LC:SECT 3", ";LC:SEC"},
      {";LC:PW2 9", ";LC:PW"},
      {"PWsecretA33", "PW"},
      {"SEC1234567", "SEC"},
      {";LC:sec1234567", ";LC:sec"},
      {"PWs3cret?", "PW"},
      // Leading control characters do not hide the word.
      {"\vPW secretA33", "\vPW"},
      {"\f;LC:\vSEC 1234567", "\f;LC:\vSEC"},
      // Every CR- or LF-ended part of a pasted line is a line of its own.
      {"ID?\n;LC:PW secretA33", "ID?\n;LC:PW"},
      {"ID?\r;LC:PW secretA33", "ID?\r;LC:PW"},
      {"ID?\r\nPW secretA33\r\nSEC 1234567", "ID?\r\nPW\r\nSEC"},
      {"PW a\nPW b\nRR 5", "PW\nPW\nRR 5"},
      {"RR 5\n", "RR 5\n"},
      {"\n\r", "\n\r"},
      // Other command words.
      {";LC:SA 10", ";LC:SA 10"},
      {";LC:P W x", ";LC:P W x"},
      {"XPW s3cret", "XPW s3cret"},
      {"", ""},
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(ShownForm(line), shown) << '"' << line << '"';
}

TEST(LineFormat, TrimRightRemovesTrailingSpacesAndControlCharactersOnly) {
  EXPECT_EQ(TrimRight("  42  \r"), "  42");
  EXPECT_EQ(TrimRight("OK\r\n"), "OK");
  EXPECT_EQ(TrimRight("\r\n \t"), "");
  EXPECT_EQ(TrimRight("a b"), "a b");
}

// Reads a shown form back into bytes: "\xHH" is one byte, anything else itself.
std::string FromPrintable(const std::string& shown) {
  std::string bytes;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown.compare(i, 2, "\\x") == 0 && i + 3 < shown.size() &&
        std::isxdigit(static_cast<unsigned char>(shown[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(shown[i + 3]))) {
      bytes += static_cast<char>(std::stoi(shown.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      bytes += shown[i];
    }
  }
  return bytes;
}

TEST(LineFormat, PrintableShowsControlAndC1BytesEscapedAndReadsBackUnambiguously) {
  using namespace std::string_literals;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"OK", "OK"},
      {"  42", "  42"},
      {"A\rB", "A\\x0DB"},
      {"A\nB", "A\\x0AB"},
      {"\r\n", "\\x0D\\x0A"},
      {"AB\0CD"s, "AB\\x00CD"},
      {"\0"s, "\\x00"},
      {"\t", "\\x09"},
      {"\x1B[2J", "\\x1B[2J"},
      {"\x1F", "\\x1F"},
      {" ~", " ~"},
      {"\x7F", "\\x7F"},
      {"\x80", "\\x80"},
      {"\x9F", "\\x9F"},
      {"\xA0\xE9\xFF", "\xA0\xE9\xFF"},  // printable Latin-1 stays
      {"C:\\temp", "C:\\temp"},            // a backslash stays as it is
      {"\\", "\\"},
      {"a\\\\b", "a\\\\b"},
      {"\\x0D", "\\x5Cx0D"},  // but not where it would read as an escape
      {"\\X0D", "\\X0D"},
      {"\\\r", "\\\\x0D"},
      {"1\rReceived(00:00:00.000): 0", "1\\x0DReceived(00:00:00.000): 0"},
  };
  for (const auto& [bytes, shown] : cases) {
    EXPECT_EQ(Printable(bytes), shown) << '"' << bytes << '"';
    EXPECT_EQ(FromPrintable(Printable(bytes)), bytes) << '"' << bytes << '"';
  }

  // Every single byte: escaped exactly when it is a control character or in 0x80-0x9F,
  // and no shown form holds a control character or a C1 byte.
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const bool escaped = b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F);
    const std::string shown = Printable(one);
    EXPECT_EQ(shown.size(), escaped ? 4u : 1u) << b;
    for (const char c : shown) {
      const auto u = static_cast<unsigned char>(c);
      EXPECT_FALSE(u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F)) << b;
    }
    EXPECT_EQ(FromPrintable(shown), one) << b;
  }
}

TEST(LineFormat, IntegerConversionOfReplies) {
  struct Case { std::string text; std::optional<std::int32_t> value; };
  const std::vector<Case> cases = {
      {"42", 42},          {"  42", 42},        {"-15", -15},       {"+7", 7},
      {"$1A", 26},         {"0x1a", 26},        {"-$10", -16},      {"$FFFFFFFF", -1},
      {"-2147483648", INT32_MIN},               {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},             {"?", std::nullopt},
      {"1.5", std::nullopt},                    {"", std::nullopt},
      {"12 ", std::nullopt},                    {"0x", std::nullopt},
      {"$100000000", std::nullopt},             {"- 1", std::nullopt},
      // One sign at most, in front of the number and of its "$" or "0x".
      {"+-5", std::nullopt},      {"-+5", std::nullopt},      {"--5", std::nullopt},
      {"++5", std::nullopt},      {"$-5", std::nullopt},      {"0x-5", std::nullopt},
      {"-0x-5", std::nullopt},    {"$+5", std::nullopt},      {"-$80000000", INT32_MIN},
      // "0X" is hexadecimal like "0x" and "$"; hex digits in either letter case.
      {"0X1A", 26},               {"0X1a", 26},               {"-0XFF", -255},
      {"0XFFFFFFFF", -1},         {"0X", std::nullopt},       {"0x00000000001", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(LineFormat, FloatConversionUsesThePoint) {
  EXPECT_EQ(ToDouble("25.5"), 25.5);
  EXPECT_EQ(ToDouble(" -1.25 "), -1.25);
  EXPECT_EQ(ToDouble("+3"), 3.0);
  EXPECT_EQ(ToDouble("2,5"), std::nullopt);
  EXPECT_EQ(ToDouble("abc"), std::nullopt);
  EXPECT_EQ(ToDouble("-"), std::nullopt);
  EXPECT_EQ(ToDouble(""), std::nullopt);
  // One sign at most, as in the integer conversion.
  struct Case { std::string text; std::optional<double> value; };
  const std::vector<Case> cases = {
      {"+-5", std::nullopt},  {"       +-20", std::nullopt}, {"-+5", std::nullopt},
      {"--5", std::nullopt},  {"++5", std::nullopt},         {"+ 5", std::nullopt},
      {"-5", -5.0},           {"+5", 5.0},                   {" +.5 ", 0.5},
      {"1e-5", 1e-5},         {"1E+3", 1000.0},              {"1e+-3", std::nullopt},
      {"inf", std::nullopt},  {"nan", std::nullopt},         {"1e400", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ToDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(LineFormat, GeneralFormatIsTheShortestExactText) {
  const std::vector<std::pair<double, std::string>> cases = {
      {12345 * 0.1, "1234.5"}, {1230 * 0.1, "123"},  {-15 * 0.1, "-1.5"},
      {0.0, "0"},              {1e6, "1000000"},      {25.0, "25"},
      {0.1, "0.1"},            {12.5, "12.5"},        {-2147483648.0 * 0.1, "-214748364.8"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatGeneral(value), text) << value;
  // Next to the largest double, 15 digits would read as beyond the range: the text
  // takes the 17 digits that read back. Every text here reads back as its value.
  const std::vector<std::pair<double, std::string>> exact = {
      {DBL_MAX, "1.7976931348623157e+308"}, {-DBL_MAX, "-1.7976931348623157e+308"},
      {1.7976931348623151e308, "1.7976931348623151e+308"},
      {1.79769313486231e308, "1.79769313486231e+308"}, {1e15, "1e+15"},
      {999999999999999.0, "999999999999999"},  {1e-5, "0.00001"},
  };
  for (const auto& [value, text] : exact) {
    EXPECT_EQ(FormatGeneral(value), text) << value;
    EXPECT_EQ(ToDouble(text), value) << text;
  }
}

TEST(LineFormat, NumbersKeepThePointWhateverTheLocale) {
  // A locale with a decimal comma, built for this test in a folder of its own.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvix-de-locale";
  if (!std::filesystem::exists(dir / "de_DE.UTF-8")) {
    const std::string build = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    std::filesystem::create_directories(dir);
    [[maybe_unused]] const int status = std::system(build.c_str());
  }
  setenv("LOCPATH", dir.c_str(), 1);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no locale with a decimal comma";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the locale is in force
  EXPECT_EQ(FormatGeneral(12345 * 0.1), "1234.5");
  EXPECT_EQ(FormatGeneral(-0.25), "-0.25");
  EXPECT_EQ(FormatGeneral(1.5e20), "1.5e+20");
  EXPECT_EQ(ToDouble("1234.5"), 1234.5);
  EXPECT_EQ(ToDouble("1234,5"), std::nullopt);
  std::setlocale(LC_NUMERIC, "C");
}

TEST(LineFormat, TimeStampHasMilliseconds) {
  const std::string stamp = TimeStamp(std::chrono::system_clock::now());
  ASSERT_EQ(stamp.size(), 12u);
  EXPECT_EQ(stamp[2], ':');
  EXPECT_EQ(stamp[5], ':');
  EXPECT_EQ(stamp[8], '.');
}

TEST(MarkerNotation, Decoding) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"#13", "\r"},   {"\r", "\r"},   {"#13#10", "\r\n"}, {"OK#13", "OK\r"},
      {"##", "##"},     {"#1x", "#1x"},   {"#", ""},          {"", ""},
      {"END", "END"},   {"#65#", "A"},    // a trailing "#" starts a code with no digits
  };
  for (const auto& [text, raw] : cases) EXPECT_EQ(DecodeMarker(text), raw) << text;
}

TEST(ComPortProperties, DefaultsAndWrites) {
  TCVComPort port;
  EXPECT_EQ(port.Baud(), 9600);
  EXPECT_EQ(port.Parity(), TParity::parNone);
  EXPECT_EQ(port.Handshaking(), THandshake::hsNone);
  EXPECT_EQ(port.ResponseTime(), 1000u);
  EXPECT_EQ(port.Port(), 1);
  EXPECT_TRUE(port.ShowErrors());
  EXPECT_FALSE(port.AllowEvents());
  EXPECT_FALSE(port.Opened());
  EXPECT_FALSE(port.InUse());
  EXPECT_FALSE(port.TimedOut());
  EXPECT_EQ(port.InCount(), 0);
  port.SetVersion("9.9.9");
  EXPECT_EQ(port.Version(), "2.0.2");
  port.SetEndOfResponse("#13");
  const std::string viaCode = port.EndOfResponseRaw();
  port.SetEndOfResponse("\r");
  EXPECT_EQ(port.EndOfResponseRaw(), viaCode);
  EXPECT_EQ(port.EndOfResponse(), "\r");
  port.SetPort(12);  // closed: only the number is stored
  EXPECT_EQ(port.Port(), 12);
  EXPECT_FALSE(port.Opened());
}

// The default pattern is the system's own (tests of the platform layer).
TEST(PortMap, NumbersMapThroughExplicitEntriesOrThePattern) {
  PortMap map;
  map.Pattern = "/tmp/units/COM{n}";
  map.Explicit[3] = "/dev/ttyUSB0";
  EXPECT_EQ(map.PathFor(12), "/tmp/units/COM12");
  EXPECT_EQ(map.PathFor(3), "/dev/ttyUSB0");
}

}  // namespace
}  // namespace tarvix
