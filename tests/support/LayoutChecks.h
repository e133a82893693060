/*
 * Walks a widget tree and measures its geometry and texts for three independent checks. They share
 * one walk: Containers picks the root and its visible group boxes, and VisibleChildren lists the
 * direct children of each. Visibility is judged relative to the root, so the root itself need not
 * be on screen. Children of other kinds of widget are not visited, and an empty result means that
 * no fault was found.
 */
#pragma once
// Checks that a window looks tidy: no two visible sibling controls overlap (except
// pairs named as overlapping on purpose), every visible control lies inside its
// parent, and every caption fits its control. Each check returns one line per fault.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QString>
#include <QWidget>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarvix::testing {

// A widget without an object name goes by its class name, so an allowed pair that uses a class
// name covers every unnamed widget of that class.
inline std::string Describe(const QWidget* w) {
  const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                  : w->objectName();
  return name.toStdString();
}

// A rectangle at 10,20 that is 80 wide and 25 high reads "(10,20 80x25)".
inline std::string Describe(const QRect& r) {
  return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height()) + ")";
}

// The root and every group box inside it that is visible: the containers whose
// children are laid out by hand.
inline std::vector<QWidget*> Containers(QWidget* root) {
  std::vector<QWidget*> containers{root};
  // findChildren searches all levels, so group boxes nested in other group boxes are found too.
  for (QGroupBox* box : root->findChildren<QGroupBox*>())
    if (box->isVisibleTo(root)) containers.push_back(box);
  return containers;
}

inline std::vector<QWidget*> VisibleChildren(QWidget* container, QWidget* root) {
  std::vector<QWidget*> children;
  // Only direct children share the container's coordinates, which the comparisons rely on. Child
  // windows are left out because they are placed on the screen and not inside the parent.
  for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow() && child->isVisibleTo(root)) children.push_back(child);
  return children;
}

using NamePairs = std::set<std::pair<std::string, std::string>>;

inline std::vector<std::string> OverlappingSiblings(QWidget* root, const NamePairs& allowed = {}) {
  std::vector<std::string> faults;
  for (QWidget* container : Containers(root)) {
    const std::vector<QWidget*> children = VisibleChildren(container, root);
    for (std::size_t i = 0; i < children.size(); ++i) {
      // Starting at i + 1 takes each pair once and never compares a control with itself.
      for (std::size_t j = i + 1; j < children.size(); ++j) {
        const std::string a = Describe(children[i]);
        const std::string b = Describe(children[j]);
        // A pair may be listed in either order.
        if (allowed.count({a, b}) != 0 || allowed.count({b, a}) != 0) continue;
        // Controls that merely touch do not intersect: one at x 0 with width 10 and one at x 10
        // share no pixel.
        if (children[i]->geometry().intersects(children[j]->geometry()))
          faults.push_back(a + " " + Describe(children[i]->geometry()) + " overlaps " + b + " " +
                           Describe(children[j]->geometry()) + " in " + Describe(container));
      }
    }
  }
  return faults;
}

inline std::vector<std::string> ControlsOutsideParent(QWidget* root) {
  std::vector<std::string> faults;
  for (QWidget* container : Containers(root)) {
    // The container's own position is left out because its children's geometry is relative to its
    // top left corner. In a container 100 wide, a child at x 90 may be 10 wide but not 11.
    const QRect inside(QPoint(0, 0), container->size());
    for (QWidget* child : VisibleChildren(container, root))
      if (!inside.contains(child->geometry()))
        faults.push_back(Describe(child) + " " + Describe(child->geometry()) + " leaves " +
                         Describe(container) + " " + Describe(inside));
  }
  return faults;
}

inline std::vector<std::string> ClippedCaptions(QWidget* root) {
  std::vector<std::string> faults;
  // A caption that needs exactly the width it has still passes.
  auto check = [&faults](const QWidget* w, int needed) {
    if (needed > w->width())
      faults.push_back(Describe(w) + " needs " + std::to_string(needed) + " px, has " +
                       std::to_string(w->width()));
  };
  for (QWidget* container : Containers(root)) {
    // The root may be a plain window, so the cast can give null; a box without a title has nothing
    // to measure.
    if (auto* box = qobject_cast<QGroupBox*>(container); box != nullptr && !box->title().isEmpty())
      check(box, box->fontMetrics().horizontalAdvance(box->title()) + 2);
    for (QWidget* child : VisibleChildren(container, root)) {
      if (auto* label = qobject_cast<QLabel*>(child)) {
        check(label, label->fontMetrics().horizontalAdvance(label->text()));
        if (label->fontMetrics().height() > label->height())
          faults.push_back(Describe(label) + " is lower than its text");
      } else if (qobject_cast<QCheckBox*>(child) || qobject_cast<QRadioButton*>(child)) {
        // The size hint already includes the indicator and its spacing, so nothing is added to it.
        check(child, child->sizeHint().width());
      } else if (auto* list = qobject_cast<QListWidget*>(child)) {
        // A check-list item needs its check box, the spacing and its text.
        const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
        for (int i = 0; i < list->count(); ++i) {
          // A text of 100 px with an indicator of 13 px needs 100 + 13 + 12 = 125 px.
          const int needed = list->fontMetrics().horizontalAdvance(list->item(i)->text()) + indicator + 12;
          // The viewport is the measure here, since the frame and a vertical scroll bar take their
          // room from the list's full width.
          if (needed > list->viewport()->width())
            faults.push_back(Describe(list) + " item \"" + list->item(i)->text().toStdString() + "\" needs " +
                             std::to_string(needed) + " px, has " + std::to_string(list->viewport()->width()));
        }
      } else if (auto* button = qobject_cast<QPushButton*>(child)) {
        // The icon counts with a gap of 4 px and the button with a margin of 8 px, so a 40 px text
        // beside a 16 px icon needs 40 + 20 + 8 = 68 px.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        check(button, button->fontMetrics().horizontalAdvance(button->text()) + icon + 8);
      }
    }
  }
  return faults;
}

}  // namespace tarvix::testing
