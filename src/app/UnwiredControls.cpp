#include "app/UnwiredControls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "app/MainFormView.h"
#include "control/LabeledEdit.h"
#include "control/RadioGroup.h"
#include "widgets/TPlusSpinEdit.h"

namespace tarvix {

UnwiredList UnwiredControls(MainFormView& v) {
  return {{// Laser group: pulse pattern, enable, fire and the energy levels.
           v.SystemModeSel, v.RepRateAdj, v.BurstCountAdj, v.LaserEnableBtn, v.FireStopbtn,
           v.IRLevelAdj, v.GreenLevelAdj, v.UVLevelAdj, v.BlendModeEn,
           // Cut size and illumination fields.
           v.MagnificationEdit, v.XSizeEdit, v.YSizeEdit, v.AngleEdit, v.CoaxIllumAdj,
           v.BacklightIllumAdj,
           // Z-axis.
           v.ZAHomebtn, v.ZJogUpbtn, v.ZJogDwnbtn, v.ZStepUpbtn, v.ZStepDownbtn, v.ZStopbtn,
           v.ZAxisPosReset, v.ZAxisActiveSpeedEdit, v.ZAxisHomeSpeedEdit, v.ZAxisStepAmountEdit,
           v.PostHomePosEdit,
           // Auto focus.
           v.AFTargetRangeEdit, v.AFFocusRangeEdit, v.AFDockingRangeEdit, v.AFHighSpeedEdit,
           v.AFLowSpeedEdit, v.AutoFocusModeSel, v.AFCalibratebtn,
           // Turret.
           v.THomebtn, v.Button1, v.StepOffsetEdit, v.ObjSelect, v.TurretEnCal, v.TStepNeg,
           v.TurretStepAdj, v.TStepPos, v.SetObjPos1, v.SetObjPos2, v.SetObjPos3, v.SetObjPos4,
           v.SetObjPos5, v.SetObjPos6,
           // Energy adjustment of the ED family.
           v.GeneralEnergyAdj, v.PolarizationAdj, v.WavelengthSel, v.EnergyLvlSel, v.EnergyModeSel,
           v.BlendPercentKTZadj},
          {v.CaptureScreenShot1, v.Save11, v.Save21, v.Save31, v.Save41, v.Save51, v.Save61,
           v.Default01, v.Recall11, v.Recall21, v.REcall31, v.REcall41, v.Recall51, v.Recall61,
           v.Refresh1, v.UnlockSystemMenu, v.Service1, v.ServiceWindowMenu, v.About1}};
}

void DisableUnwiredControls(MainFormView& view) {
  const UnwiredList unwired = UnwiredControls(view);
  for (QWidget* w : unwired.widgets) w->setEnabled(false);
  for (QAction* item : unwired.items) item->setEnabled(false);
}

}  // namespace tarvix
