#pragma once
// The few ways the panel's groups make their controls: a named button, a named label and
// a named entry field with its caption, each at its designed place (in designed pixels,
// scaled by the layout scale, LayoutScale.h).

#include <QRect>
#include <QString>

#include "widgets/LabeledEdit.h"

class QLabel;
class QPushButton;
class QWidget;

namespace tarvix {

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& bounds);

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& bounds);

// An entry field that takes digits only unless told otherwise.
LabeledEdit* MakeField(QWidget* parent, const QString& name, const QString& caption,
                       const QString& text, const QRect& bounds, bool digitsOnly = true,
                       LabeledEdit::LabelPosition position = LabeledEdit::LabelPosition::Above);

}  // namespace tarvix
