#include "subsystems/LayoutApply.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringList>
#include <stdexcept>

#include "subsystems/PanelContext.h"
#include "widgets/LabeledEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/CheckListBox.h"
#include "widgets/ClientArea.h"
#include "widgets/LayoutScale.h"
#include "widgets/TabOrder.h"

namespace tarvix {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The plan works in the designed pixels; the window's are those times the layout scale.
Bounds BoundsOf(const QWidget* widget) {
  const QRect r = Designed(widget->geometry());
  return {r.x(), r.y(), r.width(), r.height()};
}

QRect RectOf(const Bounds& b) { return Px(QRect(b.X, b.Y, b.Width, b.Height)); }

// The bounds are relative to the parent, which is why its name goes along; without a parent the
// name is empty. isHidden() tells whether the control itself was hidden, so controls of a window
// not yet shown do not all count as hidden.
ControlPlace PlaceOf(const QWidget* widget, const std::string& name) {
  const QWidget* parent = widget->parentWidget();
  return {name, parent != nullptr ? parent->objectName().toStdString() : std::string(), BoundsOf(widget),
          widget->isHidden()};
}

// The search goes through all levels below the window, so a control is still found after a step
// has moved it into another container. Object names must therefore be unique in the whole window.
QWidget* FindControl(QMainWindow& window, const std::string& name) {
  if (QWidget* widget = window.findChild<QWidget*>(Q(name))) return widget;
  throw std::logic_error("the window has no control named " + name);
}

template <typename T>
T* As(QWidget* widget, const LayoutStep& step) {
  if (T* typed = qobject_cast<T*>(widget)) return typed;
  throw std::logic_error("the control " + step.Control + " is not of the kind the step needs");
}

void SetText(QWidget* widget, const LayoutStep& step) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(Q(step.Text));
  } else {
    As<QLineEdit>(widget, step)->setText(Q(step.Text));
  }
}

// A CheckListBox takes the strings as they are; any other control must be a RadioGroup, which gets
// them as a QStringList, or the step throws.
void SetItems(QWidget* widget, const LayoutStep& step) {
  if (auto* list = qobject_cast<CheckListBox*>(widget)) {
    list->SetItems(step.Items);
    return;
  }
  QStringList items;
  for (const std::string& item : step.Items) items << Q(item);
  As<RadioGroup>(widget, step)->SetItems(items);
}

void ApplyStep(QMainWindow& window, const LayoutStep& step) {
  switch (step.Kind) {
    case StepKind::SetWindowCaption:
      window.setWindowTitle(Q(step.Text));
      return;
    case StepKind::SetFormOuterSize:
      SetFormOuterSize(window, step.Place.Width, step.Place.Height);
      return;
    case StepKind::SetMenuItemVisible: {
      QAction* item = window.findChild<QAction*>(Q(step.Control));
      if (item == nullptr) throw std::logic_error("the window has no menu item named " + step.Control);
      item->setVisible(step.Flag);
      return;
    }
    default:
      break;
  }
  QWidget* widget = FindControl(window, step.Control);
  switch (step.Kind) {
    case StepKind::Show:
      widget->setVisible(true);
      widget->setEnabled(true);
      break;
    case StepKind::Hide:
      widget->setVisible(false);
      widget->setEnabled(false);
      break;
    case StepKind::SetVisible:
      widget->setVisible(step.Flag);
      break;
    case StepKind::Move:
      widget->setGeometry(RectOf({step.Place.X, step.Place.Y, BoundsOf(widget).Width, BoundsOf(widget).Height}));
      break;
    case StepKind::Resize:
      // By the edges, as every scaled rectangle is.
      widget->setGeometry(RectOf({BoundsOf(widget).X, BoundsOf(widget).Y, step.Place.Width, step.Place.Height}));
      break;
    case StepKind::SetGeometry:
      widget->setGeometry(RectOf(step.Place));
      break;
    case StepKind::Raise:
      widget->raise();
      break;
    case StepKind::Reparent:
      widget->setParent(FindControl(window, step.Text));  // hides it
      break;
    case StepKind::SetTitle:
      As<QGroupBox>(widget, step)->setTitle(Q(step.Text));
      break;
    case StepKind::SetCaption:
      As<LabeledEdit>(widget, step)->SetCaption(Q(step.Text));
      break;
    case StepKind::SetText:
      SetText(widget, step);
      break;
    case StepKind::SetItems:
      SetItems(widget, step);
      break;
    case StepKind::SetCurrentIndex:
      As<QComboBox>(widget, step)->setCurrentIndex(step.Index);
      break;
    case StepKind::SetWindowCaption:
    case StepKind::SetFormOuterSize:
    case StepKind::SetMenuItemVisible:
      break;
  }
}

}  // namespace

void SetFormOuterSize(QMainWindow& window, int width, int height) {
  SetClientSize(window, Px(QSize(width - kFormFrameWidth, height - kFormFrameHeight)));
}

QSize FormOuterSize(const QMainWindow& window) {
  return Designed(ClientAreaOf(window)->size()) + QSize(kFormFrameWidth, kFormFrameHeight);
}

WindowSnapshot SnapshotWindow(const QMainWindow& window) {
  const QWidget* client = ClientAreaOf(window);
  WindowSnapshot snapshot;
  snapshot.ClientWidth = Designed(client->width());
  snapshot.ClientHeight = Designed(client->height());
  int unnamed = 0;
  for (const QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    std::string name = child->objectName().toStdString();
    // Unnamed controls still take up room on the client area.
    if (name.empty()) name = "(unnamed " + std::to_string(++unnamed) + ")";
    snapshot.Controls.push_back(PlaceOf(child, name));
  }
  for (const std::string& name : ControlsTheLayoutReads()) {
    if (client->findChild<QWidget*>(Q(name), Qt::FindDirectChildrenOnly) != nullptr) continue;  // listed
    const QWidget* control = window.findChild<QWidget*>(Q(name));
    if (control == nullptr) throw std::logic_error("the window has no control named " + name);
    snapshot.Controls.push_back(PlaceOf(control, name));
  }
  return snapshot;
}

void ApplyLayoutPlan(QMainWindow& window, const LayoutPlan& plan) {
  for (const LayoutStep& step : plan.Steps) ApplyStep(window, step);
  // The groups may have moved: the keyboard follows them.
  OrderTabsByRows(ClientAreaOf(window));
}

void LayOutForUnit(QMainWindow& window, PanelState& state, const ProbeReplies& replies,
                   const std::string& fileVersion, int portNumber) {
  LayoutInputs inputs;
  inputs.Identity = state.Identity;
  inputs.Traits = state.Traits;
  inputs.FileVersion = fileVersion;
  inputs.PortNumber = portNumber;
  inputs.Replies = replies;
  // Taken before any step runs, so the plan starts from the window as the previous pass left it.
  inputs.Window = SnapshotWindow(window);
  inputs.Masks = state.Masks;
  inputs.Capabilities = state.Capabilities;
  const LayoutPlan plan = PlanLayout(inputs);
  // Stored before the steps run: if one of them throws, the state already holds the plan's masks
  // and flags.
  state.Masks = plan.Masks;
  state.Capabilities = plan.Capabilities;
  ApplyLayoutPlan(window, plan);
}

void LayOutForDemo(QMainWindow& window, PanelState& state, const std::string& fileVersion) {
  const LayoutPlan plan = PlanDemoLayout(fileVersion, state.Masks, state.Capabilities);
  state.Masks = plan.Masks;
  state.Capabilities = plan.Capabilities;
  ApplyLayoutPlan(window, plan);
}

}  // namespace tarvix
