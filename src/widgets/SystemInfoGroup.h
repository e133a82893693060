#pragma once
// The "System Information" group: serial number, firmware and FPGA versions,
// wavelength set and slit size of the unit.

#include <QGroupBox>

class QLabel;

namespace tarvix {

class SystemInfoGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit SystemInfoGroup(QWidget* parent);

  QLabel* SerialNumberlbl;
  QLabel* FWVersionlbl;
  QLabel* Wavelengthslbl;
  QLabel* SlitSizelbl;
  QLabel* FPGAVersionlbl;  // last line, so that hiding it leaves no gap
};

}  // namespace tarvix
