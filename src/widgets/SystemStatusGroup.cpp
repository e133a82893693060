#include "widgets/SystemStatusGroup.h"

#include <QLabel>

#include "widgets/CheckListBox.h"
#include "decide/StatusWords.h"

namespace tarvix {

SystemStatusGroup::SystemStatusGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("System Status"), parent) {
  setObjectName(QStringLiteral("SystemStatusGrp"));
  setAccessibleName(title());
  setGeometry(720, 0, 167, 335);
  // Enabled, to read well: the list itself takes no input; the status poll ticks it.
  // Designed with the RV-20's items; the profile of the unit replaces them.
  SystemStatusList = new CheckListBox(this, QStringLiteral("SystemStatusList"),
                                      SystemStatusItems(ModelFamily::Rv20, false));
  // Room for the 18 items of the longest list.
  SystemStatusList->setGeometry(6, 18, 155, 18 * SystemStatusList->RowHeight() + 4);
  SystemStatusList->setAccessibleName(title());
  SystemStatuslbl = new QLabel(QStringLiteral("Status: ----"), this);
  SystemStatuslbl->setTextFormat(Qt::PlainText);
  SystemStatuslbl->setObjectName(QStringLiteral("SystemStatuslbl"));
  SystemStatuslbl->setGeometry(8, 314, 151, 16);
}

}  // namespace tarvix
