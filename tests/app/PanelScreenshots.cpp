// Builds the main window, lays it out for an RV-20, an RV-10 and an RV-40 with
// plausible identities, and saves a picture of each: panel-rv20.png, panel-rv10.png
// and panel-rv40.png in the folder given as the first argument (default: current).
// With --more after the folder it also saves the designed form (panel-designed.png)
// and a KTZ blend model with energy mode and polarization (panel-ktz-blend.png).
// Run it on a real display, e.g. under xvfb-run.

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>
#include <QTest>
#include <cstdio>
#include <functional>

#include "app/MainFormView.h"
#include "config/ProfileLayout.h"
#include "control/LabeledEdit.h"
#include "control/RadioGroup.h"
#include "status/CheckListBox.h"
#include "widgets/TPlusSpinEdit.h"

using namespace tarvix;

namespace {

DeviceIdentity Identity(const char* model, const char* wavelengths, int serial) {
  DeviceIdentity identity;
  identity.SystemType = "CV";
  identity.Model = model;
  identity.SerialNumber = serial;
  identity.FirmwareVersion = "3.12";
  identity.FpgaVersion = "2.07";
  identity.Wavelengths = wavelengths;
  identity.SlitText = "1.5 mm";
  identity.SlitSize = 1.5;
  return identity;
}

bool Save(const QString& folder, const char* name,
          const std::function<void(MainFormView&, StatusMasks&, CapabilityFlags&)>& layout) {
  QMainWindow window;
  MainFormView view(&window);
  StatusMasks masks;
  CapabilityFlags flags;
  layout(view, masks, flags);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  QTest::qWait(200);
  const QString path = QDir(folder).filePath(QString::fromLatin1(name));
  const bool saved = window.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "failed", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  bool ok = true;

  ok &= Save(folder, "panel-rv20.png", [](MainFormView& view, StatusMasks& masks, CapabilityFlags& flags) {
    const DeviceIdentity id = Identity("RV-20", "IR/GRN/UV", 20417);
    ApplyIdentityDisplay(view, id, "1.0.0.1", 3);
    ApplyServiceMenu(view, 0);
    masks.UseLimit = kUseLimitMask;
    ApplyRv20Layout(view, masks, flags);
    ApplyObjectiveCount(view, 4, flags);
    ApplyAngleCapability(view, "0", flags);
    view.ZAxisHomeSpeedEdit->setText("2500");
    view.ZAxisActiveSpeedEdit->setText("1000");
    view.IRLevelAdj->setText("0");
    view.GreenLevelAdj->setText("0");
    view.RepRateAdj->SetValue(20);
    view.SystemStatusList->ApplyWord(64 | 65536 | 131072);
  });

  ok &= Save(folder, "panel-rv10.png", [](MainFormView& view, StatusMasks& masks, CapabilityFlags& flags) {
    const DeviceIdentity id = Identity("RV-10", "GRN/DUV", 10233);
    ApplyIdentityDisplay(view, id, "1.0.0.1", 4);
    ApplyServiceMenu(view, 0);
    masks.UseLimit = kUseLimitMask;
    ApplyRv10Layout(view, masks, flags);
    ApplyRv10Polarization(view, "45", flags);
    view.PolarizationAdj->setText("45");
    ApplyRv10LevelFields(view, id.Wavelengths);
    ApplyAngleCapability(view, "0", flags);
    view.GreenLevelAdj->setText("0");
    view.UVLevelAdj->setText("0");
  });

  ok &= Save(folder, "panel-rv40.png", [](MainFormView& view, StatusMasks& masks, CapabilityFlags& flags) {
    const DeviceIdentity id = Identity("RV-40", "IR/GRN", 40112);
    ApplyIdentityDisplay(view, id, "1.0.0.1", 1);
    ApplyServiceMenu(view, 1);
    masks.UseLimit = kUseLimitMask;
    ApplyEdFamilyLayout(view, id, masks, flags);
    ApplyEnergyModeCapability(view, "?", "", 0, flags);
    view.GeneralEnergyAdj->setText("500");
    view.WavelengthSel->SetItemIndex(0);
    view.EnergyLvlSel->SetItemIndex(1);
    ApplyEdLevelSelector(view, flags);
    ApplyEdPolarization(view, "15", "OK", flags);
    view.PolarizationAdj->setText("15");
    ApplyEdFamilyLayoutFinish(view, id, flags);
    ApplyAngleCapability(view, "0", flags);
  });
  if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--more")) {
    ok &= Save(folder, "panel-designed.png", [](MainFormView&, StatusMasks&, CapabilityFlags&) {});
    ok &= Save(folder, "panel-ktz-blend.png", [](MainFormView& view, StatusMasks& masks, CapabilityFlags& flags) {
      const DeviceIdentity id = Identity("KTZ-BL532", "IR/GRN", 7781);
      ApplyIdentityDisplay(view, id, "1.0.0.1", 2);
      masks.UseLimit = kUseLimitMask;
      ApplyEdFamilyLayout(view, id, masks, flags);
      ApplyEnergyModeCapability(view, "1", "OK", 1, flags);
      ApplyEdLevelSelector(view, flags);
      ApplyEdPolarization(view, "10", "OK", flags);
      ApplyEdFamilyLayoutFinish(view, id, flags);
      ApplyAngleCapability(view, "0", flags);
      ApplyUnlockCapability(view, "1", flags);
    });
  }
  return ok ? 0 : 1;
}
