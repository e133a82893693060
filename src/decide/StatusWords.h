#pragma once
// The meaning of the unit's three status words: which check-list item shows which bit
// for each model group, and the single-bit masks that the laser controls and the fault
// announcements test, by the unit's model family (see link/ModelTraits.h). Plain C++;
// CheckListBox applies a word to a list on screen.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/ModelTraits.h"

namespace tarvix {

// Single-bit masks of the system status word. A zero mask is "not assigned"; a test
// against it holds for every word.
struct StatusMasks {
  std::uint32_t OkToFire = 0;
  std::uint32_t OkToEnable = 0;
  std::uint32_t LaserEnabled = 0;
  std::uint32_t LaserActive = 0;
  std::uint32_t LaserCommError = 0;
  std::uint32_t LaserOverTemp = 0;
  std::uint32_t RemoteInterlock = 0;
  std::uint32_t UseLimit = 0;

  friend bool operator==(const StatusMasks&, const StatusMasks&) = default;
};

// Bit 31: the unit's use limit has been reached. Set for every identified unit,
// before its model is looked at.
inline constexpr std::uint32_t kUseLimitMask = 0x80000000u;

// Sets the seven per-model masks of the family and leaves UseLimit alone. A unit
// without family (None) keeps the masks it had.
void ApplyFamilyMasks(StatusMasks& masks, ModelFamily family);

// The word has the named bit: (word AND mask) = mask.
constexpr bool HasBit(std::uint32_t word, std::uint32_t mask) { return (word & mask) == mask; }

// Items of the system status list, bit 0 first: 18 items on the RV-20 and RV-10, 16 on
// the ED family (with "Reserved" at bits 4 and 15 for KTZ models). Empty for a model
// outside the families.
std::vector<std::string> SystemStatusItems(ModelFamily family, bool ktz);
std::vector<std::string> SystemStatusItems(const ModelTraits& traits);

// Items of the Z-axis ("ZSS") and auto-focus ("ASS") status lists, bit 0 first.
const std::vector<std::string>& ZAxisStatusItems();
const std::vector<std::string>& AutoFocusStatusItems();

// Item i of a list of count items is ticked when bit i of the word is set.
std::vector<bool> TicksFromWord(std::uint32_t word, std::size_t count);

}  // namespace tarvix
