#include "decide/ReadingOrder.h"

#include <algorithm>
#include <numeric>

namespace tarvix {
namespace {

bool CentreInside(const Bounds& item, const Bounds& other) {
  const int cx = item.X + item.Width / 2;
  const int cy = item.Y + item.Height / 2;
  return cx >= other.X && cx <= other.Right() && cy >= other.Y && cy <= other.Bottom();
}

// Lines (rows or columns) of items, each line in order along it.
std::vector<std::size_t> Lines(const std::vector<Bounds>& items, std::vector<std::size_t> indices, ReadingWay way,
                               int tolerance) {
  const bool rows = way == ReadingWay::ByRows;
  const auto across = [&](std::size_t i) { return rows ? items[i].Y : items[i].X; };
  const auto along = [&](std::size_t i) { return rows ? items[i].X : items[i].Y; };
  std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
    return across(a) != across(b) ? across(a) < across(b) : along(a) < along(b);
  });
  std::vector<std::size_t> order;
  for (std::size_t start = 0; start < indices.size();) {
    std::size_t end = start + 1;
    while (end < indices.size() && across(indices[end]) - across(indices[start]) <= tolerance) ++end;
    std::stable_sort(indices.begin() + static_cast<std::ptrdiff_t>(start), indices.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](std::size_t a, std::size_t b) { return along(a) < along(b); });
    order.insert(order.end(), indices.begin() + static_cast<std::ptrdiff_t>(start),
                 indices.begin() + static_cast<std::ptrdiff_t>(end));
    start = end;
  }
  return order;
}

}  // namespace

std::vector<std::size_t> ReadingOrder(const std::vector<Bounds>& items, ReadingWay way, int tolerance) {
  // What lies in front of another item goes with it, not into a line of its own.
  std::vector<int> host(items.size(), -1);
  std::vector<std::size_t> free;
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t j = 0; j < items.size(); ++j) {
      const bool larger = static_cast<long long>(items[j].Width) * items[j].Height >
                          static_cast<long long>(items[i].Width) * items[i].Height;
      if (j != i && larger && CentreInside(items[i], items[j])) {
        host[i] = static_cast<int>(j);
        break;
      }
    }
    if (host[i] < 0) free.push_back(i);
  }
  std::vector<std::size_t> order;
  for (const std::size_t i : Lines(items, free, way, tolerance)) {
    order.push_back(i);
    std::vector<std::size_t> guests;
    for (std::size_t g = 0; g < items.size(); ++g) {
      if (host[g] == static_cast<int>(i)) guests.push_back(g);
    }
    for (const std::size_t g : Lines(items, guests, ReadingWay::ByRows, tolerance)) order.push_back(g);
  }
  return order;
}

}  // namespace tarvix
