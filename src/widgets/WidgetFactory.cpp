/*
 * Each function creates its control as a child of the given parent, which therefore owns and
 * deletes it. Bounds arrive in designed pixels and go through Px once, here, so callers must not
 * scale them beforehand.
 */
#include "widgets/WidgetFactory.h"

#include <QLabel>
#include <QPushButton>

#include "widgets/LayoutScale.h"

namespace tarvix {

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& bounds) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(Px(bounds));
  return button;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& bounds) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);  // texts from the unit are never read as markup
  label->setGeometry(Px(bounds));
  return label;
}

LabeledEdit* MakeField(QWidget* parent, const QString& name, const QString& caption,
                       const QString& text, const QRect& bounds, bool digitsOnly,
                       LabeledEdit::LabelPosition position) {
  // The starting text goes in through the constructor, before the digit rule is set, so a caller
  // may pass "----" to a digits-only field.
  auto* field = new LabeledEdit(parent, name, caption, text, position);
  field->SetDigitsOnly(digitsOnly);
  field->setGeometry(Px(bounds));
  return field;
}

}  // namespace tarvix
