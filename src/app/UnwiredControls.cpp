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
  return {
      {// Z-axis movement.
       v.ZAxisgrp->ZAHomebtn, v.ZAxisgrp->ZJogUpbtn, v.ZAxisgrp->ZJogDwnbtn, v.ZAxisgrp->ZStepUpbtn,
       v.ZAxisgrp->ZStepDownbtn, v.ZAxisgrp->ZStopbtn, v.ZAxisgrp->ZAxisPosReset,
       // Auto focus.
       v.AutoFocusgrp->AutoFocusModeSel, v.AutoFocusgrp->AFCalibratebtn,
       // Turret.
       v.Turretgrp->THomebtn, v.Turretgrp->Button1, v.Turretgrp->ObjSelect, v.Turretgrp->TurretEnCal,
       v.Turretgrp->TStepNeg, v.Turretgrp->TurretStepAdj, v.Turretgrp->TStepPos,
       v.Turretgrp->SetObjPos[0], v.Turretgrp->SetObjPos[1], v.Turretgrp->SetObjPos[2],
       v.Turretgrp->SetObjPos[3], v.Turretgrp->SetObjPos[4], v.Turretgrp->SetObjPos[5]},
      {v.CaptureScreenShot1, v.Service1, v.ServiceWindowMenu, v.About1}};
}

void DisableUnwiredControls(MainFormView& view) {
  const UnwiredList unwired = UnwiredControls(view);
  for (QWidget* w : unwired.widgets) w->setEnabled(false);
  for (QAction* item : unwired.items) item->setEnabled(false);
}

}  // namespace tarvix
