/*
 * Switches off the controls and menu items that the list names. The list is built anew on each
 * call from the view's own pointers, so it owns nothing, and repeating the call does no harm.
 */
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
      {v.CaptureScreenShot1, v.Service1, v.ServiceWindowMenu, v.About1}};
}

void DisableUnwiredControls(MainFormView& view) {
  const UnwiredList unwired = UnwiredControls(view);
  for (QWidget* w : unwired.widgets) w->setEnabled(false);
  for (QAction* item : unwired.items) item->setEnabled(false);
}

}  // namespace tarvix
