#pragma once
// The "Illumination" group: coaxial and back-light levels.

#include <QGroupBox>

namespace tarvix {

class LabeledEdit;

class IlluminationGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit IlluminationGroup(QWidget* parent);

  LabeledEdit* CoaxIllumAdj;
  LabeledEdit* BacklightIllumAdj;
};

}  // namespace tarvix
