#pragma once
// A single-line entry field with its caption label, like the numeric entry fields of
// the panel: the field's geometry is its own, and the caption label (a sibling in the
// same parent) follows it: above it or left of it, shown, hidden and enabled with it.
// An optional unit label ("um/sec") sits right of the field.
//
// The field also tells the truth about its text. An edit the operator has made and the
// unit has not been sent is pending: the field draws a marker in its corner, and its
// hint and accessible description say so, until the text is committed (sent, put back,
// or written by the program). A note can be shown beside the field (an entry put back
// for being out of range), for screen readers too.

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QLabel>

namespace tarvix {

class LabeledEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum class LabelPosition { Above, Left };

  // The field is named `name`; its labels are `name` + "Label" and `name` + "Unit".
  LabeledEdit(QWidget* parent, const QString& name, const QString& caption,
              const QString& initialText, LabelPosition position = LabelPosition::Above);
  ~LabeledEdit() override;

  QLabel* Label() const { return label_; }
  QLabel* UnitLabel() const { return unit_; }

  // The caption is also the field's accessible name.
  void SetCaption(const QString& caption);
  QString Caption() const;
  // A unit shown right of the field, e.g. "um/sec".
  void SetUnit(const QString& unit);
  // Only the digits 0-9 may be typed.
  void SetDigitsOnly(bool digitsOnly);
  bool DigitsOnly() const { return digitsOnly_; }

  // What the field sets, its range and how it is sent: its tool tip and accessible
  // description, with the pending state added while there is one.
  void SetHint(const QString& hint);
  QString Hint() const { return hint_; }

  // Pending: the operator's edit differs from the committed text. Set by the operator's
  // typing; ended by Commit() or by any text the program writes. Only fields whose text
  // is committed by a key (Return) track it; the others are read as they stand.
  void SetTracksPending(bool tracks) { tracksPending_ = tracks; }
  bool Pending() const { return pending_; }
  // The text as it was last committed, which Escape brings back.
  QString CommittedText() const { return committed_; }
  // The text shown now is the committed one.
  void Commit();

  // A note beside the field for a while (empty: none); also its accessible description.
  void ShowNote(const QString& note);
  QString Note() const;
  QLabel* NoteLabel() const { return note_; }
  static constexpr int kNoteShownMs = 8000;

  void setVisible(bool visible) override;

  // Pixels between the field and its labels.
  static constexpr int kLabelSpacing = 3;

 signals:
  void PendingChanged(bool pending);

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PlaceLabels();
  void PlaceNote();
  void SetPending(bool pending);
  void UpdateDescription();

  QLabel* label_ = nullptr;
  QLabel* unit_ = nullptr;
  QPointer<QLabel> note_;
  QTimer noteTimer_;
  LabelPosition position_;
  bool digitsOnly_ = false;
  QString hint_;
  QString committed_;
  bool pending_ = false;
  bool tracksPending_ = false;
  bool typing_ = false;  // between the operator's textEdited and its textChanged
};

}  // namespace tarvix
