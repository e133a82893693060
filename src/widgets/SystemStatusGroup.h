#pragma once
// The "System Status" group: one check-list item per bit of the system status word
// and the word itself in decimal. The items read as normal text but take no input:
// only the status poll ticks them.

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
