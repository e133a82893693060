/*
 * Gives the bits of the status words their meaning. In the family tables an item's position is its
 * bit number, and ApplyFamilyMasks holds the matching numbers for the laser tests, so moving an
 * item means changing both. TicksFromWord follows the same position rule, so its ticks line up
 * with the names when the count passed is the list's length.
 */
#include "decide/StatusWords.h"

namespace tarvix {

namespace {

// n must stay below 32, since a wider shift is undefined; Bit(6) gives 0x40.
constexpr std::uint32_t Bit(int n) { return std::uint32_t{1} << n; }

// Bit 0 first. The ED-family column stops at bit 15: its Ok to Fire and Ok to Enable
// bits are 2 and 3.
const std::vector<std::string> kRv20Items = {
    "BL Shutter State", "Reserved",         "Shutter State",    "Shutter Sense",
    "Q-SW Enabled",     "Shutter Mode Enabled", "Laser Enabled", "Laser Active",
    "Cover Interlock",  "Laser Comm Error", "Laser Fault",      "Laser Over-Temp",
    "Bus Busy",         "Bus Timeout",      "Remote Interlock", "EMO Switch",
    "Ok to Fire",       "Ok to Enable"};

const std::vector<std::string> kRv10Items = {
    "BL Shutter State", "BL Shutter Sense", "LD Ext Trigger",   "QSW Ext Trigger",
    "Q-SW Enabled",     "Reserved",         "Laser Enabled",    "Laser Active",
    "Cover Interlock",  "Laser Comm Error", "Laser Fault",      "Laser Over-Temp",
    "Bus Busy",         "Bus Timeout",      "Remote Interlock", "Reserved",
    "Ok to Fire",       "Ok to Enable"};

const std::vector<std::string> kEdItems = {
    "Reserved",         "Reserved",         "Ok to Fire",       "Ok to Enable",
    "Q-SW Enabled",     "Reserved",         "Laser Enabled",    "Laser Active",
    "Cover Interlock",  "Laser Comm Error", "Laser Fault",      "Laser Over-Temp",
    "Bus Busy",         "Bus Timeout",      "Remote Interlock", "EMO Switch"};

}  // namespace

void ApplyFamilyMasks(StatusMasks& masks, ModelFamily family) {
  switch (family) {
    case ModelFamily::None:
      return;
    case ModelFamily::Rv20:
    case ModelFamily::Rv10:
      masks.OkToFire = Bit(16);
      masks.OkToEnable = Bit(17);
      break;
    case ModelFamily::EdFamily:
      masks.OkToFire = Bit(2);
      masks.OkToEnable = Bit(3);
      break;
  }
  // These five bits sit at the same positions in all three tables, so they are set once for every
  // family; None has already returned.
  masks.LaserEnabled = Bit(6);
  masks.LaserActive = Bit(7);
  masks.LaserCommError = Bit(9);
  masks.LaserOverTemp = Bit(11);
  masks.RemoteInterlock = Bit(14);
}

std::vector<std::string> SystemStatusItems(ModelFamily family, bool ktz) {
  switch (family) {
    case ModelFamily::Rv20:
      return kRv20Items;
    case ModelFamily::Rv10:
      return kRv10Items;
    case ModelFamily::EdFamily: {
      std::vector<std::string> items = kEdItems;
      if (ktz) {
        // Renamed in the copy rather than erased, because erasing would shift every later item
        // onto the wrong bit.
        items[4] = "Reserved";
        items[15] = "Reserved";
      }
      return items;
    }
    case ModelFamily::None:
      break;
  }
  return {};
}

std::vector<std::string> SystemStatusItems(const ModelTraits& traits) {
  return SystemStatusItems(traits.Family, traits.Ktz);
}

const std::vector<std::string>& ZAxisStatusItems() {
  static const std::vector<std::string> items = {"Limit A",      "Limit B", "Motor Enabled",
                                                 "Direction",    "Moving",  "Homing"};
  return items;
}

const std::vector<std::string>& AutoFocusStatusItems() {
  static const std::vector<std::string> items = {"In Focus",   "In Focus Range", "In Docking Range",
                                                 "AF Enabled", "Invalid Data",   "Auto Z-Axis"};
  return items;
}

std::vector<bool> TicksFromWord(std::uint32_t word, std::size_t count) {
  std::vector<bool> ticks(count, false);
  // Stops at 32 because shifting the word further is undefined; items beyond that stay unticked.
  // For example, word 0x44 with count 8 ticks items 2 and 6.
  for (std::size_t i = 0; i < count && i < 32; ++i) ticks[i] = (word >> i) & 1u;
  return ticks;
}

}  // namespace tarvix
