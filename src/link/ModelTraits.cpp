/*
 * Turns a model designation into its record of traits. The order matters: the name tests feed the
 * choice of family, and the family feeds the flags after it.
 */
#include "link/ModelTraits.h"

namespace tarvix {

ModelTraits TraitsOf(const std::string& model) {
  ModelTraits t;
  t.Ktz = model.find("KTZ") != std::string::npos;
  // Blend plays no part in the family: "RV-40BL" sets it yet matches no branch below, so Supported
  // stays false.
  t.Blend = model.find("BL") != std::string::npos;
  t.Rv30 = model == "RV-30";
  if (model == "RV-20") {
    t.Family = ModelFamily::Rv20;
  } else if (model == "RV-40" || model == "RV-40B" || t.Rv30 || t.Ktz) {
    t.Family = ModelFamily::EdFamily;
  } else if (model == "RV-10") {
    t.Family = ModelFamily::Rv10;
  }
  t.Supported = t.Family != ModelFamily::None;
  t.ShortLayout = model == "RV-20" || model == "RV-10" || t.Ktz;
  t.ZAxisFitted = t.Family == ModelFamily::Rv20;
  t.AutoFocusFitted = t.ZAxisFitted;
  t.TurretQuery = t.Family == ModelFamily::Rv20 || t.Rv30;
  t.CompactEdForm = t.Family == ModelFamily::EdFamily && !t.Rv30;
  t.ServiceWindowOpensItself = model == "RV-40B";
  return t;
}

}  // namespace tarvix
