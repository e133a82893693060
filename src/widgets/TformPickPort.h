#pragma once
// The port picker: "Select Serial Port", a drop-down of the COM ports that open, and
// OK / Cancel.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace tarvix {

class TformPickPort : public QDialog {
  Q_OBJECT
 public:
  explicit TformPickPort(QWidget* parent = nullptr);

  QComboBox* listPorts = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QGroupBox* GroupBox1 = nullptr;
};

}  // namespace tarvix
