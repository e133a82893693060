#pragma once
// A single-line entry field with its caption label, like the numeric entry fields of
// the panel: the field's geometry is its own, and the caption label (a sibling in the
// same parent) follows it: above it or left of it, shown, hidden and enabled with it.
// An optional unit label ("um/sec") sits right of the field.

#include <QLineEdit>
#include <QString>

class QLabel;

namespace tarvix {

class LabeledEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum class LabelPosition { Above, Left };

  // The field is named `name`; its labels are `name` + "Label" and `name` + "Unit".
  LabeledEdit(QWidget* parent, const QString& name, const QString& caption,
              const QString& initialText, LabelPosition position = LabelPosition::Above);

  QLabel* Label() const { return label_; }
  QLabel* UnitLabel() const { return unit_; }

  void SetCaption(const QString& caption);
  QString Caption() const;
  // A unit shown right of the field, e.g. "um/sec".
  void SetUnit(const QString& unit);
  // Only the digits 0-9 may be typed.
  void SetDigitsOnly(bool digitsOnly);
  bool DigitsOnly() const { return digitsOnly_; }

  void setVisible(bool visible) override;

  // Pixels between the field and its labels.
  static constexpr int kLabelSpacing = 3;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void PlaceLabels();

  QLabel* label_ = nullptr;
  QLabel* unit_ = nullptr;
  LabelPosition position_;
  bool digitsOnly_ = false;
};

}  // namespace tarvix
