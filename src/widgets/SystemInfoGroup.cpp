/*
 * Builds the group's five text lines as child labels that start out with dashes, and publishes
 * their pointers for callers to fill in.
 */
#include "widgets/SystemInfoGroup.h"

#include <QLabel>

#include "widgets/WidgetFactory.h"
#include "widgets/LayoutScale.h"

namespace tarvix {

SystemInfoGroup::SystemInfoGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("System Information"), parent) {
  setObjectName(QStringLiteral("SystemInfoGrp"));
  setAccessibleName(title());
  setGeometry(Px(QRect(719, 341, 168, 113)));
  // Designed rows are 18 apart and 16 high: the last starts at 18 + 4 * 18 = 90 and ends at 106,
  // inside the group's 113.
  SerialNumberlbl = MakeLabel(this, "SerialNumberlbl", "Serial Number: ----", QRect(8, 18 + 0 * 18, 154, 16));
  FWVersionlbl = MakeLabel(this, "FWVersionlbl", "Firmware Ver: ----", QRect(8, 18 + 1 * 18, 154, 16));
  Wavelengthslbl = MakeLabel(this, "Wavelengthslbl", "Wavelengths: ----", QRect(8, 18 + 2 * 18, 154, 16));
  SlitSizelbl = MakeLabel(this, "SlitSizelbl", "Slit Size: ----", QRect(8, 18 + 3 * 18, 154, 16));
  FPGAVersionlbl = MakeLabel(this, "FPGAVersionlbl", "FPGA Ver: ----", QRect(8, 18 + 4 * 18, 154, 16));
}

}  // namespace tarvix
