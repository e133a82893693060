// The model and profile rules that replies feed: the model designation from the
// identity, the "PW", "TNO" and other capability replies, and the wavelength set.
#include <algorithm>

#include "FuzzCheck.h"
#include "decide/ModelProfile.h"
#include "link/DeviceIdentity.h"
#include "link/ModelTraits.h"
#include "decide/StatusWords.h"

using tarvix::fuzz::Escaped;

namespace {

// Case counts: "ktz" does not contain "KTZ".
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// mask & (mask - 1) clears the lowest set bit, so anything left means a second one: 0x10 gives 0,
// but 0x30 gives 0x20. For zero the subtraction wraps, which is defined for unsigned values, and
// the result is still 0.
bool IsSingleBitOrZero(std::uint32_t mask) { return (mask & (mask - 1)) == 0; }

// The family as the designation names it: exactly "RV-20"; exactly "RV-40", "RV-40B" or
// "RV-30", or any designation containing "KTZ"; exactly "RV-10"; else none.
tarvix::ModelFamily FamilyByName(const std::string& model) {
  using tarvix::ModelFamily;
  // The order of these tests does not matter, as no exact name contains "KTZ". "RV-40X" matches
  // nothing and gets no family, while "KTZ-7" belongs to EdFamily.
  if (model == "RV-20") return ModelFamily::Rv20;
  if (model == "RV-40" || model == "RV-40B" || model == "RV-30" || Contains(model, "KTZ"))
    return ModelFamily::EdFamily;
  if (model == "RV-10") return ModelFamily::Rv10;
  return ModelFamily::None;
}

// Checks the traits of any designation against rules restated here from the text itself, then the
// status list and masks that follow from them. A new model has to be added to FamilyByName as
// well, or these checks stop the run.
void CheckModel(const std::string& model) {
  using namespace tarvix;
  const std::string detail = Escaped(model);
  const ModelTraits t = TraitsOf(model);
  // One record, computed from the designation alone.
  FUZZ_CHECK(t == TraitsOf(std::string(model)), detail);
  FUZZ_CHECK(t.Family == FamilyByName(model), detail);
  FUZZ_CHECK(t.Supported == (t.Family != ModelFamily::None), detail);
  FUZZ_CHECK(t.Supported == IsSupportedModel(model), detail);
  // Both flags are plain searches, independent of the family: "BL" alone sets Blend on a
  // designation that is not supported.
  FUZZ_CHECK(t.Ktz == Contains(model, "KTZ") && t.Blend == Contains(model, "BL"), detail);
  FUZZ_CHECK(t.Rv30 == (model == "RV-30"), detail);
  FUZZ_CHECK(t.ShortLayout == (model == "RV-20" || model == "RV-10" || t.Ktz), detail);
  FUZZ_CHECK(t.ZAxisFitted == (t.Family == ModelFamily::Rv20) && t.AutoFocusFitted == t.ZAxisFitted, detail);
  // RV-30 is the one member of EdFamily with the turret query, and by the next check the one
  // without the compact form.
  FUZZ_CHECK(t.TurretQuery == (t.Family == ModelFamily::Rv20 || t.Rv30), detail);
  FUZZ_CHECK(t.CompactEdForm == (t.Family == ModelFamily::EdFamily && !t.Rv30), detail);

  // The status list and masks of the model.
  const auto items = SystemStatusItems(t);
  // The two overloads must agree, so the list may depend on nothing in the traits but family and
  // Ktz.
  FUZZ_CHECK(items == SystemStatusItems(t.Family, t.Ktz), detail);
  FUZZ_CHECK(items.size() == (t.Family == ModelFamily::None       ? 0u
                              : t.Family == ModelFamily::EdFamily ? 16u
                                                                  : 18u),
             detail);
  // UseLimit is set beforehand to show that applying the family masks leaves it as it was.
  StatusMasks masks;
  masks.UseLimit = kUseLimitMask;
  ApplyFamilyMasks(masks, t.Family);
  FUZZ_CHECK(masks.UseLimit == kUseLimitMask, detail);
  // Each of these conditions is one bit of the status word, or zero where the family has none.
  for (const std::uint32_t m : {masks.OkToFire, masks.OkToEnable, masks.LaserEnabled, masks.LaserActive,
                                masks.LaserCommError, masks.LaserOverTemp, masks.RemoteInterlock})
    FUZZ_CHECK(IsSingleBitOrZero(m), detail);
  StatusMasks untouched;
  untouched.UseLimit = kUseLimitMask;
  // Without a family no mask may be written at all, so the result equals a fresh record with the
  // same UseLimit.
  if (t.Family == ModelFamily::None) FUZZ_CHECK(masks == untouched, detail);
}

// Checks the replies to capability queries. A "?" anywhere means that the unit lacks the command,
// and for "PW" this counts as unlocked.
void CheckReply(const std::string& reply) {
  using namespace tarvix;
  const std::string detail = Escaped(reply);
  FUZZ_CHECK(LacksCommand(reply) == Contains(reply, "?"), detail);
  const auto unlocked = UnlockedFromPwReply(reply);
  if (Contains(reply, "?")) FUZZ_CHECK(unlocked == true, detail);
  // A number needs a digit.
  if (unlocked.has_value() && !Contains(reply, "?")) {
    // A necessary condition only: a result without any digit in the reply would have been made up.
    // The words "inf" and "nan" are let through because they can be read as floating-point
    // numbers.
    const bool digit = std::any_of(reply.begin(), reply.end(), [](char c) { return c >= '0' && c <= '9'; });
    std::string lower = reply;
    // Lower-cases ASCII letters by hand, which does not depend on the locale and is defined for
    // negative char values, unlike std::tolower.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const bool word = Contains(lower, "inf") || Contains(lower, "nan");
    FUZZ_CHECK(digit || word, detail);
  }
}

// Called with both values of blend, because the wavelength text does not determine it.
void CheckWavelengths(const std::string& set, bool blend) {
  using namespace tarvix;
  const std::string detail = Escaped(set);
  const LevelFieldPlan plan = Rv10LevelFields(set);
  static const char* const kRv10Sets[] = {"IR/GRN", "GRN/UV", "GRN/DUV", "IR/GRN/UV", "IR/GRN/DUV"};
  // Sets are compared whole, so "GRN/IR" is as unknown as random bytes, and an unknown set must
  // leave the level fields as they are.
  const bool known = std::any_of(std::begin(kRv10Sets), std::end(kRv10Sets), [&](const char* s) { return set == s; });
  if (!known) {
    FUZZ_CHECK(plan.Ir == FieldChange::Unchanged && plan.Green == FieldChange::Unchanged &&
                   plan.Uv == FieldChange::Unchanged && !plan.DeepUvLabel,
               detail);
  } else {
    // Green occurs in all five sets. The label depends on "DUV", not "UV", which "DUV" also
    // contains: "GRN/DUV" sets it and "GRN/UV" does not.
    FUZZ_CHECK(plan.Green == FieldChange::Show && plan.DeepUvLabel == Contains(set, "DUV"), detail);
  }
  const WavelengthSelectorPlan selector = EdWavelengthSelector(set, blend);
  // A selector offers a choice of two or nothing. It may be visible without items, but items
  // without visibility are refused, and a blend model has neither.
  FUZZ_CHECK(selector.Items.empty() || selector.Items.size() == 2, detail);
  FUZZ_CHECK(selector.Visible || selector.Items.empty(), detail);
  if (blend) FUZZ_CHECK(!selector.Visible && selector.Items.empty(), detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckModel(text);
  CheckReply(text);
  CheckWavelengths(text, false);
  CheckWavelengths(text, true);

  // The "TNO" count, from a number read off the wire.
  FuzzedDataProvider in(data, size);
  // Drawn from the whole range of int, since a number off the wire need not be a sensible count.
  const int reply = in.ConsumeIntegral<int>();
  const int count = tarvix::ObjectiveCountFromReply(reply);
  FUZZ_CHECK(count <= 6, std::to_string(reply));
  // 3 stays 3, while 0, -1 and 7 all become 4. Numbers below -1 have to pass through unchanged, so
  // callers cannot rely on a positive count.
  FUZZ_CHECK(count == reply || (count == 4 && (reply == 0 || reply == -1 || reply > 6)), std::to_string(reply));
  // "PW" replies that are whole numbers: unlocked exactly for 1.
  FUZZ_CHECK(tarvix::UnlockedFromPwReply(std::to_string(reply)) == (reply == 1), std::to_string(reply));
  // A blank in front and the line end behind must not change the answer.
  FUZZ_CHECK(tarvix::UnlockedFromPwReply(" " + std::to_string(reply) + "\r\n") == (reply == 1), std::to_string(reply));
  return 0;
}
