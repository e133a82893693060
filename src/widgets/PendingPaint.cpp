/*
 * Delivers posted layout requests first, so that the repaints after them use settled geometry.
 */
#include "widgets/PendingPaint.h"

#include <QCoreApplication>
#include <QEvent>

namespace tarvix {

void DrawPendingChanges() {
  for (QEvent::Type type : {QEvent::LayoutRequest, QEvent::UpdateLater, QEvent::UpdateRequest}) {
    QCoreApplication::sendPostedEvents(nullptr, type);
  }
}

}  // namespace tarvix
