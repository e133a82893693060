/*
 * Checks that CheckListBox is a read-only view of a status word: bit i given to ApplyWord ticks
 * item i, and mouse or keyboard input changes nothing. The contrast helpers judge readability
 * twice, from the colours the list is set to use and from the pixels it draws. Tests of content
 * and flags use a bare list, while those that render or click put the lists in their groups and
 * wait for the window to be exposed first.
 */
#include "widgets/CheckListBox.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "widgets/AutoFocusGroup.h"
#include "widgets/ZAxisGroup.h"
#include "decide/StatusWords.h"
#include "widgets/SystemStatusGroup.h"

namespace tarvix {
namespace {

// Relative luminance of an sRGB colour.
double Luminance(const QColor& colour) {
  // Undoes the sRGB gamma, since the weights below apply to linear light. They add up to 1, so
  // white gives 1 and black 0.
  auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// Contrast ratio of two colours, from 1:1 to 21:1.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21. Taking the
  // larger value as numerator makes the order of the arguments irrelevant.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The palette group an item's text is drawn with: disabled when the list or the item
// is disabled, otherwise that of an active or inactive window.
QPalette::ColorGroup ItemColourGroup(const CheckListBox& list, const QListWidgetItem& item) {
  if (!list.isEnabled() || !(item.flags() & Qt::ItemIsEnabled)) return QPalette::Disabled;
  return list.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

// The text colour and background of an item as the list draws them.
double ItemContrast(const CheckListBox& list, const QListWidgetItem& item) {
  const QPalette::ColorGroup group = ItemColourGroup(list, item);
  const QVariant foreground = item.data(Qt::ForegroundRole);
  // A foreground set on the item itself takes precedence over the palette, as it does when Qt's
  // item delegate paints.
  const QColor text = foreground.isValid() ? foreground.value<QBrush>().color()
                                           : list.palette().color(group, QPalette::Text);
  const QColor background = list.viewport()->palette().color(group, list.viewport()->backgroundRole());
  return Contrast(text, background);
}

// The strongest contrast between any pixel of the item's text and the row's background,
// as rendered.
double RenderedTextContrast(CheckListBox& list, int row) {
  const QImage image = list.viewport()->grab().toImage();
  // The rectangle is in viewport coordinates, which are also the image's pixel coordinates at a
  // device pixel ratio of 1.
  const QRect rect = list.visualItemRect(list.item(row));
  const int indicator = list.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list);
  // Sampled at the right end of the row, which counts on the text ending before it.
  const QColor background = image.pixelColor(rect.right() - 1, rect.center().y());
  double best = 1.0;
  // Starts to the right of the check box, so that its frame or tick cannot supply the contrast.
  // The maximum is kept because antialiased edges blend text and background, and only the core of
  // a stroke comes near the full colour.
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left() + indicator + 6; x < rect.right(); ++x)
      best = std::max(best, Contrast(image.pixelColor(x, y), background));
  return best;
}

// The middle of the item's check box.
QPoint CheckBoxCentre(const CheckListBox& list, int row) {
  const QRect rect = list.visualItemRect(list.item(row));
  // Follows the inset of Qt's common style. With a margin of 4 and an indicator 13 wide, the
  // centre lies 4 + 6 = 10 pixels from the left of the row.
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  const int indicator = list.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list);
  return QPoint(rect.left() + margin + indicator / 2, rect.center().y());
}

std::vector<bool> Ticks(const CheckListBox& list) {
  std::vector<bool> ticks;
  for (int i = 0; i < list.count(); ++i) ticks.push_back(list.IsChecked(i));
  return ticks;
}

TEST(CheckListBoxTest, WordTicksItemsAndClearsTheRest) {
  CheckListBox list(nullptr, QStringLiteral("SystemStatusList"), SystemStatusItems(TraitsOf("RV-30")));
  ASSERT_EQ(list.count(), 16);
  for (int i = 0; i < list.count(); ++i) EXPECT_FALSE(list.IsChecked(i));

  list.ApplyWord(4 | 128 | 65536);  // Ok to Fire, Laser Active; bit 16 has no item
  // 4 is 1 << 2 and 128 is 1 << 7, hence items 2 and 7; the extra bit must not tick another item.
  for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list.IsChecked(i), i == 2 || i == 7) << i;

  list.ApplyWord(0);
  for (int i = 0; i < list.count(); ++i) EXPECT_FALSE(list.IsChecked(i)) << i;
}

TEST(CheckListBoxTest, NewItemsReplaceTheOldOnesUnticked) {
  CheckListBox list(nullptr, QStringLiteral("SystemStatusList"), SystemStatusItems(TraitsOf("RV-20")));
  // Ticks the old items first, so that a tick surviving SetItems would show below.
  list.ApplyWord(0xFFFFFFFFu);
  list.SetItems(SystemStatusItems(TraitsOf("KTZ-1")));
  EXPECT_EQ(list.count(), 16);
  EXPECT_EQ(list.Items().at(4), QStringLiteral("Reserved"));
  for (int i = 0; i < list.count(); ++i) EXPECT_FALSE(list.IsChecked(i)) << i;
  // The valid rows are 0 to 15; one past the end must read as unticked.
  EXPECT_FALSE(list.IsChecked(16)) << "no such item";
}

TEST(CheckListBoxTest, ItemsAreEnabledButNeitherCheckableNorSelectable) {
  CheckListBox list(nullptr, QStringLiteral("SystemStatusList"), SystemStatusItems(TraitsOf("RV-20")));
  EXPECT_EQ(list.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(list.selectionMode(), QAbstractItemView::NoSelection);
  for (int i = 0; i < list.count(); ++i) {
    EXPECT_TRUE(list.item(i)->flags() & Qt::ItemIsEnabled) << i;
    // Without this flag Qt does not toggle the item on input, while a valid check state is enough
    // for the box to be drawn.
    EXPECT_FALSE(list.item(i)->flags() & Qt::ItemIsUserCheckable) << i;
    EXPECT_FALSE(list.item(i)->flags() & Qt::ItemIsSelectable) << i;
    EXPECT_TRUE(list.item(i)->data(Qt::CheckStateRole).isValid()) << "the check box is drawn";
  }
}

// The status lists as the panel shows them, inside their groups.
TEST(CheckListBoxTest, StatusListsInTheirGroupsReadInTheNormalTextColour) {
  QWidget window;
  auto* system = new SystemStatusGroup(&window);
  auto* zAxis = new ZAxisGroup(&window);
  auto* autoFocus = new AutoFocusGroup(&window);
  system->move(0, 0);
  zAxis->move(170, 0);
  autoFocus->move(170, 232);
  window.resize(580, 470);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  for (CheckListBox* list : {system->SystemStatusList, zAxis->ZAxisStatusList, autoFocus->AFStatusList}) {
    SCOPED_TRACE(list->objectName().toStdString());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(list->parentWidget()->isEnabled()) << "the status group";
    // Ticks item 0 and leaves item 1 clear, so the two rendered checks below cover a row of each
    // kind.
    list->ApplyWord(1);
    for (int i = 0; i < list->count(); ++i) {
      EXPECT_NE(ItemColourGroup(*list, *list->item(i)), QPalette::Disabled) << i;
      // 4.5 is the minimum contrast WCAG level AA asks for text of normal size.
      EXPECT_GE(ItemContrast(*list, *list->item(i)), 4.5) << list->item(i)->text().toStdString();
    }
    EXPECT_GE(RenderedTextContrast(*list, 0), 4.5) << "item 0 as drawn";
    EXPECT_GE(RenderedTextContrast(*list, 1), 4.5) << "item 1 as drawn";
  }
}

TEST(CheckListBoxTest, ClicksAndKeysLeaveTheTicksAsTheyAre) {
  QWidget window;
  auto* group = new SystemStatusGroup(&window);
  CheckListBox& list = *group->SystemStatusList;
  window.resize(group->size());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // Each action on its own, from item 1 ticked and item 0 not.
  auto expectNoChange = [&list](const char* what, const std::function<void()>& action) {
    // Set again before each action, so a change made by one cannot hide in the next. A toggle
    // would clear row 1 or tick row 0, so the two rows cover both directions.
    list.ApplyWord(2);
    const std::vector<bool> before = Ticks(list);
    action();
    EXPECT_EQ(Ticks(list), before) << what;
    EXPECT_TRUE(list.selectedItems().isEmpty()) << what;
  };
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    const QPoint box = CheckBoxCentre(list, row);
    // If the computed point missed the row, the click would hit something else and the test would
    // pass without proving anything.
    ASSERT_TRUE(list.visualItemRect(list.item(row)).contains(box));
    ASSERT_EQ(list.itemAt(box), list.item(row));
    const QPoint text = list.visualItemRect(list.item(row)).center();
    expectNoChange("click on the check box",
                   [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, box); });
    expectNoChange("click on the text",
                   [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, text); });

    // The space bar on the current item, were the list ever to get the keys.
    list.setCurrentRow(row);
    ASSERT_EQ(list.currentRow(), row);
    expectNoChange("space bar", [&] { QTest::keyClick(&list, Qt::Key_Space); });
    expectNoChange("select key", [&] { QTest::keyClick(&list, Qt::Key_Select); });
  }
  EXPECT_FALSE(list.hasFocus());

  // The status word still ticks and clears them.
  list.ApplyWord(1);
  // Both rows change from the state left by word 2, which shows that the ticks held still because
  // input was ignored, not because the list was stuck.
  EXPECT_TRUE(list.IsChecked(0));
  EXPECT_FALSE(list.IsChecked(1));
}

}  // namespace
}  // namespace tarvix
