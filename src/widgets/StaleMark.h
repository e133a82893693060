#pragma once
// The look of a value that is no longer current: the unit has not answered since it was
// read. The text turns grey and italic and, in a list, the background is hatched, so the
// mark reads without colour vision; the tool tip says why. The value itself stays.

class QWidget;

namespace tarvix {

void ShowStale(QWidget* widget, bool stale);
bool ShownStale(const QWidget* widget);

}  // namespace tarvix
