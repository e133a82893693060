// What the shell tells the operator outside the groups: the window's icon, the About box
// (version, unit, files in use), and one title style for every box.

#include <QAction>
#include <QIcon>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "app/QtDialogService.h"
#include "subsystems/AboutBox.h"
#include "tarvix_version.h"
#include "widgets/TServiceForm.h"

namespace tarvix::test {
namespace {

using Shell = PanelFixture;

// Each ASSERT guards what follows it: the form is used only after a successful start, and the size
// checks mean something only for an icon that isn't null.
TEST_F(Shell, TheWindowsCarryThePackagedIcon) {
  units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Start());
  const QIcon icon = form->windowIcon();
  ASSERT_FALSE(icon.isNull());
  // QIcon scales down but not up, so this pixmap could come from a larger image; the
  // availableSizes check is what pins a real 48 by 48 entry.
  EXPECT_FALSE(icon.pixmap(48, 48).isNull());
  // Rendered from the packaged drawing into the program, not looked up on the desktop.
  EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
  // Copies of a QIcon share one cacheKey, while an icon built a second time gets a new one, so
  // equal keys mean both windows hold the same icon.
  EXPECT_EQ(form->ServiceForm().windowIcon().cacheKey(), icon.cacheKey());
}

TEST_F(Shell, AboutTellsTheVersionTheUnitAndTheFilesInUse) {
  AboutFacts facts;
  facts.Version = "1.2.3.4";
  facts.Identity.Model = "RV-20";
  facts.Identity.SerialNumber = 4711;
  facts.Identity.FirmwareVersion = "2.05";
  facts.Identity.Wavelengths = "IR/GRN";
  facts.PortNumber = 3;
  facts.PortDevice = "/dev/ttyUSB0";
  facts.ConfigPath = "/etc/tarvix-panel.ini";
  facts.ConfigRead = true;
  facts.LogPath = "/home/op/TarvixLogFile.txt";
  facts.Logging = true;
  EXPECT_EQ(AboutText(facts),
            "Tarvix System Control Software\n\nVersion 1.2.3.4\n"
            "Unit: RV-20, serial number 4711, firmware 2.05, wavelengths IR/GRN\n"
            "Port: COM3 (/dev/ttyUSB0)\n"
            "Configuration file: /etc/tarvix-panel.ini\n"
            "Communication log: /home/op/TarvixLogFile.txt (logging on)");
  AboutFacts demo;
  demo.Version = "1.2.3.4";
  demo.DemoMode = true;
  // The port number is set on purpose: the expected text has no Port line, so demo mode must leave
  // it out even when a number is there.
  demo.PortNumber = 5;
  EXPECT_EQ(AboutText(demo),
            "Tarvix System Control Software\n\nVersion 1.2.3.4\nUnit: none, demo mode\n"
            "Configuration file: none (not found: the defaults are in use)\n"
            "Communication log: not named yet (logging off)");

  // The panel's own, in demo mode with logging on.
  ASSERT_TRUE(Start({"-demo", "-log"}));
  // Drops boxes recorded during start-up, so the count of one below belongs to the About action
  // alone.
  dialogs.shown.clear();
  form->View().About1->trigger();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const std::string& text = dialogs.shown[0].text;
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(text.rfind("Tarvix System Control Software\n\nVersion " TARVIX_FILE_VERSION "\nUnit: none, demo mode\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("(logging on)"), std::string::npos) << text;
}

TEST(BoxTitles, OneStyleForEveryBox) {
  EXPECT_EQ(QtDialogService::TitleFor(DialogKind::Plain), "Tarvix Panel");
  EXPECT_EQ(QtDialogService::TitleFor(DialogKind::Warning), "Tarvix Panel: Warning");
  EXPECT_EQ(QtDialogService::TitleFor(DialogKind::Error), "Tarvix Panel: Error");
  EXPECT_EQ(QtDialogService::InputTitle("Unsecure Form"), "Tarvix Panel: Unsecure Form");
  EXPECT_EQ(QtDialogService::InputTitle("Enter Password"), "Tarvix Panel: Enter Password");
}

}  // namespace
}  // namespace tarvix::test
