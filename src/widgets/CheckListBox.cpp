#include "widgets/CheckListBox.h"

#include <QFontMetrics>

#include "decide/StatusWords.h"
#include "widgets/LayoutScale.h"

namespace tarvix {

CheckListBox::CheckListBox(QWidget* parent, const QString& name,
                           const std::vector<std::string>& items)
    : QListWidget(parent) {
  setObjectName(name);
  // Shown, not operated: no selection, no editing, no focus, and items that are
  // enabled but neither user-checkable nor selectable (see SetItems).
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::NoFocus);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetItems(items);
}

int CheckListBox::RowHeight() const { return qMax(fontMetrics().height() + Px(3), Px(16)); }

void CheckListBox::SetItems(const std::vector<std::string>& items) {
  clear();
  for (const std::string& text : items) {
    auto* item = new QListWidgetItem(QString::fromStdString(text), this);
    // Without Qt::ItemIsUserCheckable a click or the space bar leaves the tick as
    // it is; the check box is still drawn, from the item's check state.
    item->setFlags(Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(QSize(0, RowHeight()));
  }
}

QStringList CheckListBox::Items() const {
  QStringList texts;
  for (int i = 0; i < count(); ++i) texts << item(i)->text();
  return texts;
}

bool CheckListBox::IsChecked(int index) const {
  const QListWidgetItem* it = item(index);
  return it != nullptr && it->checkState() == Qt::Checked;
}

void CheckListBox::ApplyWord(std::uint32_t word) {
  const std::vector<bool> ticks = TicksFromWord(word, static_cast<std::size_t>(count()));
  for (int i = 0; i < count(); ++i) item(i)->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
}

}  // namespace tarvix
