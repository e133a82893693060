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
      {},  // every control of the groups has its behaviour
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
