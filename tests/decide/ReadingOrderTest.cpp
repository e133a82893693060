#include <gtest/gtest.h>

#include "decide/ReadingOrder.h"

namespace tarvix {
namespace {

using Order = std::vector<std::size_t>;

TEST(ReadingOrder, RowsColumnsAndWhatLiesInFront) {
  struct Case {
    const char* what;
    std::vector<Bounds> items;
    ReadingWay way;
    Order order;
  };
  const std::vector<Case> cases = {
      // The Laser group: Pulse Mode | Rep Rate, Burst Count | the energy box, then Laser
      // Enable and Fire below; the energy box's height does not pull them into its row.
      {"rows, a tall item",
       {{8, 14, 122, 48}, {8, 66, 122, 48}, {12, 120, 116, 20}, {8, 146, 122, 40}, {143, 14, 145, 48},
        {143, 66, 145, 119}},
       ReadingWay::ByRows, {0, 4, 1, 5, 2, 3}},
      // Tops a few pixels apart are one row, read from left to right.
      {"rows, ragged tops", {{178, 64, 70, 22}, {8, 59, 66, 25}, {82, 40, 50, 22}}, ReadingWay::ByRows, {2, 1, 0}},
      {"rows, beyond the tolerance", {{100, 0, 10, 10}, {0, 13, 10, 10}}, ReadingWay::ByRows, {0, 1}},
      // The window: down each column, the columns from left to right.
      {"columns", {{315, 0, 402, 229}, {3, 196, 310, 88}, {3, 0, 310, 195}, {315, 232, 402, 228}},
       ReadingWay::ByColumns, {2, 1, 0, 3}},
      // The ED family's energy box lies in front of the Laser group: it follows it.
      {"in front of another", {{3, 196, 310, 88}, {135, 66, 177, 120}, {3, 0, 310, 195}, {315, 0, 402, 229}},
       ReadingWay::ByColumns, {2, 1, 0, 3}},
      {"nothing", {}, ReadingWay::ByRows, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadingOrder(c.items, c.way, 12), c.order) << c.what;
}

}  // namespace
}  // namespace tarvix
