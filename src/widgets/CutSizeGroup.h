#pragma once
// The "Cut Size" group: magnification, X and Y size and angle of the cut.

#include <QGroupBox>

namespace tarvix {

class LabeledEdit;

class CutSizeGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit CutSizeGroup(QWidget* parent);

  LabeledEdit* MagnificationEdit;
  LabeledEdit* XSizeEdit;
  LabeledEdit* YSizeEdit;
  LabeledEdit* AngleEdit;
};

}  // namespace tarvix
