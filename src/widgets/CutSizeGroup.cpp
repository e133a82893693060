/*
 * Builds the box with its four fields in one row, all children of the box and deleted with it.
 * Magnification starts at "1", while the sizes and the angle show dashes and take a different last
 * argument.
 */
#include "widgets/CutSizeGroup.h"

#include "widgets/WidgetFactory.h"
#include "widgets/LayoutScale.h"

namespace tarvix {

CutSizeGroup::CutSizeGroup(QWidget* parent) : QGroupBox(QStringLiteral("Cut Size"), parent) {
  setObjectName(QStringLiteral("CutSizegrp"));
  setAccessibleName(title());
  setGeometry(Px(QRect(3, 196, 310, 88)));
  MagnificationEdit = MakeField(this, "MagnificationEdit", "Magnification", "1", QRect(10, 44, 64, 22), true);
  XSizeEdit = MakeField(this, "XSizeEdit", "X Size", "----", QRect(90, 44, 64, 22), false);
  YSizeEdit = MakeField(this, "YSizeEdit", "Y Size", "----", QRect(162, 44, 64, 22), false);
  AngleEdit = MakeField(this, "AngleEdit", "Angle", "----", QRect(234, 44, 64, 22), false);
}

}  // namespace tarvix
