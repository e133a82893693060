/*
 * Builds the text from the facts passed in and hands it to the dialog service; no state is kept
 * between calls.
 */
#include "subsystems/AboutBox.h"
#include "decide/PortMessages.h"

#include "link/DialogService.h"
#include "link/LineFormat.h"

namespace tarvix {

std::string AboutText(const AboutFacts& f) {
  std::string text = std::string(kAboutText) + "\n\nVersion " + f.Version + "\n";
  // Tested first, so demo mode hides any identity the facts still hold.
  if (f.DemoMode) {
    text += "Unit: none, demo mode\n";
  } else if (f.Identity.Model.empty()) {
    text += "Unit: not identified\n";
  } else {
    const DeviceIdentity& id = f.Identity;
    text += "Unit: " + Printable(id.Model) + ", serial number " + std::to_string(id.SerialNumber) +
            ", firmware " + Printable(id.FirmwareVersion);
    if (!id.Wavelengths.empty()) text += ", wavelengths " + Printable(id.Wavelengths);
    text += "\n";
  }
  if (f.PortNumber > 0 && !f.DemoMode) {
    text += "Port: " + PortLabel(f.PortNumber, f.PortDevice) + "\n";
  }
  // The parentheses matter, since + binds tighter than ?:. An empty path with ConfigRead false
  // gives "none (not found: the defaults are in use)".
  text += "Configuration file: " + (f.ConfigPath.empty() ? std::string("none") : f.ConfigPath) +
          (f.ConfigRead ? "" : " (not found: the defaults are in use)") + "\n";
  // The last line, so unlike the others it adds no newline.
  text += "Communication log: " + (f.LogPath.empty() ? std::string("not named yet") : f.LogPath) +
          (f.Logging ? " (logging on)" : " (logging off)");
  return text;
}

void ShowAboutBox(DialogService& dialogs, const AboutFacts& facts) { dialogs.Show(AboutText(facts)); }

}  // namespace tarvix
