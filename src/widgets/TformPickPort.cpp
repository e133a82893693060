/*
 * Builds a small fixed-size dialog with a port drop-down, OK and Cancel. The list starts empty, so
 * the caller fills listPorts before showing the dialog and reads the choice from it after
 * acceptance.
 */
#include "widgets/TformPickPort.h"
#include "widgets/NamedComboBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace tarvix {

TformPickPort::TformPickPort(QWidget* parent) : QDialog(parent) {
  setObjectName("formPickPort");
  setWindowTitle("Select Serial Port");
  // CustomizeWindowHint drops the default title bar buttons, leaving just the title.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint);
  setFixedSize(240, 93);
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSize(8);
  setFont(bold);

  GroupBox1 = new QGroupBox("Serial Port", this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(8, 8, 130, 67);
  listPorts = new NamedComboBox(GroupBox1);  // a drop-down that takes only its own items
  listPorts->setObjectName("listPorts");
  listPorts->setAccessibleName("Serial Port");
  listPorts->setGeometry(11, 25, 108, listPorts->sizeHint().height());

  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(149, 14, 77, 27);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(149, 46, 77, 27);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // With the focus on OK, Space accepts as well as Return.
  OKBtn->setFocus();
}

}  // namespace tarvix
