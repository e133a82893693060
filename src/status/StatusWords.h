#pragma once
// The meaning of the unit's three status words: which check-list item shows which bit
// for each model group, and the single-bit masks that the laser controls and the fault
// announcements test. Plain C++; CheckListBox applies a word to a list on screen.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvix {

// The model groups of the system status word, in the order they are tested.
enum class StatusGroup {
  None,      // a designation outside the groups below: no list, no masks
  Rv20,      // exactly "RV-20"
  EdFamily,  // exactly "RV-40", "RV-40B" or "RV-30", or any designation containing "KTZ"
  Rv10       // exactly "RV-10"
};

// Exact, case-sensitive tests, first match wins: "RV-20"; then the ED family; then
// "RV-10"; anything else is None.
StatusGroup SelectStatusGroup(const std::string& model);

// True for a designation containing "KTZ" (case-sensitive).
bool IsKtzModel(const std::string& model);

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

// Sets the seven per-model masks of the group and leaves UseLimit alone. A unit
// without group (None) keeps the masks it had.
void ApplyGroupMasks(StatusMasks& masks, StatusGroup group);

// The word has the named bit: (word AND mask) = mask.
constexpr bool HasBit(std::uint32_t word, std::uint32_t mask) { return (word & mask) == mask; }

// Items of the system status list for a model, bit 0 first: 18 items on the RV-20 and
// RV-10, 16 on the ED family (with "Reserved" at bits 4 and 15 for KTZ models).
// Empty for a model outside the groups.
std::vector<std::string> SystemStatusItems(const std::string& model);
std::vector<std::string> SystemStatusItems(StatusGroup group, bool ktz);

// Items of the Z-axis ("ZSS") and auto-focus ("ASS") status lists, bit 0 first.
const std::vector<std::string>& ZAxisStatusItems();
const std::vector<std::string>& AutoFocusStatusItems();

// Item i of a list of count items is ticked when bit i of the word is set.
std::vector<bool> TicksFromWord(std::uint32_t word, std::size_t count);

}  // namespace tarvix
