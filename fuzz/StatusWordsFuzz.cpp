// The status words read from the unit: ticks of a list of any length for any word.
#include "FuzzCheck.h"
#include "decide/StatusWords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto word = in.ConsumeIntegral<std::uint32_t>();
  const auto count = in.ConsumeIntegralInRange<std::size_t>(0, 4096);
  const std::string detail = std::to_string(word) + " x " + std::to_string(count);
  const std::vector<bool> ticks = tarvix::TicksFromWord(word, count);
  FUZZ_CHECK(ticks.size() == count, detail);
  for (std::size_t i = 0; i < count; ++i)
    FUZZ_CHECK(ticks[i] == (i < 32 && ((word >> i) & 1u) != 0), detail + " item " + std::to_string(i));

  // The lists a word is applied to, for every group.
  for (const auto& list : {tarvix::ZAxisStatusItems(), tarvix::AutoFocusStatusItems(),
                           tarvix::SystemStatusItems(tarvix::ModelFamily::Rv20, false),
                           tarvix::SystemStatusItems(tarvix::ModelFamily::EdFamily, in.ConsumeBool()),
                           tarvix::SystemStatusItems(tarvix::ModelFamily::Rv10, false)}) {
    FUZZ_CHECK(list.size() <= 32, detail);
    const auto listTicks = tarvix::TicksFromWord(word, list.size());
    FUZZ_CHECK(listTicks.size() == list.size(), detail);
  }
  // A bit test holds exactly when every bit of the mask is in the word.
  const auto mask = in.ConsumeIntegral<std::uint32_t>();
  FUZZ_CHECK(tarvix::HasBit(word, mask) == ((word | mask) == word), detail);
  return 0;
}
