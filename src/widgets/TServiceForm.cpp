/*
 * Builds a separate window around a fixed-size page, with five status groups in a row and one
 * group of temperature labels beneath, and handles Escape. The constructor creates the page inside
 * a scroll area, then fills it: Group places a box by column index, List sizes a tick list to fit
 * that box, and Label puts a caption on a small grid. Positions and sizes are written in designed
 * pixels and pass through Px on their way to Qt. The labels start with question marks, and new
 * readings get in through the public pointers set here.
 */
#include "widgets/TServiceForm.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "widgets/LayoutScale.h"
#include "widgets/PanelFont.h"
#include "widgets/CheckListBox.h"
#include "decide/ServiceRules.h"

namespace tarvix {
namespace {

// Designed in Tahoma 11 px, captions 13 px; DejaVu Sans runs wider (see PanelFont.h).
constexpr int kFormFontPixels = 9;
constexpr int kLabelFontPixels = 11;

// Five status groups side by side along the top, the temperatures below them.
constexpr int kMargin = 8;
constexpr int kGap = 5;
// Five columns must fit kClientWidth: the last starts at 8 + 4 * (124 + 5) = 524 and ends at 648,
// inside 657.
constexpr int kListGroupWidth = 124;
constexpr int kListGroupHeight = 228;
// Works out to 8 + 228 + 5 = 241, which leaves the laser group 344 - 241 - 8 = 95 of the client
// height.
constexpr int kLaserGroupTop = kMargin + kListGroupHeight + kGap;

QGroupBox* Group(QWidget* parent, const char* name, const char* caption, int column) {
  auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
  group->setObjectName(QString::fromLatin1(name));
  group->setGeometry(Px(QRect(kMargin + column * (kListGroupWidth + kGap), kMargin, kListGroupWidth,
                           kListGroupHeight)));
  group->setAccessibleName(group->title());
  return group;
}

CheckListBox* List(QGroupBox* group, const char* name, const std::vector<std::string>& items) {
  auto* list = new CheckListBox(group, QString::fromLatin1(name), items);
  // The poll ticks these lists, but the operator may tick an item too; the next poll
  // overwrites it.
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  }
  list->setGeometry(Px(QRect(6, 18, kListGroupWidth - 12, kListGroupHeight - 24)));
  list->setAccessibleName(group->title() + QStringLiteral(" Status"));
  return list;
}

QLabel* Label(QGroupBox* group, const char* name, const char* caption, int column, int row) {
  auto* label = new QLabel(QString::fromLatin1(caption), group);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setFont(PanelFont(kLabelFontPixels));
  // Column 1 starts at 336 and ends at 636, inside the group's 641. Row 1 ends at 72 of 95; a
  // third row would end at 100 and be cut off.
  label->setGeometry(Px(QRect(16 + column * 320, 24 + row * 28, 300, 20)));
  return label;
}

}  // namespace

TServiceForm::TServiceForm(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("ServiceForm"));
  setWindowTitle(QStringLiteral("Service Window"));
  setFont(PanelFont(kFormFontPixels));
  // The designed client area, in a scroll area: on a screen with no room for all of it
  // beside the main window's Stops and Laser group, the window opens smaller and scrolls.
  Content = new QWidget;
  Content->setObjectName(QStringLiteral("ServiceContent"));
  // The fixed size keeps the page whole when the window is smaller, so the scroll area shows
  // scroll bars instead of squeezing it.
  Content->setFixedSize(Px(QSize(kClientWidth, kClientHeight)));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ServiceScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setAccessibleName(QStringLiteral("Service Window"));
  scroll->setWidget(Content);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  // Content already has its scaled size, so it must not go through Px again. The limit stops the
  // window from growing past the page.
  setMaximumSize(Content->size());
  resize(Content->size());

  QWidget* const area = Content;
  XApertureGroup = Group(area, "XApertureGroup", "X Aperture", 0);
  XApertureStatusList = List(XApertureGroup, "XApertureStatusList", AxisStatusItems());
  YApertureGroup = Group(area, "YApertureGroup", "Y Aperture", 1);
  YApertureStatusList = List(YApertureGroup, "YApertureStatusList", AxisStatusItems());
  ThetaStatusGroup = Group(area, "ThetaStatusGroup", "Theta", 2);
  ThetaStatusList = List(ThetaStatusGroup, "ThetaStatusList", AxisStatusItems());
  FilterWheelGroup = Group(area, "FilterWheelGroup", "Filter Wheel", 3);
  FilterWheelStatusList = List(FilterWheelGroup, "FilterWheelStatusList", AxisStatusItems());
  AttenuatorGroup = Group(area, "AttenuatorGroup", "Attenuator", 4);
  AttenuatorStatusList = List(AttenuatorGroup, "AttenuatorStatusList", AttenuatorStatusItems());

  LaserGroup = new QGroupBox(QStringLiteral("Laser Status"), area);
  LaserGroup->setObjectName(QStringLiteral("LaserGroup"));
  LaserGroup->setAccessibleName(LaserGroup->title());
  LaserGroup->setGeometry(Px(QRect(kMargin, kLaserGroupTop, kClientWidth - 2 * kMargin,
                                kClientHeight - kLaserGroupTop - kMargin)));
  HeaterTargetlbl = Label(LaserGroup, "HeaterTargetlbl", "Heater Target:  ? C", 0, 0);
  HeaterTemplbl = Label(LaserGroup, "HeaterTemplbl", "Heater Temp:   ? C", 0, 1);
  LaserTATemplbl = Label(LaserGroup, "LaserTATemplbl", "Diode Temp:   ? C", 1, 0);
  LaserTBTemplbl = Label(LaserGroup, "LaserTBTemplbl", "Resonator Temp:   ? C", 1, 1);
}

void TServiceForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // An empty EscapeStops counts as "nothing stopped", since calling an empty std::function
    // throws. The window closes only when the callback is unset or returns false. Either way the
    // key ends here and does not reach the base class.
    if (!(EscapeStops && EscapeStops())) close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tarvix
