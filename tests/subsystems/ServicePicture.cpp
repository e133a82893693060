// A picture of the service window, for docs/service-window.png: the panel runs against a
// simulated RV-40B, the service access code is entered, the window opens by itself at
// the end of the next status poll, and the poll after that fills it with the unit's
// axis, attenuator and temperature readings. Run it on a display, e.g. under xvfb-run:
//   <build>/tests/subsystems/service_picture docs/service-window.png

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "app/MainFormView.h"
#include "app/TMainForm.h"
#include "subsystems/ServiceController.h"
#include "widgets/TServiceForm.h"
#include "support/ComFolder.h"
#include "support/NoRelaunch.h"
#include "support/ScriptedDialogService.h"

namespace {

// A code made up for the picture; the simulated unit accepts it.
const char* const kPictureCode = "5550123";

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const std::string out = argc > 1 ? argv[1] : "service-window.png";
  const auto target = std::filesystem::absolute(out);
  tarvix::test::ComFolder units;
  tarvix::sim::SimConfig unit = tarvix::sim::SimConfig::forModel("RV-40B");
  unit.serviceCode = kPictureCode;
  // The X aperture in the middle of a move, towards its B limit.
  unit.readings.axisStatus[0] = 0x500 | 0x01 | 0x08 | 0x10;
  unit.readings.live = false;
  units.AddUnit(1, unit);
  std::filesystem::current_path(units.Dir());
  tarvix::test::ScriptedDialogService dialogs;
  tarvix::test::NoRelaunch relauncher;
  tarvix::PanelConfig config{units.Ports(), std::string(kPictureCode)};
  config.Link = tarvix::LinkMode::Inline;
  tarvix::TMainForm form(dialogs, relauncher, config, [] { return tarvix::platform::KeysHeld{}; });
  if (!form.FormCreate({})) return 1;
  form.show();
  dialogs.inputs = {std::string(kPictureCode)};
  form.View().Service1->trigger();
  tarvix::TServiceForm& window = form.ServiceForm();
  // The window opens at the end of the next poll; the poll after it reads the values.
  QElapsedTimer waited;
  waited.start();
  while (!window.isVisible() && waited.elapsed() < 10000) QTest::qWait(20);
  form.StatusTimer.stop();
  if (!window.isVisible()) {
    std::fprintf(stderr, "the service window did not open\n");
    return 1;
  }
  form.UpdateStatus();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  QTest::qWait(100);
  const bool saved = window.grab().save(QString::fromStdString(target.string()));
  std::printf("%s %s (%s)\n", saved ? "saved" : "could not save", target.c_str(),
              window.HeaterTemplbl->text().toLatin1().constData());
  return saved ? 0 : 1;
}
