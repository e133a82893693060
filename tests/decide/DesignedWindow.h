#pragma once
// The designed main window as the layout rules read it: the client area of 1091 x 609,
// the groups on it, and the controls inside groups whose place the rules read. The
// widget test checks that a freshly built window reads exactly so.

#include "decide/LayoutPlan.h"

namespace tarvix::testing {

inline WindowSnapshot DesignedWindow() {
  WindowSnapshot window;
  window.ClientWidth = 1091;
  window.ClientHeight = 609;
  window.Controls = {
      {"Lasergrp", "ClientArea", {3, 0, 310, 195}, false},
      {"CutSizegrp", "ClientArea", {3, 196, 310, 88}, false},
      {"Illuminationgrp", "ClientArea", {3, 287, 310, 58}, false},
      {"TerminalBoxgrp", "ClientArea", {3, 348, 310, 249}, false},
      {"ZAxisgrp", "ClientArea", {315, 0, 402, 229}, false},
      {"AutoFocusgrp", "ClientArea", {315, 232, 402, 228}, false},
      {"Turretgrp", "ClientArea", {315, 460, 572, 137}, false},
      {"SystemStatusGrp", "ClientArea", {720, 0, 167, 335}, false},
      {"SystemInfoGrp", "ClientArea", {719, 341, 168, 113}, false},
      {"EnergyAdjKTZgrp", "ClientArea", {893, 72, 177, 169}, false},
      {"PolarizationAdj", "EnergyAdjKTZgrp", {99, 37, 65, 24}, false},
      {"EnergyModegrp", "EnergyAdjKTZgrp", {86, 110, 83, 51}, false},
      {"WavelengthSel", "EnergyAdjKTZgrp", {9, 61, 84, 53}, false},
      {"BlendPercentKTZadj", "EnergyAdjKTZgrp", {15, 132, 65, 24}, true},
      {"ObjSelect", "Turretgrp", {172, 10, 121, 124}, false},
      {"TurretCalgrp", "Turretgrp", {299, 10, 270, 124}, false},
  };
  return window;
}

}  // namespace tarvix::testing
