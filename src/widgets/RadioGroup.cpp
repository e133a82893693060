#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QRadioButton>

namespace tarvix {

RadioGroup::RadioGroup(QWidget* parent, const QString& name, const QString& caption,
                       const QStringList& items)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  setObjectName(name);
  if (!caption.isEmpty()) setAccessibleName(caption);
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::Clicked);
  SetItems(items);
}

void RadioGroup::SetItems(const QStringList& items) {
  ClearItems();
  for (const QString& text : items) AddItem(text);
}

void RadioGroup::ClearItems() {
  // The buttons leave the group at once but are deleted later: a click handler of
  // one of them may be what refills the group.
  for (QRadioButton* button : buttons_) {
    group_->removeButton(button);
    button->hide();
    button->setParent(nullptr);
    button->deleteLater();
  }
  buttons_.clear();
}

void RadioGroup::AddItem(const QString& text) {
  auto* button = new QRadioButton(text, this);
  const int index = Count();
  button->setObjectName(objectName() + QStringLiteral("Item%1").arg(index + 1));
  group_->addButton(button, index);
  buttons_.append(button);
  button->show();
  PlaceButtons();
}

QStringList RadioGroup::Items() const {
  QStringList items;
  for (const QRadioButton* button : buttons_) items << button->text();
  return items;
}

QRadioButton* RadioGroup::Button(int index) const {
  return index >= 0 && index < Count() ? buttons_.at(index) : nullptr;
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    buttons_.at(index)->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; lift that for a moment to clear it.
  group_->setExclusive(false);
  for (QRadioButton* button : buttons_) button->setChecked(false);
  group_->setExclusive(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  PlaceButtons();
}

void RadioGroup::PlaceButtons() {
  if (buttons_.isEmpty()) return;
  // Rows share the space below the caption evenly; each button is centred in its row.
  const int top = title().isEmpty() ? 4 : fontMetrics().height() + 2;
  const int bottom = height() - 4;
  const int rows = Count();
  const int rowHeight = (bottom - top) / rows;
  const int buttonHeight = qMin(rowHeight, buttons_.first()->sizeHint().height());
  for (int i = 0; i < rows; ++i) {
    const int y = top + i * rowHeight + (rowHeight - buttonHeight) / 2;
    buttons_.at(i)->setGeometry(8, y, width() - 12, buttonHeight);
  }
}

}  // namespace tarvix
