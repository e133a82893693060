#pragma once
// The service window: a second, non-modal window that shows the unit's four motorised
// optics axes, its attenuator and four laser temperatures. It holds widgets only; the
// service controller fills them while the window is visible.

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;

namespace tarvix {

class CheckListBox;

class TServiceForm : public QWidget {
  Q_OBJECT

 public:
  // Designed client size.
  static constexpr int kClientWidth = 657;
  static constexpr int kClientHeight = 344;

  // A window of its own, hidden until shown; it belongs to (and closes with) `owner`.
  explicit TServiceForm(QWidget* owner);

  // The designed client area (kClientWidth x kClientHeight), inside a scroll area.
  QWidget* Content;
  QGroupBox* XApertureGroup;
  CheckListBox* XApertureStatusList;
  QGroupBox* YApertureGroup;
  CheckListBox* YApertureStatusList;
  QGroupBox* ThetaStatusGroup;
  CheckListBox* ThetaStatusList;
  QGroupBox* FilterWheelGroup;
  CheckListBox* FilterWheelStatusList;
  QGroupBox* AttenuatorGroup;
  CheckListBox* AttenuatorStatusList;
  QGroupBox* LaserGroup;
  QLabel* HeaterTargetlbl;
  QLabel* HeaterTemplbl;
  QLabel* LaserTATemplbl;
  QLabel* LaserTBTemplbl;

  // Asked first when Escape is pressed here: true when it stopped a firing laser (then
  // the window stays). Escape stops a firing laser from any of the panel's windows.
  std::function<bool()> EscapeStops;

 protected:
  // Escape closes the window, as the window manager's close does; without a window
  // manager it is the only way to.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvix
