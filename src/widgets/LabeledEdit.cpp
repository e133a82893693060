/*
 * Keeps a line edit and its labels together. The labels are siblings of the field, not its
 * children, so Qt does not pass the field's moves, hiding or disabling on to them. The overrides
 * forward those changes, and PlaceLabels works out the label positions afresh from the field's
 * geometry.
 */
#include "widgets/LabeledEdit.h"

#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace tarvix {

LabeledEdit::LabeledEdit(QWidget* parent, const QString& name, const QString& caption,
                         const QString& initialText, LabelPosition position)
    : QLineEdit(initialText, parent), label_(new QLabel(caption, parent)), position_(position) {
  // Shows the caption as written; the default format would read text that looks like markup as
  // rich text.
  label_->setTextFormat(Qt::PlainText);
  setObjectName(name);
  label_->setObjectName(name + "Label");
  label_->setBuddy(this);
  PlaceLabels();
}

void LabeledEdit::SetCaption(const QString& caption) {
  label_->setText(caption);
  PlaceLabels();
}

QString LabeledEdit::Caption() const { return label_->text(); }

void LabeledEdit::SetUnit(const QString& unit) {
  if (unit_ == nullptr) {
    unit_ = new QLabel(parentWidget());
    unit_->setTextFormat(Qt::PlainText);
    unit_->setObjectName(objectName() + "Unit");
    // The unit may be added after the field was hidden or disabled. isHidden() is asked because
    // isVisible() is also false while the window has not been shown yet.
    unit_->setVisible(!isHidden());
    unit_->setEnabled(isEnabled());
  }
  unit_->setText(unit);
  PlaceLabels();
}

void LabeledEdit::SetDigitsOnly(bool digitsOnly) {
  digitsOnly_ = digitsOnly;
  if (digitsOnly) {
    // The pattern also matches empty text, so the field can be cleared.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  } else {
    setValidator(nullptr);
  }
}

void LabeledEdit::setVisible(bool visible) {
  QLineEdit::setVisible(visible);
  label_->setVisible(visible);
  if (unit_ != nullptr) unit_->setVisible(visible);
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
  QLineEdit::moveEvent(event);
  PlaceLabels();
}

void LabeledEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceLabels();
}

void LabeledEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  // Also arrives when a parent is enabled or disabled; isEnabled() then gives the resulting state.
  if (event->type() == QEvent::EnabledChange) {
    label_->setEnabled(isEnabled());
    if (unit_ != nullptr) unit_->setEnabled(isEnabled());
  } else if (event->type() == QEvent::FontChange) {
    PlaceLabels();
  }
}

void LabeledEdit::PlaceLabels() {
  label_->adjustSize();
  const QRect field = geometry();
  if (position_ == LabelPosition::Above) {
    label_->move(field.left(), field.top() - label_->height() - kLabelSpacing);
  } else {
    // With a field at x 76 and a label 60 wide, the label goes to 76 - 60 - 3 = 13.
    label_->move(field.left() - label_->width() - kLabelSpacing,
                 field.top() + (field.height() - label_->height()) / 2);
  }
  if (unit_ != nullptr) {
    unit_->adjustSize();
    // QRect::right() is the last pixel inside the field, hence the extra 1.
    unit_->move(field.right() + 1 + kLabelSpacing,
                field.top() + (field.height() - unit_->height()) / 2);
  }
}

}  // namespace tarvix
