#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QRadioButton>

#include "widgets/LayoutScale.h"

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
  button->installEventFilter(this);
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

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QRadioButton*>(watched);
  const int at = button != nullptr ? static_cast<int>(buttons_.indexOf(button)) : -1;
  if (at < 0 || event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right: {
      // The next item that can take the focus, in the arrow's direction; none past the ends.
      const int step = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left ? -1 : 1;
      for (int i = at + step; i >= 0 && i < Count(); i += step) {
        QRadioButton* next = buttons_.at(i);
        if (next->isVisible() && next->isEnabled()) {
          next->setFocus(Qt::OtherFocusReason);
          break;
        }
      }
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (button->isEnabled()) button->click();
      return true;
    default:
      return QGroupBox::eventFilter(watched, event);
  }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  PlaceButtons();
}

void RadioGroup::PlaceButtons() {
  if (buttons_.isEmpty()) return;
  // Rows share the space below the caption evenly; each button is centred in its row.
  const int top = title().isEmpty() ? Px(4) : fontMetrics().height() + Px(2);
  const int bottom = height() - Px(4);
  const int rows = Count();
  const int rowHeight = (bottom - top) / rows;
  const int buttonHeight = qMin(rowHeight, buttons_.first()->sizeHint().height());
  for (int i = 0; i < rows; ++i) {
    const int y = top + i * rowHeight + (rowHeight - buttonHeight) / 2;
    buttons_.at(i)->setGeometry(Px(8), y, width() - Px(12), buttonHeight);
  }
}

}  // namespace tarvix
