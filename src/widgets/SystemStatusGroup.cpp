#include "widgets/SystemStatusGroup.h"

#include <QLabel>

#include "widgets/CheckListBox.h"
#include "widgets/LayoutScale.h"
#include "decide/StatusWords.h"

namespace tarvix {

SystemStatusGroup::SystemStatusGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("System Status"), parent) {
  setObjectName(QStringLiteral("SystemStatusGrp"));
  setAccessibleName(title());
  setGeometry(Px(QRect(720, 0, 167, 335)));
  // Enabled, to read well: the list itself takes no input; the status poll ticks it.
  // Designed with the RV-20's items; the profile of the unit replaces them.
  SystemStatusList = new CheckListBox(this, QStringLiteral("SystemStatusList"),
                                      SystemStatusItems(ModelFamily::Rv20, false));
  // Room for the 18 items of the longest list.
  SystemStatusList->setGeometry(Px(6), Px(18), Px(155), 18 * SystemStatusList->RowHeight() + Px(4));
  SystemStatusList->setAccessibleName(title());
  SystemStatuslbl = new QLabel(QStringLiteral("Status: ----"), this);
  SystemStatuslbl->setTextFormat(Qt::PlainText);
  SystemStatuslbl->setObjectName(QStringLiteral("SystemStatuslbl"));
  SystemStatuslbl->setGeometry(Px(QRect(8, 314, 151, 16)));
}

}  // namespace tarvix
