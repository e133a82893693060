#pragma once
// The order in which the keyboard visits the panel's controls: the order a reader takes
// them in. Inside a group, by rows, each from left to right, a row being the items whose
// tops lie within `tolerance` pixels of the row's first (highest) item; on the window,
// group by group down each column, the columns from left to right. An item that lies in
// front of another (its centre inside the other's rectangle: the ED family's energy box
// over the Laser group) comes right after it.

#include <cstddef>
#include <vector>

#include "decide/LayoutPlan.h"

namespace tarvix {

enum class ReadingWay { ByRows, ByColumns };

// The indices of `items` in reading order.
std::vector<std::size_t> ReadingOrder(const std::vector<Bounds>& items, ReadingWay way, int tolerance);

}  // namespace tarvix
