#include "decide/LayoutPlan.h"

#include <stdexcept>
#include <utility>

namespace tarvix {

bool Bounds::Contains(const Bounds& other) const {
  if (Empty() || other.Empty()) return false;
  return other.X >= X && other.Right() <= Right() && other.Y >= Y && other.Bottom() <= Bottom();
}

bool Bounds::Intersects(const Bounds& other) const {
  if (Empty() || other.Empty()) return false;
  return X <= other.Right() && other.X <= Right() && Y <= other.Bottom() && other.Y <= Bottom();
}

const std::vector<std::string>& ControlsTheLayoutReads() {
  static const std::vector<std::string> names = {"PolarizationAdj", kEnergyModeBox, "WavelengthSel",
                                                 "BlendPercentKTZadj", "ObjSelect", "TurretCalgrp"};
  return names;
}

// ---------------------------------------------------------------------------------------
// WindowState

std::optional<Bounds> ControlState::Place() const {
  if (!X || !Y || !Width || !Height) return std::nullopt;
  return Bounds{*X, *Y, *Width, *Height};
}

WindowState::WindowState(const WindowSnapshot& snapshot)
    : clientWidth_(snapshot.ClientWidth), clientHeight_(snapshot.ClientHeight) {
  for (const ControlPlace& control : snapshot.Controls) {
    ControlState& state = Entry(control.Name);
    state.Parent = control.Parent;
    state.X = control.Place.X;
    state.Y = control.Place.Y;
    state.Width = control.Place.Width;
    state.Height = control.Place.Height;
    state.Hidden = control.Hidden;
  }
}

void WindowState::Apply(const LayoutStep& step) {
  switch (step.Kind) {
    case StepKind::SetWindowCaption:
      caption_ = step.Text;
      return;
    case StepKind::SetFormOuterSize:
      clientWidth_ = step.Place.Width - kFormFrameWidth;
      clientHeight_ = step.Place.Height - kFormFrameHeight;
      return;
    case StepKind::SetMenuItemVisible:
      menuItems_[step.Control] = step.Flag;
      return;
    default:
      break;
  }
  ControlState& control = Entry(step.Control);
  switch (step.Kind) {
    case StepKind::Show:
      control.Hidden = false;
      control.Disabled = false;
      break;
    case StepKind::Hide:
      control.Hidden = true;
      control.Disabled = true;
      break;
    case StepKind::SetVisible:
      control.Hidden = !step.Flag;
      break;
    case StepKind::Move:
      control.X = step.Place.X;
      control.Y = step.Place.Y;
      break;
    case StepKind::Resize:
      control.Width = step.Place.Width;
      control.Height = step.Place.Height;
      break;
    case StepKind::SetGeometry:
      control.X = step.Place.X;
      control.Y = step.Place.Y;
      control.Width = step.Place.Width;
      control.Height = step.Place.Height;
      break;
    case StepKind::Raise:
      ++control.Raised;
      break;
    case StepKind::Reparent:
      control.Parent = step.Text;
      control.Hidden = true;
      break;
    case StepKind::SetTitle:
      control.Title = step.Text;
      break;
    case StepKind::SetCaption:
      control.Caption = step.Text;
      break;
    case StepKind::SetText:
      control.Text = step.Text;
      break;
    case StepKind::SetItems:
      control.Items = step.Items;
      break;
    case StepKind::SetCurrentIndex:
      control.CurrentIndex = step.Index;
      break;
    case StepKind::SetWindowCaption:
    case StepKind::SetFormOuterSize:
    case StepKind::SetMenuItemVisible:
      break;
  }
}

const ControlState& WindowState::Control(const std::string& name) const {
  const auto it = controls_.find(name);
  if (it == controls_.end()) throw std::logic_error("nothing is known of the control " + name);
  return it->second;
}

Bounds WindowState::PlaceOf(const std::string& name) const {
  const std::optional<Bounds> place = Control(name).Place();
  if (!place) throw std::logic_error("the place of the control " + name + " is not known");
  return *place;
}

std::optional<bool> WindowState::MenuItemVisible(const std::string& name) const {
  const auto it = menuItems_.find(name);
  if (it == menuItems_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> WindowState::ShownOnClientArea() const {
  std::vector<std::string> names;
  for (const auto& [name, control] : controls_)
    if (control.Parent == kClientArea && control.Hidden == false) names.push_back(name);
  return names;
}

WindowState StateAfter(const WindowSnapshot& snapshot, const LayoutPlan& plan) {
  WindowState state(snapshot);
  for (const LayoutStep& step : plan.Steps) state.Apply(step);
  return state;
}

// ---------------------------------------------------------------------------------------
// The rules

namespace {

// Pixels between the System Information group and the energy-mode box beside it.
constexpr int kEnergyModeGap = 5;

class Planner {
 public:
  explicit Planner(const LayoutInputs& inputs) : in_(inputs), window_(inputs.Window) {
    plan_.Masks = inputs.Masks;
    plan_.Capabilities = inputs.Capabilities;
  }

  LayoutPlan Run() {
    const ProbeReplies& replies = in_.Replies;
    const ModelTraits& traits = in_.Traits;
    if (!replies.IdentityRead) return Done();
    IdentityDisplay();
    SetText("MagnificationEdit", "1");
    if (!replies.ServiceAccess) return Done();
    SetMenuItemVisible("ServiceWindowMenu", *replies.ServiceAccess == 1);
    if (!replies.UseLimitSent) return Done();
    plan_.Masks.UseLimit = kUseLimitMask;

    if (!ProfileSteps()) return Done();
    if (traits.TurretQuery) {
      if (!replies.Objectives) return Done();
      ObjectiveCount(*replies.Objectives);
    }
    if (!replies.Angle) return Done();
    AngleCapability(*replies.Angle);
    if (traits.Ktz) {
      if (!replies.Unlock) return Done();
      UnlockCapability(*replies.Unlock);
    }
    return Done();
  }

  LayoutPlan Demo() {
    SetWindowCaption(DemoWindowCaption(in_.FileVersion));
    SetText("SerialNumberlbl", kDemoSerialNumberText);
    SetText("FWVersionlbl", kDemoFirmwareText);
    return Done();
  }

 private:
  LayoutPlan Done() { return std::move(plan_); }

  // The family's steps; false where the replies end before them.
  bool ProfileSteps() {
    const ProbeReplies& replies = in_.Replies;
    switch (in_.Traits.Family) {
      case ModelFamily::Rv20:
        Rv20Layout();
        return true;
      case ModelFamily::EdFamily:
        EdFamilyLayout();
        if (!replies.EnergyMode) return false;
        EnergyModeCapability(*replies.EnergyMode);
        if (!replies.Polarization) return false;
        EdLevelSelector();
        EdPolarization(*replies.Polarization);
        EdSecondColumn();
        if (in_.Traits.Rv30) {
          if (!replies.TurretStatus) return false;
          TurretCapability(*replies.TurretStatus);
        }
        return true;
      case ModelFamily::Rv10:
        Rv10Layout();
        if (!replies.Polarization) return false;
        Rv10Polarization(replies.Polarization->Reply);
        Rv10LevelFields();
        return true;
      case ModelFamily::None:
        return true;
    }
    return true;
  }

  // --- Steps --------------------------------------------------------------------------

  void Emit(LayoutStep step) {
    window_.Apply(step);
    plan_.Steps.push_back(std::move(step));
  }
  static LayoutStep Step(StepKind kind, const std::string& name) {
    LayoutStep step;
    step.Kind = kind;
    step.Control = name;
    return step;
  }
  static LayoutStep Step(StepKind kind, const std::string& name, const Bounds& place) {
    LayoutStep step = Step(kind, name);
    step.Place = place;
    return step;
  }
  static LayoutStep Step(StepKind kind, const std::string& name, bool flag) {
    LayoutStep step = Step(kind, name);
    step.Flag = flag;
    return step;
  }
  static LayoutStep Step(StepKind kind, const std::string& name, const std::string& text) {
    LayoutStep step = Step(kind, name);
    step.Text = text;
    return step;
  }

  void Show(const std::string& name) { Emit(Step(StepKind::Show, name)); }
  void Hide(const std::string& name) { Emit(Step(StepKind::Hide, name)); }
  void SetVisible(const std::string& name, bool visible) { Emit(Step(StepKind::SetVisible, name, visible)); }
  void Move(const std::string& name, int x, int y) { Emit(Step(StepKind::Move, name, Bounds{x, y, 0, 0})); }
  void Resize(const std::string& name, int width, int height) {
    Emit(Step(StepKind::Resize, name, Bounds{0, 0, width, height}));
  }
  void SetGeometry(const std::string& name, const Bounds& place) { Emit(Step(StepKind::SetGeometry, name, place)); }
  void Raise(const std::string& name) { Emit(Step(StepKind::Raise, name)); }
  void Reparent(const std::string& name, const std::string& parent) {
    Emit(Step(StepKind::Reparent, name, parent));
  }
  void SetTitle(const std::string& name, const std::string& text) { Emit(Step(StepKind::SetTitle, name, text)); }
  void SetCaption(const std::string& name, const std::string& text) {
    Emit(Step(StepKind::SetCaption, name, text));
  }
  void SetText(const std::string& name, const std::string& text) { Emit(Step(StepKind::SetText, name, text)); }
  void SetItems(const std::string& name, std::vector<std::string> items) {
    LayoutStep step = Step(StepKind::SetItems, name);
    step.Items = std::move(items);
    Emit(step);
  }
  void SetCurrentIndex(const std::string& name, int index) {
    LayoutStep step = Step(StepKind::SetCurrentIndex, name);
    step.Index = index;
    Emit(step);
  }
  void SetWindowCaption(const std::string& text) { Emit(Step(StepKind::SetWindowCaption, {}, text)); }
  void SetFormOuterSize(int width, int height) {
    Emit(Step(StepKind::SetFormOuterSize, {}, Bounds{0, 0, width, height}));
  }
  void SetMenuItemVisible(const std::string& name, bool visible) {
    Emit(Step(StepKind::SetMenuItemVisible, name, visible));
  }
  void Apply(const std::string& name, FieldChange change) {
    if (change == FieldChange::Show) Show(name);
    if (change == FieldChange::Hide) Hide(name);
  }

  Bounds PlaceOf(const std::string& name) const { return window_.PlaceOf(name); }

  // --- Rules shared by the profiles ---------------------------------------------------

  // Masks and status list of the unit's family.
  void StatusProfile() {
    ApplyFamilyMasks(plan_.Masks, in_.Traits.Family);
    SetItems("SystemStatusList", SystemStatusItems(in_.Traits));
  }

  // The second column of the single-column layouts: status above information.
  void PlaceStatusColumn() {
    Move("SystemStatusGrp", 315, 0);
    Move("SystemInfoGrp", 315, 340);
  }

  // The energy-mode box back into the energy box at its designed place when it stands
  // elsewhere, shown or hidden as it was. Nothing changes when it is there.
  void TakeBackEnergyMode() {
    const ControlState& mode = window_.Control(kEnergyModeBox);
    if (mode.Parent == kEnergyBox) return;
    const bool shown = mode.Hidden != true;
    Reparent(kEnergyModeBox, kEnergyBox);
    SetGeometry(kEnergyModeBox, kEnergyModeHome);
    SetVisible(kEnergyModeBox, shown);
  }

  // True when the rectangle lies in the client area and clear of every other control
  // shown on it.
  bool FreeInClientArea(const Bounds& place, const std::string& self) const {
    if (!window_.ClientArea().Contains(place)) return false;
    for (const std::string& name : window_.ShownOnClientArea()) {
      if (name == self) continue;
      if (PlaceOf(name).Intersects(place)) return false;
    }
    return true;
  }

  // ED family: a unit with energy mode and polarization that is no blend model. In the
  // energy box the energy-mode box would stand at top 15 over the polarization field,
  // and neither that box nor the Laser group has room for it, so it goes to the client
  // area: below the System Information group, as wide as it, or, where the client area
  // ends too soon (the RV-30 with turret, its information box lower down), right of it
  // at its own size. Any other unit keeps it in the energy box. Run again whenever the
  // System Information group moves.
  void PlaceEnergyMode() {
    const CapabilityFlags& flags = plan_.Capabilities;
    if (!flags.EnergyModeAvailable || !flags.PolarizationAvailable || flags.BlendModel) {
      TakeBackEnergyMode();
      return;
    }
    const Bounds info = PlaceOf("SystemInfoGrp");
    const int height = kEnergyModeHome.Height;
    const Bounds below{info.X, info.Bottom() + 1 + kEnergyModeGap, info.Width, height};
    const Bounds beside{info.Right() + 1 + kEnergyModeGap, info.Y, kEnergyModeHome.Width, height};
    for (const Bounds& place : {below, beside}) {
      if (!FreeInClientArea(place, kEnergyModeBox)) continue;
      if (window_.Control(kEnergyModeBox).Parent != kClientArea) Reparent(kEnergyModeBox, kClientArea);
      SetGeometry(kEnergyModeBox, place);
      SetVisible(kEnergyModeBox, true);
      return;
    }
    // No free place: it stays at top 15 in the energy box.
    TakeBackEnergyMode();
    Move(kEnergyModeBox, PlaceOf(kEnergyModeBox).X, 15);
    SetVisible(kEnergyModeBox, true);
  }

  // --- Every unit ---------------------------------------------------------------------

  void IdentityDisplay() {
    SetWindowCaption(WindowCaption(in_.Identity, in_.FileVersion, in_.PortNumber));
    const SystemInfoTexts texts = SystemInfoLabelTexts(in_.Identity);
    SetText("SerialNumberlbl", texts.SerialNumber);
    SetText("FWVersionlbl", texts.FirmwareVersion);
    SetText("Wavelengthslbl", texts.Wavelengths);
    SetText("SlitSizelbl", texts.SlitSize);
  }

  // RV-20 and RV-30: the objectives offered for the "TNO" integer.
  void ObjectiveCount(int tnoReply) {
    const int count = ObjectiveCountFromReply(tnoReply);
    plan_.Capabilities.ObjectiveCount = count;
    for (int n = 1; n <= 6; ++n) Hide(SetObjPos(n));
    std::vector<std::string> items;
    for (int n = 1; n <= count; ++n) items.push_back("Objective " + std::to_string(n));
    SetItems("ObjSelect", items);
    for (int n = 1; n <= count; ++n) Show(SetObjPos(n));
  }
  static std::string SetObjPos(int n) { return "SetObjPos" + std::to_string(n); }

  // The angle field visible unless the "SA" reply lacks the command.
  void AngleCapability(const std::string& saReply) {
    plan_.Capabilities.AngleAvailable = !LacksCommand(saReply);
    SetVisible("AngleEdit", plan_.Capabilities.AngleAvailable);
  }

  // KTZ models: laser unlocked, and "Unlock System" hidden, for a "PW" reply that lacks
  // the command or reads 1; locked, with the item visible, for any other number. (A
  // reply that is no number ended the probes before it came here.)
  void UnlockCapability(const std::string& pwReply) {
    const std::optional<bool> unlocked = UnlockedFromPwReply(pwReply);
    if (!unlocked) return;
    plan_.Capabilities.LaserUnlocked = *unlocked;
    SetMenuItemVisible("UnlockSystemMenu", !*unlocked);
  }

  // --- RV-20 --------------------------------------------------------------------------

  // Z-axis, auto-focus and turret groups shown, the ED family's energy box hidden (the
  // energy-mode box back inside it); form 906 x 658.
  void Rv20Layout() {
    plan_.Capabilities.TurretFitted = true;
    StatusProfile();
    TakeBackEnergyMode();  // lent to the form by an ED-family pass
    Show("ZAxisgrp");
    Show("AutoFocusgrp");
    Show("Turretgrp");
    Hide(kEnergyBox);
    SetFormOuterSize(906, 658);
    SetGeometry("SystemInfoGrp", {719, 341, 168, 113});
    SetVisible("FPGAVersionlbl", false);
  }

  // --- RV-10 --------------------------------------------------------------------------

  // A single column with the status and information boxes beside it; form 525 x 658.
  void Rv10Layout() {
    plan_.Capabilities.TurretFitted = false;
    StatusProfile();
    TakeBackEnergyMode();  // lent to the form by an ED-family pass
    SetFormOuterSize(525, 658);
    Move("SystemStatusGrp", 315, 0);
    SetGeometry("SystemInfoGrp", {315, 340, 168, 113});
    Hide("Turretgrp");
    Hide("ZAxisgrp");
    Hide("AutoFocusgrp");
    Hide("CoaxIllumAdj");
    Hide(kEnergyBox);
    Move("BacklightIllumAdj", 150, 21);
    SetVisible("FPGAVersionlbl", false);
  }

  // The ED family's energy box becomes a "Polarization" box under the System
  // Information group, showing only the polarization field.
  void Rv10Polarization(const std::string& paReply) {
    if (LacksCommand(paReply)) {
      plan_.Capabilities.PolarizationAvailable = false;
      return;  // the energy box stays hidden
    }
    plan_.Capabilities.PolarizationAvailable = true;
    Show(kEnergyBox);
    SetTitle(kEnergyBox, "Polarization");
    Hide("WavelengthSel");
    Hide("EnergyLvlSel");
    Hide("GeneralEnergyAdj");
    // The energy-mode box would lie below the box's lower edge.
    SetVisible(kEnergyModeBox, false);
    const Bounds info{315, 340, 168, 113};
    SetGeometry("SystemInfoGrp", info);
    SetGeometry(kEnergyBox, {info.X, info.Y + info.Height, info.Width, 70});
    // Centred with the field's width as it is now: 65 as designed, 60 after a first pass.
    const Bounds field = PlaceOf("PolarizationAdj");
    Move("PolarizationAdj", CentredLeft(PlaceOf(kEnergyBox).Width, field.Width), field.Y);
    SetCaption("PolarizationAdj", "Angle (Degrees)");
    Resize("PolarizationAdj", 60, field.Height);
  }

  void Rv10LevelFields() {
    const LevelFieldPlan fields = tarvix::Rv10LevelFields(in_.Identity.Wavelengths);
    Apply("IRLevelAdj", fields.Ir);
    Apply("GreenLevelAdj", fields.Green);
    Apply("UVLevelAdj", fields.Uv);
    if (fields.DeepUvLabel) SetCaption("UVLevelAdj", kDeepUvLevelLabel);
  }

  // --- ED family ----------------------------------------------------------------------

  // Before the energy probes: masks; Z-axis, auto-focus and the Laser group's energy box
  // hidden; the ED energy box in front of the Laser group; System Information lines;
  // status list; wavelength selector items.
  void EdFamilyLayout() {
    const ModelTraits& traits = in_.Traits;
    ApplyFamilyMasks(plan_.Masks, ModelFamily::EdFamily);
    Hide("ZAxisgrp");
    Hide("AutoFocusgrp");
    Hide("EnergyAdjBlendgrp");
    plan_.Capabilities.BlendModel = traits.Blend;

    // In front of the Laser group, where its energy box was.
    Show(kEnergyBox);
    SetGeometry(kEnergyBox, {135, 66, PlaceOf(kEnergyBox).Width, 120});
    Raise(kEnergyBox);

    Resize("SystemInfoGrp", 168, 113);
    SetVisible("FPGAVersionlbl", !traits.Ktz);
    SetVisible("Wavelengthslbl", true);
    SetVisible("SlitSizelbl", true);
    SetText("FPGAVersionlbl", FpgaVersionText(in_.Identity));

    SetItems("SystemStatusList", SystemStatusItems(traits));

    const WavelengthSelectorPlan selector = EdWavelengthSelector(in_.Identity.Wavelengths, traits.Blend);
    SetItems("WavelengthSel", selector.Items);
    SetVisible("WavelengthSel", selector.Visible);
  }

  // Energy mode from the "EM" reply and the trial "EM 1" (not looked at when "EM"
  // already lacks the command); the unit's mode selected when it is available. The
  // energy-mode box goes back into the energy box, at top 15 when the mode is available;
  // the second column may place it elsewhere.
  void EnergyModeCapability(const EnergyModeReplies& energy) {
    TakeBackEnergyMode();
    if (LacksCommand(energy.Reply) || LacksCommand(energy.Trial)) {
      plan_.Capabilities.EnergyModeAvailable = false;
      SetVisible(kEnergyModeBox, false);
      return;
    }
    plan_.Capabilities.EnergyModeAvailable = true;
    Move(kEnergyModeBox, PlaceOf(kEnergyModeBox).X, 15);
    SetVisible(kEnergyModeBox, true);
    SetCurrentIndex("EnergyModeSel", energy.Mode);
  }

  // Blend models have no level step selector.
  void EdLevelSelector() {
    if (plan_.Capabilities.BlendModel) SetVisible("EnergyLvlSel", false);
  }

  // Polarization from the "PA" reply and the reply to the restoring "PA " + value (not
  // looked at when "PA" lacks the command).
  void EdPolarization(const PolarizationReplies& polarization) {
    CapabilityFlags& flags = plan_.Capabilities;
    flags.PolarizationAvailable = true;
    if (LacksCommand(polarization.Reply)) {
      flags.PolarizationAvailable = false;
    } else {
      if (LacksCommand(polarization.Restore)) flags.PolarizationAvailable = false;
      // Blend models have no wavelength selector: the energy-mode box takes its place.
      if (flags.EnergyModeAvailable && flags.BlendModel)
        Move(kEnergyModeBox, PlaceOf(kEnergyModeBox).X, PlaceOf("WavelengthSel").Y);
    }
    if (flags.PolarizationAvailable) {
      Show("PolarizationAdj");
    } else {
      Hide("PolarizationAdj");
    }
  }

  // After the energy settings: status and information boxes in the second column;
  // RV-40, RV-40B and KTZ models at 525 x 658 without turret and coax field, with the
  // blend field for blend models; the RV-30 keeps its coax field (its turret follows
  // from "TSS"). Then the energy-mode box is placed (see PlaceEnergyMode).
  void EdSecondColumn() {
    PlaceStatusColumn();
    if (!in_.Traits.CompactEdForm) {
      Show("CoaxIllumAdj");
      PlaceEnergyMode();
      return;
    }
    plan_.Capabilities.TurretFitted = false;
    SetFormOuterSize(525, 658);
    Hide("Turretgrp");
    Hide("CoaxIllumAdj");
    Move("BacklightIllumAdj", 150, 21);
    if (plan_.Capabilities.BlendModel) {
      Move("BlendPercentKTZadj", PlaceOf("BlendPercentKTZadj").X, PlaceOf("WavelengthSel").Y + 22);
      SetVisible("BlendPercentKTZadj", true);
    } else {
      SetVisible("BlendPercentKTZadj", false);
    }
    PlaceEnergyMode();
  }

  // RV-30 turret from the "TSS" reply: no turret at 525 x 658, or the compacted turret
  // box above the status and information boxes at 610 wide (the height stays). The
  // energy-mode box placed on the form follows the information box.
  void TurretCapability(const std::string& tssReply) {
    if (LacksCommand(tssReply)) {
      plan_.Capabilities.TurretFitted = false;
      SetFormOuterSize(525, 658);
      Hide("Turretgrp");
      PlaceEnergyMode();
      return;
    }
    plan_.Capabilities.TurretFitted = true;
    // The compacted box: home, stop and the calibration switch left of the objective
    // selector, the calibration box hidden beyond its right edge.
    Show("Turretgrp");
    const Bounds turret = PlaceOf("Turretgrp");
    const Bounds selector = PlaceOf("ObjSelect");
    const Bounds calibration = PlaceOf("TurretCalgrp");
    SetGeometry("Turretgrp", {315, 0, selector.Width + 420 - calibration.Width, turret.Height});
    Hide("StepOffsetEdit");
    Move("ObjSelect", 140, selector.Y);
    Move("TurretCalgrp", 267, calibration.Y);
    Reparent("TurretEnCal", "Turretgrp");
    Move("TurretEnCal", 5, 88);
    SetVisible("TurretEnCal", true);
    Hide("TurretCalgrp");
    Move("SystemStatusGrp", 315, turret.Height);
    const Bounds status = PlaceOf("SystemStatusGrp");
    Move("SystemInfoGrp", status.X, status.Height + turret.Height);
    SetFormOuterSize(610, window_.FormOuterHeight());
    PlaceEnergyMode();
  }

  const LayoutInputs& in_;
  WindowState window_;
  LayoutPlan plan_;
};

}  // namespace

LayoutPlan PlanLayout(const LayoutInputs& inputs) { return Planner(inputs).Run(); }

LayoutPlan PlanDemoLayout(const std::string& fileVersion, const StatusMasks& masks,
                          const CapabilityFlags& capabilities) {
  LayoutInputs inputs;
  inputs.FileVersion = fileVersion;
  inputs.Masks = masks;
  inputs.Capabilities = capabilities;
  return Planner(inputs).Demo();
}

}  // namespace tarvix
