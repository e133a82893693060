#pragma once
// The layout of the main window for a unit, decided without the window: from the
// identity, its traits, the probe replies, the places of the few controls the rules
// read and the masks and capability flags before the pass, the plan lists the steps
// that reshape the window, in order, with the masks and flags that result. Plain C++;
// LayoutApply carries a plan out on the window.
//
// Steps name their control by its object name (the designer's control name); menu
// items are named the same way. To hide a control is to make it invisible and
// disabled; to show it, visible and enabled. Where a rule only speaks of visibility,
// only the visibility changes.
//
// The steps, in the order of the pass (each after the exchange it depends on, see
// ProbeReplies.h):
//
//   every unit    caption and System Information labels, Magnification "1";
//                 "Service Window" menu item ("SEC")
//   RV-20         RV-20 layout
//   ED family     ED layout; energy mode ("EM", trial "EM 1"); level selector and
//                 polarization ("PA", "PA " + value); second column
//     RV-30       turret ("TSS")
//   RV-10         RV-10 layout; polarization box ("PA"); level fields
//   RV-20, RV-30  objectives ("TNO")
//   every unit    angle field ("SA")
//   KTZ models    "Unlock System" menu item ("PW")
//
// A unit without profile gets none of the profile steps and keeps its layout. A pass
// that an error ended plans the stages whose replies came in and stops there.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "decide/ModelProfile.h"
#include "decide/ProbeReplies.h"
#include "link/DeviceIdentity.h"
#include "link/ModelTraits.h"
#include "decide/StatusWords.h"

namespace tarvix {

// A rectangle in pixels: left, top, width and height, relative to the parent control.
struct Bounds {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  int Right() const { return X + Width - 1; }
  int Bottom() const { return Y + Height - 1; }
  bool Empty() const { return Width <= 0 || Height <= 0; }
  // The other rectangle lies wholly inside this one (edges included).
  bool Contains(const Bounds& other) const;
  // The two rectangles share at least one pixel.
  bool Intersects(const Bounds& other) const;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// The designed form had a classic window frame: 8 px each side, a 31 px caption and a
// 20 px menu bar. An outer size of w x h gives a client area of (w - 16) x (h - 59).
inline constexpr int kFormFrameWidth = 16;
inline constexpr int kFormFrameHeight = 59;

// Names of the controls the rules move between parents.
inline constexpr const char* kClientArea = "ClientArea";
inline constexpr const char* kEnergyBox = "EnergyAdjKTZgrp";
inline constexpr const char* kEnergyModeBox = "EnergyModegrp";

// The energy-mode box's designed place in the energy box.
inline constexpr Bounds kEnergyModeHome{86, 110, 83, 51};

// One control as it stands: its parent's name, its place in the parent and whether it
// is hidden itself (whatever its parents are).
struct ControlPlace {
  std::string Name;
  std::string Parent;
  Bounds Place;
  bool Hidden = false;

  friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

// The window as the rules read it before the pass: the client area's size, every control
// directly on the client area, and the controls of ControlsTheLayoutReads().
struct WindowSnapshot {
  int ClientWidth = 0;
  int ClientHeight = 0;
  std::vector<ControlPlace> Controls;

  friend bool operator==(const WindowSnapshot&, const WindowSnapshot&) = default;
};

// The controls inside groups whose place, parent or visibility the rules read.
const std::vector<std::string>& ControlsTheLayoutReads();

enum class StepKind {
  Show,               // visible and enabled
  Hide,               // invisible and disabled
  SetVisible,         // visible or not (Flag), nothing else
  Move,               // to Place.X, Place.Y
  Resize,             // to Place.Width x Place.Height
  SetGeometry,        // to Place
  Raise,              // in front of its siblings
  Reparent,           // into the control named Text, where it is hidden until shown
  SetTitle,           // a group box's title: Text
  SetCaption,         // an entry field's caption label: Text
  SetText,            // a label's or an entry field's text: Text
  SetItems,           // the items of a list or a selector: Items
  SetCurrentIndex,    // the selection of a drop-down list: Index
  SetWindowCaption,   // the window's caption: Text (no control)
  SetFormOuterSize,   // the window's designed outer size Place.Width x Place.Height (no control)
  SetMenuItemVisible  // a menu item visible or not (Flag)
};

struct LayoutStep {
  StepKind Kind = StepKind::Show;
  std::string Control;  // object name; empty for the window's own steps
  Bounds Place;
  bool Flag = false;
  int Index = 0;
  std::string Text;
  std::vector<std::string> Items;

  friend bool operator==(const LayoutStep&, const LayoutStep&) = default;
};

struct LayoutPlan {
  std::vector<LayoutStep> Steps;
  // The masks and flags after the pass.
  StatusMasks Masks;
  CapabilityFlags Capabilities;
};

// What a plan is made from.
struct LayoutInputs {
  DeviceIdentity Identity;
  ModelTraits Traits;
  std::string FileVersion;
  int PortNumber = 0;
  ProbeReplies Replies;
  WindowSnapshot Window;
  // Before the pass: a unit without profile keeps them.
  StatusMasks Masks;
  CapabilityFlags Capabilities;
};

// Throws std::logic_error when the rules need the place of a control the snapshot lacks.
LayoutPlan PlanLayout(const LayoutInputs& inputs);

// Demo mode: the demo caption and the serial number and firmware labels only.
LayoutPlan PlanDemoLayout(const std::string& fileVersion, const StatusMasks& masks,
                          const CapabilityFlags& capabilities);

// What the steps leave on one control, as far as the snapshot and the steps tell.
struct ControlState {
  std::optional<std::string> Parent;
  // The place in the parent, known as a whole or in part (a move tells the position only).
  std::optional<int> X;
  std::optional<int> Y;
  std::optional<int> Width;
  std::optional<int> Height;
  std::optional<bool> Hidden;    // hidden itself (a hidden parent hides it too)
  std::optional<bool> Disabled;  // disabled itself
  std::optional<std::string> Title;
  std::optional<std::string> Caption;
  std::optional<std::string> Text;
  std::optional<std::vector<std::string>> Items;
  std::optional<int> CurrentIndex;
  int Raised = 0;  // how often it was brought to the front

  // The whole place, when all of it is known.
  std::optional<Bounds> Place() const;
};

// The window as a snapshot and the steps carried out on it leave it; the plan follows
// the window through this record while it is made.
class WindowState {
 public:
  explicit WindowState(const WindowSnapshot& snapshot);

  void Apply(const LayoutStep& step);

  // Throws std::logic_error for a control neither the snapshot nor a step named.
  const ControlState& Control(const std::string& name) const;
  bool Knows(const std::string& name) const { return controls_.count(name) != 0; }
  // Throws std::logic_error when the place of the control is not known as a whole.
  Bounds PlaceOf(const std::string& name) const;

  // The client area at (0, 0) with its current size.
  Bounds ClientArea() const { return {0, 0, clientWidth_, clientHeight_}; }
  int FormOuterWidth() const { return clientWidth_ + kFormFrameWidth; }
  int FormOuterHeight() const { return clientHeight_ + kFormFrameHeight; }
  const std::optional<std::string>& WindowCaption() const { return caption_; }
  // Visible or not, for the menu items a step named.
  std::optional<bool> MenuItemVisible(const std::string& name) const;

  // The controls directly on the client area that are not hidden.
  std::vector<std::string> ShownOnClientArea() const;

 private:
  ControlState& Entry(const std::string& name) { return controls_[name]; }

  int clientWidth_ = 0;
  int clientHeight_ = 0;
  std::optional<std::string> caption_;
  std::map<std::string, ControlState> controls_;
  std::map<std::string, bool> menuItems_;
};

WindowState StateAfter(const WindowSnapshot& snapshot, const LayoutPlan& plan);

}  // namespace tarvix
