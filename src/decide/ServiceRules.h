#pragma once
// What the service window shows and when service access opens: the items of its status
// lists, the queries of a service refresh and how their replies read, the temperature
// captions, and the access-code rules. Plain C++; the service controller applies them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/ModelTraits.h"

namespace tarvix {

// Items of the four axis lists (X and Y aperture, theta, filter wheel), bit 0 first.
const std::vector<std::string>& AxisStatusItems();
// Items of the attenuator list, bit 0 first.
const std::vector<std::string>& AttenuatorStatusItems();

// The axis status queries, in the order of a refresh: X aperture, Y aperture, theta,
// filter wheel. Each reads a decimal word with the ";LC:" prefix.
inline constexpr std::array<const char*, 4> kAxisStatusQueries{"XSX", "XSY", "XST", "XSF"};
// The attenuator's own target: no ";LC:" prefix, a hexadecimal word.
inline constexpr const char* kAttenuatorStatusQuery = ";AT:SS";

// The temperature queries in the order of a refresh, with the caption each label gets
// before the value.
enum class TemperatureLabel { HeaterTemp, HeaterTarget, DiodeTemp, ResonatorTemp };
struct TemperatureQuery {
  const char* command;
  TemperatureLabel label;
  const char* caption;
};
inline constexpr std::array<TemperatureQuery, 4> kTemperatureQueries{{
    {";LA:H0:TP", TemperatureLabel::HeaterTemp, "Heater Temp: "},
    {";LA:H0:SP", TemperatureLabel::HeaterTarget, "Heater Setpoint: "},
    {";LA:TA", TemperatureLabel::DiodeTemp, "Diode Temp: "},
    {";LA:TB", TemperatureLabel::ResonatorTemp, "Resonator Temp: "},
}};

// The attenuator's reply as a 32-bit word: hexadecimal digits only, letters in either
// case ("1A" is 26, "c1" is 193). Nothing when the text is no such number (empty, a
// sign, a prefix, a blank, more than 32 bits): the refresh then keeps the last word.
std::optional<std::uint32_t> AttenuatorWordFromReply(std::string_view reply);

// The caption of a temperature label: the caption, the value in the general
// floating-point format, and " C".
std::string TemperatureCaption(const char* caption, double value);

// A configured access code that can be sent as it stands: not empty, and no control
// character that would end or split the "SEC" line on the wire.
bool UsableAccessCode(const std::optional<std::string>& configured);

// The entry opens service access: a usable code is configured and the entry is that
// code, exactly and case-sensitively. With no usable code, no entry matches (an empty
// one included). The comparison takes as long for a near miss as for a far one.
bool AccessCodeMatches(const std::optional<std::string>& configured, std::string_view entry);

// At the end of a status tick a pending request shows the window and its menu item on
// the models whose window opens by itself; elsewhere the request stays and does nothing.
bool ShowServiceWindowNow(bool pending, const ModelTraits& traits);

}  // namespace tarvix
