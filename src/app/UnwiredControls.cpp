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
      {v.Save11, v.Save21, v.Save31, v.Save41, v.Save51, v.Save61,
       v.Default01, v.Recall11, v.Recall21, v.REcall31, v.REcall41, v.Recall51, v.Recall61,
       v.Refresh1}};
}

void DisableUnwiredControls(MainFormView& view) {
  const UnwiredList unwired = UnwiredControls(view);
  for (QWidget* w : unwired.widgets) w->setEnabled(false);
  for (QAction* item : unwired.items) item->setEnabled(false);
}

}  // namespace tarvix
