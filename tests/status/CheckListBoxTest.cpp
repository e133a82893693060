/*
 * Drives the status check list with whole words and looks at its ticks: bit n belongs to item n,
 * and a new word both sets and clears. Exchanging the items must drop the ticks left from the
 * previous word.
 */
#include "status/CheckListBox.h"

#include <gtest/gtest.h>

#include "status/StatusWords.h"

namespace tarvix {
namespace {

TEST(CheckListBoxTest, WordTicksItemsAndClearsTheRest) {
  CheckListBox list(nullptr, QStringLiteral("SystemStatusList"), SystemStatusItems("RV-30"));
  ASSERT_EQ(list.count(), 16);
  for (int i = 0; i < list.count(); ++i) {
    EXPECT_FALSE(list.IsChecked(i));
    EXPECT_TRUE(list.item(i)->flags() & Qt::ItemIsUserCheckable);
  }

  list.ApplyWord(4 | 128 | 65536);  // Ok to Fire, Laser Active; bit 16 has no item
  for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list.IsChecked(i), i == 2 || i == 7) << i;

  list.ApplyWord(0);
  for (int i = 0; i < list.count(); ++i) EXPECT_FALSE(list.IsChecked(i)) << i;
}

TEST(CheckListBoxTest, NewItemsReplaceTheOldOnesUnticked) {
  CheckListBox list(nullptr, QStringLiteral("SystemStatusList"), SystemStatusItems("RV-20"));
  // Ticks the old items first; without this, finding the new ones unticked would prove nothing.
  list.ApplyWord(0xFFFFFFFFu);
  list.SetItems(SystemStatusItems("KTZ-1"));
  EXPECT_EQ(list.count(), 16);
  EXPECT_EQ(list.Items().at(4), QStringLiteral("Reserved"));
  for (int i = 0; i < list.count(); ++i) EXPECT_FALSE(list.IsChecked(i)) << i;
  // Index 16 is one past the last item and must give false.
  EXPECT_FALSE(list.IsChecked(16)) << "no such item";
}

}  // namespace
}  // namespace tarvix
