#pragma once
// The layout plan (LayoutPlan.h) carried out on the main window: every step finds its
// control by object name and changes it. Also the snapshot of the window that the plan
// is made from, and the designed form's outer size.

#include <QSize>
#include <string>

#include "decide/LayoutPlan.h"

class QMainWindow;

namespace tarvix {

struct PanelState;

// The designed outer size w x h gives the client area (w - 16) x (h - 59) (see
// kFormFrameWidth); the window gets that client area plus the height of its menu bar.
void SetFormOuterSize(QMainWindow& window, int width, int height);
// The designed outer size that the current client area stands for.
QSize FormOuterSize(const QMainWindow& window);

// The client area's size, every control on it, and the controls the rules read.
WindowSnapshot SnapshotWindow(const QMainWindow& window);

// Carries out the steps in order. A step naming a control the window lacks, or one of
// the wrong kind, is a programming error: std::logic_error, with the steps before it
// carried out.
void ApplyLayoutPlan(QMainWindow& window, const LayoutPlan& plan);

// The layout of a pass: plans from the state's identity and traits, the replies and the
// window as it stands, carries the plan out, and keeps the resulting masks and
// capability flags in the state.
void LayOutForUnit(QMainWindow& window, PanelState& state, const ProbeReplies& replies,
                   const std::string& fileVersion, int portNumber);

// Demo mode: the demo caption and the serial number and firmware labels; the state's
// masks and flags stay.
void LayOutForDemo(QMainWindow& window, PanelState& state, const std::string& fileVersion);

}  // namespace tarvix
