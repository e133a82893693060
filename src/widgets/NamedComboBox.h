#pragma once
// A drop-down list that assistive technology knows by its label ("Pulse Mode"), with its
// current item as its value. (Qt names a combo box after its current text on Linux,
// which leaves the screen-reader user guessing what "Continuous" is the value of.)

#include <QComboBox>

namespace tarvix {

class NamedComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit NamedComboBox(QWidget* parent = nullptr);
};

}  // namespace tarvix
