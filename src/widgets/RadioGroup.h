#pragma once
// A captioned group of radio buttons in one column, the buttons spread evenly over the
// group's height (the panel's objective, wavelength and level selectors). The items are
// texts; the selection is an index, -1 for none.
//
// From the keyboard the arrow keys only move the focus between the items, and Space or
// Enter chooses the focused one: a selector that moves the turret or changes the laser
// never acts while the operator is only finding the item.

#include <QGroupBox>
#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace tarvix {

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(QWidget* parent, const QString& name, const QString& caption,
             const QStringList& items = {});

  void SetItems(const QStringList& items);
  void ClearItems();
  void AddItem(const QString& text);
  int Count() const { return static_cast<int>(buttons_.size()); }
  QStringList Items() const;
  QRadioButton* Button(int index) const;

  int ItemIndex() const;
  // Selects an item without emitting Clicked; an index out of range clears the selection.
  void SetItemIndex(int index);

 signals:
  // The operator chose an item.
  void Clicked(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceButtons();

  QButtonGroup* group_;
  QList<QRadioButton*> buttons_;
};

}  // namespace tarvix
