#pragma once
// The Tab order of a window's controls in reading order (see decide/ReadingOrder.h):
// group by group down the columns of the client area, inside each group row by row.
// Run again whenever a layout pass has moved the groups.

class QWidget;

namespace tarvix {

void OrderTabsByRows(QWidget* clientArea);

}  // namespace tarvix
