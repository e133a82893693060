/*
 * Lays out the terminal box: an editable command line with its Send button on top and a read-only
 * response list below. The constructor only creates and configures the widgets and connects no
 * signals, so sending and echoing are driven from outside through the three public pointers.
 */
#include "widgets/TerminalGroup.h"
#include "widgets/NamedComboBox.h"
#include "widgets/LayoutScale.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTextEdit>

namespace tarvix {

TerminalGroup::TerminalGroup(QWidget* parent) : QGroupBox(QStringLiteral("Command Terminal"), parent) {
  setObjectName(QStringLiteral("TerminalBoxgrp"));
  setAccessibleName(title());
  setToolTip(QStringLiteral("Send and receive commands directly to unit"));
  setGeometry(Px(QRect(3, 348, 310, 249)));

  SendEdit = new NamedComboBox(this);
  SendEdit->setObjectName(QStringLiteral("SendEdit"));
  // Must come before the completer and line edit calls below: a combo box that is not editable has
  // no line edit, and lineEdit() would return null.
  SendEdit->setEditable(true);
  SendEdit->setCompleter(nullptr);  // the line goes out as typed
  // Lines are added to the history by the terminal itself, never by Return.
  SendEdit->setInsertPolicy(QComboBox::NoInsert);
  SendEdit->setDuplicatesEnabled(true);
  SendEdit->setGeometry(Px(QRect(8, 21, 223, 24)));
  SendEdit->setAccessibleName(QStringLiteral("Command Line"));
  SendEdit->lineEdit()->setAccessibleName(QStringLiteral("Command Line Text"));

  SendBtn = new QPushButton(QStringLiteral("Send"), this);
  SendBtn->setObjectName(QStringLiteral("SendBtn"));
  SendBtn->setGeometry(Px(QRect(232, 20, 67, 25)));

  ResponseList = new QTextEdit(this);
  ResponseList->setObjectName(QStringLiteral("ResponseList"));
  ResponseList->setReadOnly(true);
  ResponseList->setAcceptRichText(true);
  ResponseList->setLineWrapMode(QTextEdit::NoWrap);
  ResponseList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The selection stays visible when the list loses the focus.
  QPalette palette = ResponseList->palette();
  // Copies the focused highlight colours over the unfocused ones. The palette is a local copy, so
  // the change takes effect only with setPalette below.
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  ResponseList->setPalette(palette);
  ResponseList->setGeometry(Px(QRect(8, 51, 291, 190)));
  ResponseList->setAccessibleName(QStringLiteral("Command Terminal Responses"));
}

}  // namespace tarvix
