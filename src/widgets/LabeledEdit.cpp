/*
 * An entry field that takes its caption, unit and note along with it and tracks whether typed text
 * is still uncommitted. textEdited sets typing_, and the textChanged after it uses the flag to
 * tell typing from a program's write: typing can start the pending state, a write becomes the
 * committed text and ends it. Changes of hint, note and pending state meet in UpdateDescription,
 * which rebuilds the tool tip and the accessible description. Moves, resizes and font changes lead
 * to PlaceLabels, because Qt does not move sibling labels with the field.
 */
#include "widgets/LabeledEdit.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "widgets/LayoutScale.h"

namespace tarvix {

LabeledEdit::LabeledEdit(QWidget* parent, const QString& name, const QString& caption,
                         const QString& initialText, LabelPosition position)
    : QLineEdit(initialText, parent),
      label_(new QLabel(caption, parent)),
      position_(position),
      committed_(initialText) {
  label_->setTextFormat(Qt::PlainText);
  setObjectName(name);
  setAccessibleName(caption);
  label_->setObjectName(name + "Label");
  label_->setBuddy(this);
  // The operator's edits raise textEdited just before textChanged; a change without it
  // is the program's, and what the program writes is what the field stands for.
  connect(this, &QLineEdit::textEdited, this, [this] { typing_ = true; });
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    // With "10" committed and tracking on, typing a 0 gives "100" and pending; deleting it gives
    // "10" again and ends pending without a commit. The flag is cleared first, so that a write
    // made by a PendingChanged handler is not taken for typing.
    if (typing_) {
      typing_ = false;
      ShowNote(QString());
      SetPending(tracksPending_ && text != committed_);
      return;
    }
    committed_ = text;
    SetPending(false);
  });
  noteTimer_.setSingleShot(true);
  noteTimer_.setInterval(kNoteShownMs);
  connect(&noteTimer_, &QTimer::timeout, this, [this] { ShowNote(QString()); });
  PlaceLabels();
}

// The note is a child of the window, not of the field, so it would outlive the field. If the
// window has already deleted it, the QPointer is null and the delete does nothing.
LabeledEdit::~LabeledEdit() { delete note_; }

void LabeledEdit::SetCaption(const QString& caption) {
  label_->setText(caption);
  setAccessibleName(caption);
  PlaceLabels();
}

QString LabeledEdit::Caption() const { return label_->text(); }

void LabeledEdit::SetUnit(const QString& unit) {
  if (unit_ == nullptr) {
    unit_ = new QLabel(parentWidget());
    unit_->setTextFormat(Qt::PlainText);
    unit_->setObjectName(objectName() + "Unit");
    // isHidden() is false for a field that only waits for its window to appear. isVisible() would
    // be false as well then, and the unit would stay hidden after the window is shown.
    unit_->setVisible(!isHidden());
    unit_->setEnabled(isEnabled());
  }
  unit_->setText(unit);
  PlaceLabels();
}

void LabeledEdit::SetDigitsOnly(bool digitsOnly) {
  digitsOnly_ = digitsOnly;
  if (digitsOnly) {
    // The star accepts empty text, so the field can be cleared. The validator checks what is
    // typed, not setText(), so the program can still write a placeholder such as "----".
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  } else {
    setValidator(nullptr);
  }
}

void LabeledEdit::SetHint(const QString& hint) {
  hint_ = hint;
  UpdateDescription();
}

void LabeledEdit::Commit() {
  committed_ = text();
  SetPending(false);
}

void LabeledEdit::SetPending(bool pending) {
  if (pending == pending_) return;
  pending_ = pending;
  UpdateDescription();
  update();
  emit PendingChanged(pending);
}

// The tool tip holds the pending line above the hint; the accessible description puts the note, if
// one is showing, before both. Each call builds the texts anew from hint_, pending_, committed_
// and the note, so callers change those first.
void LabeledEdit::UpdateDescription() {
  QString description = hint_;
  if (pending_) {
    const QString pendingLine = QStringLiteral("Not sent yet: Return sends it, Escape puts back %1.")
                                    .arg(committed_.isEmpty() ? QStringLiteral("the empty field") : committed_);
    description = description.isEmpty() ? pendingLine : pendingLine + QLatin1Char('\n') + description;
  }
  setToolTip(description);
  const QString note = Note();
  setAccessibleDescription(note.isEmpty() ? description : note + QStringLiteral(".\n") + description);
}

QString LabeledEdit::Note() const { return note_ && !note_->isHidden() ? note_->text() : QString(); }

void LabeledEdit::ShowNote(const QString& note) {
  if (note.isEmpty()) {
    noteTimer_.stop();
    if (note_ && !note_->isHidden()) {
      note_->hide();
      UpdateDescription();
    }
    return;
  }
  QWidget* top = window();
  if (!note_) {
    note_ = new QLabel(top);
    note_->setObjectName(objectName() + QStringLiteral("Note"));
    note_->setTextFormat(Qt::PlainText);
    note_->setFrameShape(QFrame::Box);
    note_->setMargin(Px(2));
    note_->setAutoFillBackground(true);
    note_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The tool tip's colours: chosen by the desktop to read on each other.
    QPalette palette = note_->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    note_->setPalette(palette);
  } else if (note_->parentWidget() != top) {
    // setParent() hides the label; the show() below brings it back in the field's new window.
    note_->setParent(top);
  }
  note_->setText(note);
  note_->adjustSize();
  PlaceNote();
  note_->show();
  note_->raise();
  // Starting a running timer restarts it, so a second note gets its full 8000 ms.
  noteTimer_.start();
  // This follows show() because Note() reports a hidden label as no note.
  UpdateDescription();
}

void LabeledEdit::PlaceNote() {
  if (!note_ || note_->parentWidget() == nullptr) return;
  QWidget* top = note_->parentWidget();
  // Just below the field, inside the window.
  QPoint at = mapTo(top, QPoint(0, height() + 1));
  // In a window 400 wide, a note 120 wide gets x 280 at most. A note wider than the window starts
  // at 0, which also keeps the bounds of qBound in order.
  at.setX(qBound(0, at.x(), qMax(0, top->width() - note_->width())));
  // Too low, the note goes above the field: in a window 300 high, a field 24 high at y 270 puts it
  // at 295; 20 high, it would end at 315, so it moves to 270 - 20 - 1 = 249.
  if (at.y() + note_->height() > top->height()) at.setY(mapTo(top, QPoint(0, 0)).y() - note_->height() - 1);
  note_->move(at);
}

void LabeledEdit::setVisible(bool visible) {
  QLineEdit::setVisible(visible);
  label_->setVisible(visible);
  if (unit_ != nullptr) unit_->setVisible(visible);
  if (!visible) ShowNote(QString());
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
  QLineEdit::moveEvent(event);
  PlaceLabels();
  PlaceNote();
}

void LabeledEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceLabels();
  PlaceNote();
}

void LabeledEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    // EnabledChange also arrives when a parent is greyed or given back, so the labels copy the
    // field's resulting state.
    label_->setEnabled(isEnabled());
    if (unit_ != nullptr) unit_->setEnabled(isEnabled());
  } else if (event->type() == QEvent::FontChange) {
    PlaceLabels();
  }
}

void LabeledEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!pending_) return;
  // The pending marker: a solid triangle in the top right corner, in the text's colour.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int inset = 2;
  // A field 51 by 24 gets size 8 and right edge 48: the corners are (40, 2), (48, 2) and (48, 10).
  // Low fields keep at least 5 pixels.
  const int size = qMax(5, height() / 3);
  const int right = width() - 1 - inset;
  const QPolygon corner({QPoint(right - size, inset), QPoint(right, inset), QPoint(right, inset + size)});
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(QPalette::Text));
  painter.drawPolygon(corner);
}

void LabeledEdit::PlaceLabels() {
  label_->adjustSize();
  const QRect field = geometry();
  const int spacing = Px(kLabelSpacing);
  if (position_ == LabelPosition::Above) {
    label_->move(field.left(), field.top() - label_->height() - spacing);
  } else {
    label_->move(field.left() - label_->width() - spacing,
                 field.top() + (field.height() - label_->height()) / 2);
  }
  if (unit_ != nullptr) {
    unit_->adjustSize();
    // QRect::right() is the last pixel inside the field, hence the + 1: a field at x 76, 51 wide,
    // has right() 126, and at scale 1 its unit starts at 130.
    unit_->move(field.right() + 1 + spacing, field.top() + (field.height() - unit_->height()) / 2);
  }
}

}  // namespace tarvix
