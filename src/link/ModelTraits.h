#pragma once
// Everything the panel knows about a model designation, in one record computed once per
// identity. Every test of a model name lives here; the rest of the panel asks the record.

#include <string>

namespace tarvix {

// The layout and status-word family of a unit, tested in this order: exactly "RV-20";
// the ED family (exactly "RV-40", "RV-40B" or "RV-30", or a designation containing
// "KTZ"); exactly "RV-10". Anything else has no family: it keeps the layout it has.
enum class ModelFamily { None, Rv20, EdFamily, Rv10 };

struct ModelTraits {
  ModelFamily Family = ModelFamily::None;
  // A model the panel serves: the three families.
  bool Supported = false;
  // A designation containing "KTZ" (case-sensitive).
  bool Ktz = false;
  // A designation containing "BL": blend percentage and energy mode instead of a
  // wavelength and a level step.
  bool Blend = false;
  bool Rv30 = false;
  // The identity reply carries no FPGA field: RV-20, RV-10 and the KTZ models.
  bool ShortLayout = false;
  // The Z-axis and the auto focus are fitted (and polled) on the RV-20 only.
  bool ZAxisFitted = false;
  bool AutoFocusFitted = false;
  // The unit has a turret whose objectives ("TNO") and position ("TCT") are read:
  // RV-20 and RV-30.
  bool TurretQuery = false;
  // The ED-family units laid out as one column at 525 x 658 without turret: RV-40,
  // RV-40B and the KTZ models.
  bool CompactEdForm = false;
  // After a correct service access code the service window opens by itself at the end
  // of the next status poll: the RV-40B only.
  bool ServiceWindowOpensItself = false;

  friend bool operator==(const ModelTraits&, const ModelTraits&) = default;
};

ModelTraits TraitsOf(const std::string& model);

}  // namespace tarvix
