// Pictures of the whole panel for the README: for each of an RV-20, an RV-10 and an
// RV-40, a simulated station of that model with its default options, the panel started
// as the program starts (discovery, identity, layout, settings load) and one status poll.
// Nothing is set by hand: every value on screen is the unit's. Run it on a display
// with the three files to write (scripts/pictures does):
//   xvfb-run -a <build>/tests/app/tarvix_panel_screenshots rv20.png rv10.png rv40.png

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PicturePanel.h"

using tarvix::test::PicturePanel;

namespace {

bool Picture(const char* model, const std::filesystem::path& file) {
  PicturePanel panel(tarvix::sim::SimConfig::forModel(model));
  if (!panel.Start()) return false;
  panel.Form().UpdateStatus();
  panel.Form().StatusTimer.stop();
  PicturePanel::Settle();
  return PicturePanel::Save(panel.Form().grab(), file);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* const models[] = {"RV-20", "RV-10", "RV-40"};
  const char* const names[] = {"panel-rv20.png", "panel-rv10.png", "panel-rv40.png"};
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    const std::filesystem::path file = std::filesystem::absolute(argc > i + 1 ? argv[i + 1] : names[i]);
    ok &= Picture(models[i], file);
  }
  return ok ? 0 : 1;
}
