/*
 * Hands the fixed about text to the dialog service.
 */
#include "subsystems/AboutBox.h"

#include "link/DialogService.h"

namespace tarvix {

void ShowAboutBox(DialogService& dialogs) { dialogs.Show(kAboutText); }

}  // namespace tarvix
