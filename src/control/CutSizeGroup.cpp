/*
 * Lays out four captioned edits in one row of a fixed-size group box, each with its start text and
 * its typing rule.
 */
#include "control/CutSizeGroup.h"

#include "control/LabeledEdit.h"

namespace tarvix {

namespace {

LabeledEdit* MakeField(QWidget* parent, const char* name, const char* caption, const char* text,
                       bool digitsOnly, int left) {
  auto* field = new LabeledEdit(parent, QString::fromLatin1(name), QString::fromLatin1(caption),
                                QString::fromLatin1(text));
  field->SetDigitsOnly(digitsOnly);
  field->setGeometry(left, 44, 64, 22);
  return field;
}

}  // namespace

CutSizeGroup::CutSizeGroup(QWidget* parent) : QGroupBox(QStringLiteral("Cut Size"), parent) {
  setObjectName(QStringLiteral("CutSizegrp"));
  setGeometry(3, 196, 310, 88);
  // The object names match the entry-field table, which is searched by name. Only the
  // magnification is limited to digits: the sizes are decimal and the angle can be negative.
  MagnificationEdit = MakeField(this, "MagnificationEdit", "Magnification", "1", true, 10);
  XSizeEdit = MakeField(this, "XSizeEdit", "X Size", "----", false, 90);
  YSizeEdit = MakeField(this, "YSizeEdit", "Y Size", "----", false, 162);
  AngleEdit = MakeField(this, "AngleEdit", "Angle", "----", false, 234);
}

}  // namespace tarvix
