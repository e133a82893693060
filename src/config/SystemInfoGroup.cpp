/*
 * Builds a fixed-size group box of five text lines, each a caption with dashes as a placeholder
 * for its value.
 */
#include "config/SystemInfoGroup.h"

#include <QLabel>

namespace tarvix {

namespace {

QLabel* MakeLine(QWidget* parent, const char* name, const char* text, int line) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(8, 18 + line * 18, 154, 16);
  return label;
}

}  // namespace

SystemInfoGroup::SystemInfoGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("System Information"), parent) {
  setObjectName(QStringLiteral("SystemInfoGrp"));
  setGeometry(719, 341, 168, 113);
  SerialNumberlbl = MakeLine(this, "SerialNumberlbl", "Serial Number: ----", 0);
  FWVersionlbl = MakeLine(this, "FWVersionlbl", "Firmware Ver: ----", 1);
  Wavelengthslbl = MakeLine(this, "Wavelengthslbl", "Wavelengths: ----", 2);
  SlitSizelbl = MakeLine(this, "SlitSizelbl", "Slit Size: ----", 3);
  FPGAVersionlbl = MakeLine(this, "FPGAVersionlbl", "FPGA Ver: ----", 4);
}

}  // namespace tarvix
