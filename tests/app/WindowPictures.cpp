// Pictures of the whole window on other desktops, for docs/screenshots.md: a simulated
// RV-20 at 150 % scale (QT_SCALE_FACTOR 1.5: fonts, places and sizes all scaled), and the
// same panel on a dark desktop palette. The panel is started as the program starts
// (discovery, identity, layout, settings load), then one status poll, and the operator
// asks the unit's identity in the command terminal. Run it on a display
// with the two files to write (scripts/pictures does):
//   xvfb-run -a <build>/tests/app/window_pictures panel-150.png panel-dark.png
// The scaled picture is taken by the program started again with the scale set, since Qt
// reads the scale only when the application starts.

#include <QApplication>
#include <QPalette>
#include <QProcess>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/MainFormView.h"
#include "support/DarkPalette.h"
#include "app/PicturePanel.h"
#include "widgets/TerminalGroup.h"

#include <QComboBox>
#include <QPushButton>

using tarvix::test::DarkPalette;
using tarvix::test::PicturePanel;

namespace {


bool Picture(const std::filesystem::path& file) {
  PicturePanel panel(tarvix::sim::SimConfig::forModel("RV-20"));
  if (!panel.Start()) return false;
  panel.Form().UpdateStatus();
  panel.Form().StatusTimer.stop();
  // The operator asks the unit for its identity in the command terminal: a command line
  // and the unit's reply.
  tarvix::TerminalGroup& terminal = *panel.Form().View().TerminalBoxgrp;
  terminal.SendEdit->setEditText(QStringLiteral(";LC:ID?"));
  terminal.SendBtn->click();
  panel.Form().ProcessTasks();
  PicturePanel::Settle();
  return PicturePanel::Save(panel.Form().grab(), file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scaled") == 0) {
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    QApplication app(argc, argv);
    return Picture(std::filesystem::absolute(argv[2])) ? 0 : 1;
  }
  const std::filesystem::path scaled = std::filesystem::absolute(argc > 1 ? argv[1] : "panel-150.png");
  const std::filesystem::path dark = std::filesystem::absolute(argc > 2 ? argv[2] : "panel-dark.png");
  QApplication app(argc, argv);
  bool ok = QProcess::execute(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--scaled"), QString::fromStdString(scaled.string())}) == 0;
  QApplication::setPalette(DarkPalette());
  ok &= Picture(dark);
  return ok ? 0 : 1;
}
