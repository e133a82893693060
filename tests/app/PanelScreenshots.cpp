// Builds the main window, lays it out for an RV-20, an RV-10 and an RV-40 with
// plausible identities and replies (the configuration pass's own plan and applier), and saves a picture of each: panel-rv20.png, panel-rv10.png
// and panel-rv40.png in the folder given as the first argument (default: current).
// With --more after the folder it also saves the designed form (panel-designed.png)
// and a KTZ blend model with energy mode and polarization (panel-ktz-blend.png).
// Run it on a real display, e.g. under xvfb-run.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QTest>
#include <cstdio>
#include <functional>

#include "app/MainFormView.h"
#include "subsystems/LayoutApply.h"
#include "subsystems/PanelContext.h"
#include "widgets/RadioGroup.h"
#include "widgets/CheckListBox.h"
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

// The replies of a unit that answers every probe; energy mode, polarization, turret and
// lock as the caller sets them.
ProbeReplies Replies(const ModelTraits& traits, int serviceAccess) {
  ProbeReplies r;
  r.IdentityRead = true;
  r.ServiceAccess = serviceAccess;
  r.UseLimitSent = true;
  if (traits.Family == ModelFamily::EdFamily) {
    r.EnergyMode = EnergyModeReplies{"?", 0, ""};
    r.Polarization = PolarizationReplies{"?", ""};
  }
  if (traits.Family == ModelFamily::Rv10) r.Polarization = PolarizationReplies{"?", ""};
  if (traits.TurretQuery) r.Objectives = 4;
  r.Angle = "0";
  return r;
}

// The configuration pass's layout for the unit, as the panel runs it.
void LayOut(QMainWindow& window, const DeviceIdentity& identity, int port,
            const std::function<void(ProbeReplies&)>& answers, int serviceAccess = 0) {
  PanelState state;
  state.Identity = identity;
  state.Traits = TraitsOf(identity.Model);
  ProbeReplies replies = Replies(state.Traits, serviceAccess);
  if (answers) answers(replies);
  LayOutForUnit(window, state, replies, "1.0.0.1", port);
}

template <typename T>
T* Control(QMainWindow& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) std::fprintf(stderr, "no control %s\n", name);
  return control;
}

void SetText(QMainWindow& window, const char* name, const char* text) {
  if (auto* field = Control<QLineEdit>(window, name)) field->setText(QString::fromLatin1(text));
}

bool Save(const QString& folder, const char* name, const std::function<void(QMainWindow&)>& layout) {
  QMainWindow window;
  MainFormView view(&window);
  layout(window);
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

  ok &= Save(folder, "panel-rv20.png", [](QMainWindow& window) {
    LayOut(window, Identity("RV-20", "IR/GRN/UV", 20417), 3, {});
    SetText(window, "ZAxisHomeSpeedEdit", "2500");
    SetText(window, "ZAxisActiveSpeedEdit", "1000");
    SetText(window, "IRLevelAdj", "0");
    SetText(window, "GreenLevelAdj", "0");
    Control<TPlusSpinEdit>(window, "RepRateAdj")->SetValue(20);
    Control<CheckListBox>(window, "SystemStatusList")->ApplyWord(64 | 65536 | 131072);
  });

  ok &= Save(folder, "panel-rv10.png", [](QMainWindow& window) {
    LayOut(window, Identity("RV-10", "GRN/DUV", 10233), 4,
           [](ProbeReplies& r) { r.Polarization = PolarizationReplies{"45", ""}; });
    SetText(window, "PolarizationAdj", "45");
    SetText(window, "GreenLevelAdj", "0");
    SetText(window, "UVLevelAdj", "0");
  });

  ok &= Save(folder, "panel-rv40.png", [](QMainWindow& window) {
    LayOut(
        window, Identity("RV-40", "IR/GRN", 40112), 1,
        [](ProbeReplies& r) { r.Polarization = PolarizationReplies{"15", "OK"}; }, 1);
    SetText(window, "GeneralEnergyAdj", "500");
    Control<RadioGroup>(window, "WavelengthSel")->SetItemIndex(0);
    Control<RadioGroup>(window, "EnergyLvlSel")->SetItemIndex(1);
    SetText(window, "PolarizationAdj", "15");
  });
  if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--more")) {
    ok &= Save(folder, "panel-designed.png", [](QMainWindow&) {});
    ok &= Save(folder, "panel-ktz-blend.png", [](QMainWindow& window) {
      LayOut(window, Identity("KTZ-BL532", "IR/GRN", 7781), 2, [](ProbeReplies& r) {
        r.EnergyMode = EnergyModeReplies{"1", 1, "OK"};
        r.Polarization = PolarizationReplies{"10", "OK"};
        r.Unlock = "1";
      });
    });
  }
  return ok ? 0 : 1;
}
