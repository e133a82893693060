#pragma once
// The "System Status" group: one check-list item per bit of the system status word
// and the word itself in decimal. Disabled: only the status poll ticks the items.

#include <QGroupBox>

class QLabel;

namespace tarvix {

class CheckListBox;

class SystemStatusGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit SystemStatusGroup(QWidget* parent);

  CheckListBox* SystemStatusList;
  QLabel* SystemStatuslbl;
};

}  // namespace tarvix
