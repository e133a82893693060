#pragma once
// A list of check boxes that shows the bits of a status word: item i is ticked when
// bit i of the word is set. The items are set per model; ticking is the poll's job.
// The list is enabled, so its items read in the normal text colour, but it takes no
// input: its items can be neither ticked nor selected, and it never takes the focus.

#include <QListWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvix {

class CheckListBox : public QListWidget {
  Q_OBJECT

 public:
  CheckListBox(QWidget* parent, const QString& name, const std::vector<std::string>& items = {});

  // Replaces the items, all unticked.
  void SetItems(const std::vector<std::string>& items);
  QStringList Items() const;

  bool IsChecked(int index) const;
  // Ticks item i when bit i of the word is set and unticks it otherwise.
  void ApplyWord(std::uint32_t word);

  // Row height of one item: the check box and one line of text.
  int RowHeight() const;
};

}  // namespace tarvix
