#pragma once
// The "Command Terminal" group: a line typed in SendEdit goes to the unit as typed,
// and ResponseList shows the exchanges in colour.

#include <QGroupBox>

class QComboBox;
class QPushButton;
class QTextEdit;

namespace tarvix {

class TerminalGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TerminalGroup(QWidget* parent);

  QComboBox* SendEdit;
  QPushButton* SendBtn;
  QTextEdit* ResponseList;
};

}  // namespace tarvix
