#include "config/ProfileLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <stdexcept>

#include "app/MainFormView.h"
#include "config/EnergyKTZGroup.h"
#include "config/SystemInfoGroup.h"
#include "control/AutoFocusGroup.h"
#include "control/LabeledEdit.h"
#include "control/LaserGroup.h"
#include "control/RadioGroup.h"
#include "control/TurretGroup.h"
#include "control/ZAxisGroup.h"
#include "status/CheckListBox.h"
#include "status/SystemStatusGroup.h"

namespace tarvix {

namespace {

void Hide(QWidget* widget) {
  widget->setVisible(false);
  widget->setEnabled(false);
}

void Show(QWidget* widget) {
  widget->setVisible(true);
  widget->setEnabled(true);
}

void Apply(QWidget* widget, FieldChange change) {
  if (change == FieldChange::Show) Show(widget);
  if (change == FieldChange::Hide) Hide(widget);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Masks and status list of the unit's group.
void ApplyStatusProfile(MainFormView& view, const std::string& model, StatusMasks& masks) {
  ApplyGroupMasks(masks, SelectStatusGroup(model));
  view.SystemStatusList->SetItems(SystemStatusItems(model));
}

// The second column of the single-column layouts: status above information.
void PlaceStatusColumn(MainFormView& view) {
  view.SystemStatusGrp->move(315, 0);
  view.SystemInfoGrp->move(315, 340);
}

// Pixels between the System Information group and the energy-mode box beside it.
constexpr int kEnergyModeGap = 5;

// True when the rectangle lies in the client area and clear of every other group shown
// on it.
bool FreeInClientArea(const MainFormView& view, const QRect& place, const QWidget* self) {
  if (!view.Central->rect().contains(place)) return false;
  for (const QWidget* child : view.Central->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child == self || child->isWindow() || !child->isVisibleTo(view.Central)) continue;
    if (child->geometry().intersects(place)) return false;
  }
  return true;
}

// ED family: a unit with energy mode and polarization that is no blend model. In the
// energy box the energy-mode box would stand at top 15 over the polarization field, and
// neither that box nor the Laser group has room for it, so it goes to the client area:
// below the System Information group, as wide as it, or, where the client area ends
// too soon (the RV-30 with turret, its information box lower down), right of it at its
// own size. Any other unit keeps it in the energy box. Run again whenever the System
// Information group moves.
void PlaceEnergyMode(MainFormView& view, const CapabilityFlags& flags) {
  QGroupBox* mode = view.EnergyModegrp;
  if (!flags.EnergyModeAvailable || !flags.PolarizationAvailable || flags.BlendModel) {
    view.EnergyAdjKTZgrp->TakeBackEnergyMode();
    return;
  }
  const QRect info = view.SystemInfoGrp->geometry();
  const int height = EnergyKTZGroup::kEnergyModeBounds.height();
  const QRect below(info.left(), info.bottom() + 1 + kEnergyModeGap, info.width(), height);
  const QRect beside(info.right() + 1 + kEnergyModeGap, info.top(), EnergyKTZGroup::kEnergyModeBounds.width(),
                     height);
  for (const QRect& place : {below, beside}) {
    if (!FreeInClientArea(view, place, mode)) continue;
    if (mode->parentWidget() != view.Central) mode->setParent(view.Central);  // hides it
    mode->setGeometry(place);
    mode->setVisible(true);
    return;
  }
  // No free place: it stays at top 15 in the energy box.
  view.EnergyAdjKTZgrp->TakeBackEnergyMode();
  mode->move(mode->x(), 15);
  mode->setVisible(true);
}

}  // namespace

void ApplyIdentityDisplay(MainFormView& view, const DeviceIdentity& identity,
                          const std::string& fileVersion, int portNumber) {
  view.Window()->setWindowTitle(Q(WindowCaption(identity, fileVersion, portNumber)));
  const SystemInfoTexts texts = SystemInfoLabelTexts(identity);
  view.SerialNumberlbl->setText(Q(texts.SerialNumber));
  view.FWVersionlbl->setText(Q(texts.FirmwareVersion));
  view.Wavelengthslbl->setText(Q(texts.Wavelengths));
  view.SlitSizelbl->setText(Q(texts.SlitSize));
}

void ApplyDemoIdentityDisplay(MainFormView& view, const std::string& fileVersion) {
  view.Window()->setWindowTitle(Q(DemoWindowCaption(fileVersion)));
  view.SerialNumberlbl->setText(QString::fromLatin1(kDemoSerialNumberText));
  view.FWVersionlbl->setText(QString::fromLatin1(kDemoFirmwareText));
}

void ApplyRv20Layout(MainFormView& view, StatusMasks& masks, CapabilityFlags& flags) {
  flags.TurretFitted = true;
  ApplyStatusProfile(view, "RV-20", masks);
  view.EnergyAdjKTZgrp->TakeBackEnergyMode();  // lent to the form by an ED-family pass
  Show(view.ZAxisgrp);
  Show(view.AutoFocusgrp);
  Show(view.Turretgrp);
  Hide(view.EnergyAdjKTZgrp);
  view.SetFormOuterSize(906, 658);
  view.SystemInfoGrp->setGeometry(719, 341, 168, 113);
  view.FPGAVersionlbl->setVisible(false);
}

void ApplyRv10Layout(MainFormView& view, StatusMasks& masks, CapabilityFlags& flags) {
  flags.TurretFitted = false;
  ApplyStatusProfile(view, "RV-10", masks);
  view.EnergyAdjKTZgrp->TakeBackEnergyMode();  // lent to the form by an ED-family pass
  view.SetFormOuterSize(525, 658);
  view.SystemStatusGrp->move(315, 0);
  view.SystemInfoGrp->setGeometry(315, 340, 168, 113);
  Hide(view.Turretgrp);
  Hide(view.ZAxisgrp);
  Hide(view.AutoFocusgrp);
  Hide(view.CoaxIllumAdj);
  Hide(view.EnergyAdjKTZgrp);
  view.BacklightIllumAdj->move(150, 21);
  view.FPGAVersionlbl->setVisible(false);
}

void ApplyRv10Polarization(MainFormView& view, const std::string& paReply, CapabilityFlags& flags) {
  if (LacksCommand(paReply)) {
    flags.PolarizationAvailable = false;
    return;  // the energy box stays hidden
  }
  flags.PolarizationAvailable = true;
  EnergyKTZGroup* box = view.EnergyAdjKTZgrp;
  Show(box);
  box->setTitle(QStringLiteral("Polarization"));
  Hide(view.WavelengthSel);
  Hide(view.EnergyLvlSel);
  Hide(view.GeneralEnergyAdj);
  // The energy-mode box would lie below the box's lower edge.
  view.EnergyModegrp->setVisible(false);
  view.SystemInfoGrp->setGeometry(315, 340, 168, 113);
  const QRect info = view.SystemInfoGrp->geometry();
  box->setGeometry(info.left(), info.top() + info.height(), info.width(), 70);
  // Centred with the field's width as it is now: 65 as designed, 60 after a first pass.
  LabeledEdit* field = view.PolarizationAdj;
  field->move(CentredLeft(box->width(), field->width()), field->y());
  field->SetCaption(QStringLiteral("Angle (Degrees)"));
  field->resize(60, field->height());
}

void ApplyRv10LevelFields(MainFormView& view, const std::string& wavelengths) {
  const LevelFieldPlan plan = Rv10LevelFields(wavelengths);
  Apply(view.IRLevelAdj, plan.Ir);
  Apply(view.GreenLevelAdj, plan.Green);
  Apply(view.UVLevelAdj, plan.Uv);
  if (plan.DeepUvLabel) view.UVLevelAdj->SetCaption(QString::fromLatin1(kDeepUvLevelLabel));
}

void ApplyEdFamilyLayout(MainFormView& view, const DeviceIdentity& identity, StatusMasks& masks,
                         CapabilityFlags& flags) {
  const bool ktz = IsKtzModel(identity.Model);
  ApplyGroupMasks(masks, StatusGroup::EdFamily);

  Hide(view.ZAxisgrp);
  Hide(view.AutoFocusgrp);
  Hide(view.EnergyAdjBlendgrp);
  flags.BlendModel = IsBlendModel(identity.Model);

  // In front of the Laser group, where its energy box was.
  EnergyKTZGroup* box = view.EnergyAdjKTZgrp;
  Show(box);
  box->setGeometry(135, 66, box->width(), 120);
  box->raise();

  view.SystemInfoGrp->resize(168, 113);
  view.FPGAVersionlbl->setVisible(true);
  view.Wavelengthslbl->setVisible(true);
  view.SlitSizelbl->setVisible(true);
  if (ktz) view.FPGAVersionlbl->setVisible(false);
  view.FPGAVersionlbl->setText(Q(FpgaVersionText(identity)));

  view.SystemStatusList->SetItems(SystemStatusItems(StatusGroup::EdFamily, ktz));

  const WavelengthSelectorPlan selector = EdWavelengthSelector(identity.Wavelengths, flags.BlendModel);
  QStringList items;
  for (const std::string& item : selector.Items) items << Q(item);
  view.WavelengthSel->SetItems(items);
  view.WavelengthSel->setVisible(selector.Visible);
}

void ApplyEnergyModeCapability(MainFormView& view, const std::string& emReply,
                               const std::string& trialReply, int energyMode,
                               CapabilityFlags& flags) {
  // In the energy box to begin with; ApplyEdFamilyLayoutFinish may place it elsewhere.
  view.EnergyAdjKTZgrp->TakeBackEnergyMode();
  if (LacksCommand(emReply) || LacksCommand(trialReply)) {
    flags.EnergyModeAvailable = false;
    view.EnergyModegrp->setVisible(false);
    return;
  }
  flags.EnergyModeAvailable = true;
  view.EnergyModegrp->move(view.EnergyModegrp->x(), 15);
  view.EnergyModegrp->setVisible(true);
  view.EnergyModeSel->setCurrentIndex(energyMode);
}

void ApplyEdLevelSelector(MainFormView& view, const CapabilityFlags& flags) {
  if (flags.BlendModel) view.EnergyLvlSel->setVisible(false);
}

void ApplyEdPolarization(MainFormView& view, const std::string& paReply,
                         const std::string& paCommandReply, CapabilityFlags& flags) {
  flags.PolarizationAvailable = true;
  if (LacksCommand(paReply)) {
    flags.PolarizationAvailable = false;
  } else {
    if (LacksCommand(paCommandReply)) flags.PolarizationAvailable = false;
    // Blend models have no wavelength selector: the energy-mode box takes its place.
    if (flags.EnergyModeAvailable && flags.BlendModel)
      view.EnergyModegrp->move(view.EnergyModegrp->x(), view.WavelengthSel->y());
  }
  if (flags.PolarizationAvailable) {
    Show(view.PolarizationAdj);
  } else {
    Hide(view.PolarizationAdj);
  }
}

void ApplyEdFamilyLayoutFinish(MainFormView& view, const DeviceIdentity& identity,
                               CapabilityFlags& flags) {
  PlaceStatusColumn(view);
  if (IsRv30(identity.Model)) {
    Show(view.CoaxIllumAdj);  // the turret follows from "TSS"
    PlaceEnergyMode(view, flags);
    return;
  }
  flags.TurretFitted = false;
  view.SetFormOuterSize(525, 658);
  PlaceStatusColumn(view);
  Hide(view.Turretgrp);
  Hide(view.CoaxIllumAdj);
  view.BacklightIllumAdj->move(150, 21);
  if (flags.BlendModel) {
    view.BlendPercentKTZadj->move(view.BlendPercentKTZadj->x(), view.WavelengthSel->y() + 22);
    view.BlendPercentKTZadj->setVisible(true);
  } else {
    view.BlendPercentKTZadj->setVisible(false);
  }
  PlaceEnergyMode(view, flags);
}

void ApplyTurretCapability(MainFormView& view, const std::string& tssReply, CapabilityFlags& flags) {
  if (LacksCommand(tssReply)) {
    flags.TurretFitted = false;
    view.SetFormOuterSize(525, 658);
    Hide(view.Turretgrp);
    PlaceEnergyMode(view, flags);
    return;
  }
  flags.TurretFitted = true;
  // The compacted box: home, stop and the calibration switch left of the objective
  // selector, the calibration box hidden beyond its right edge.
  TurretGroup* turret = view.Turretgrp;
  Show(turret);
  turret->setGeometry(315, 0, view.ObjSelect->width() + 420 - view.TurretCalgrp->width(),
                      turret->height());
  Hide(view.StepOffsetEdit);
  view.ObjSelect->move(140, view.ObjSelect->y());
  view.TurretCalgrp->move(267, view.TurretCalgrp->y());
  view.TurretEnCal->setParent(turret);
  view.TurretEnCal->move(5, 88);
  view.TurretEnCal->setVisible(true);
  Hide(view.TurretCalgrp);
  view.SystemStatusGrp->move(315, turret->height());
  view.SystemInfoGrp->move(view.SystemStatusGrp->x(),
                           view.SystemStatusGrp->height() + turret->height());
  view.SetFormOuterSize(610, view.FormOuterSize().height());
  PlaceEnergyMode(view, flags);
}

void ApplyObjectiveCount(MainFormView& view, int tnoReply, CapabilityFlags& flags) {
  flags.ObjectiveCount = ObjectiveCountFromReply(tnoReply);
  for (QPushButton* button : view.SetObjPos) Hide(button);
  view.ObjSelect->ClearItems();
  for (int n = 1; n <= flags.ObjectiveCount; ++n) {
    view.ObjSelect->AddItem(QStringLiteral("Objective %1").arg(n));
    Show(view.SetObjPos[n - 1]);
  }
}

void ApplyAngleCapability(MainFormView& view, const std::string& saReply, CapabilityFlags& flags) {
  flags.AngleAvailable = !LacksCommand(saReply);
  view.AngleEdit->setVisible(flags.AngleAvailable);
}

void ApplyServiceMenu(MainFormView& view, int secReply) {
  view.ServiceWindowMenu->setVisible(secReply == 1);
}

void ApplyUnlockCapability(MainFormView& view, const std::string& pwReply, CapabilityFlags& flags) {
  const std::optional<bool> unlocked = UnlockedFromPwReply(pwReply);
  if (!unlocked) throw std::invalid_argument("'" + pwReply + "' is not a valid floating point value");
  flags.LaserUnlocked = *unlocked;
  view.UnlockSystemMenu->setVisible(!*unlocked);
}

}  // namespace tarvix
