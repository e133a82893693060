#include "widgets/TabOrder.h"

#include <QAbstractScrollArea>
#include <QWidget>
#include <vector>

#include "decide/ReadingOrder.h"
#include "widgets/LayoutScale.h"

namespace tarvix {
namespace {

// Tops this close together make one row (designed pixels): the captions above fields
// and the buttons beside them do not line up to the pixel.
constexpr int kRowTolerance = 12;

bool TakesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

bool HoldsTabStops(const QWidget* w) {
  if (TakesTab(w)) return true;
  if (qobject_cast<const QAbstractScrollArea*>(w) != nullptr) return false;  // its parts are its own
  for (const QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow() && HoldsTabStops(child)) return true;
  }
  return false;
}

void Collect(QWidget* container, ReadingWay way, std::vector<QWidget*>& chain) {
  std::vector<QWidget*> items;
  std::vector<Bounds> places;
  for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() || !HoldsTabStops(child)) continue;
    const QRect r = child->geometry();
    items.push_back(child);
    places.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  for (const std::size_t i : ReadingOrder(places, way, Px(kRowTolerance))) {
    // A control that takes the focus is one stop, whatever it is made of (a selector
    // and its entry, a spin edit and its arrows).
    if (TakesTab(items[i])) chain.push_back(items[i]);
    else Collect(items[i], ReadingWay::ByRows, chain);
  }
}

}  // namespace

void OrderTabsByRows(QWidget* clientArea) {
  std::vector<QWidget*> chain;
  Collect(clientArea, ReadingWay::ByColumns, chain);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace tarvix
