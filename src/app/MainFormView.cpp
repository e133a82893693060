/*
 * Builds the main window's contents in one pass, in the constructor: scale and font, a central
 * widget holding the control groups, the menu tree, then the window size. BuildMenu makes its
 * menus and items through two small helpers that also give each an object name. No handler is
 * connected here; the menu actions are only created, named and given shortcuts. The two size
 * methods work in design units with the frame counted in, and convert to and from the scaled
 * client area.
 */
#include "app/MainFormView.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "widgets/TerminalGroup.h"
#include "widgets/EnergyKTZGroup.h"
#include "widgets/SystemInfoGroup.h"
#include "widgets/AutoFocusGroup.h"
#include "widgets/CutSizeGroup.h"
#include "widgets/IlluminationGroup.h"
#include "widgets/LaserGroup.h"
#include "widgets/ClientArea.h"
#include "widgets/FocusFrame.h"
#include "widgets/LayoutScale.h"
#include "widgets/PanelFont.h"
#include "widgets/TabOrder.h"
#include "widgets/TurretGroup.h"
#include "widgets/ZAxisGroup.h"
#include "widgets/SystemStatusGroup.h"

namespace tarvix {

namespace {

// The parent only owns the menu. Qt does not show a QMenu in its parent by itself, so the caller
// must still pass the result to addMenu, which also fixes its place. The name goes on both the
// menu and its action, so a lookup by object name finds either type.
QMenu* AddMenu(QWidget* parent, const char* name, const char* caption) {
  auto* menu = new QMenu(QString::fromLatin1(caption), parent);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  return menu;
}

QAction* AddItem(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

MainFormView::MainFormView(QMainWindow* window) : window_(window) {
  // The layout scale and the font first: every widget below is placed by the one and
  // inherits the other when it is created.
  SetLayoutScale(LayoutScaleForFont(QApplication::font()));
  window_->setFont(PanelFont());

  Central = new QWidget(window_);
  InstallClientArea(*window_, Central);

  Lasergrp = new LaserGroup(Central);
  CutSizegrp = new CutSizeGroup(Central);
  Illuminationgrp = new IlluminationGroup(Central);
  TerminalBoxgrp = new TerminalGroup(Central);
  ZAxisgrp = new ZAxisGroup(Central);
  AutoFocusgrp = new AutoFocusGroup(Central);
  Turretgrp = new TurretGroup(Central);
  SystemStatusGrp = new SystemStatusGroup(Central);
  SystemInfoGrp = new SystemInfoGroup(Central);
  EnergyAdjKTZgrp = new EnergyKTZGroup(Central);  // last: it lies in front of the others
  // Runs once all the groups exist under Central; a group created after this call would miss the
  // ordering.
  OrderTabsByRows(Central);
  new FocusFrame(window_);

  BuildMenu();
  SetFormOuterSize(kDesignedClientSize.width() + kFrameWidth,
                   kDesignedClientSize.height() + kFrameHeight);
}

// Every menu and item has a mnemonic (Alt+F opens File, and so on); the "&" marks it
// and is not shown, so the captions read as designed.
void MainFormView::BuildMenu() {
  MainMenu1 = window_->menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // Keeps the bar inside the window even on desktops that would otherwise move it to a global menu
  // bar.
  MainMenu1->setNativeMenuBar(false);

  File1 = AddMenu(MainMenu1, "File1", "&File");
  Exit1 = AddItem(File1, "Exit1", "E&xit");
  Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  MainMenu1->addMenu(File1);

  N2 = AddMenu(MainMenu1, "N2", "&Options");
  EnableLoggingMenu = AddItem(N2, "EnableLoggingMenu", "&Logging Enable");
  EnableLoggingMenu->setCheckable(true);
  CaptureScreenShot1 = AddItem(N2, "CaptureScreenShot1", "&Capture Screen Shot");
  MainMenu1->addMenu(N2);

  Receipe1 = AddMenu(MainMenu1, "Receipe1", "&Recipe");
  Save1 = AddMenu(Receipe1, "Save1", "&Save");
  Save11 = AddItem(Save1, "Save11", "Save #&1");
  Save21 = AddItem(Save1, "Save21", "Save #&2");
  Save31 = AddItem(Save1, "Save31", "Save #&3");
  Save41 = AddItem(Save1, "Save41", "Save #&4");
  Save51 = AddItem(Save1, "Save51", "Save #&5");
  Save61 = AddItem(Save1, "Save61", "Save #&6");
  // Zero-based: the item for recipe n sits at index n - 1, so "Save #1" is SaveItems[0].
  SaveItems = {Save11, Save21, Save31, Save41, Save51, Save61};
  Receipe1->addMenu(Save1);
  Recall1 = AddMenu(Receipe1, "Recall1", "&Recall");
  Default01 = AddItem(Recall1, "Default01", "&Default 0");
  Recall11 = AddItem(Recall1, "Recall11", "Recall #&1");
  Recall21 = AddItem(Recall1, "Recall21", "Recall #&2");
  REcall31 = AddItem(Recall1, "REcall31", "Recall #&3");
  REcall41 = AddItem(Recall1, "REcall41", "Recall#&4");
  Recall51 = AddItem(Recall1, "Recall51", "Recall #&5");
  Recall61 = AddItem(Recall1, "Recall61", "Recall #&6");
  // Same indexing as SaveItems. Default 0 is left out, so index 0 is recall 1 and the default
  // needs its own handling.
  RecallItems = {Recall11, Recall21, REcall31, REcall41, Recall51, Recall61};
  Receipe1->addMenu(Recall1);
  MainMenu1->addMenu(Receipe1);

  ools1 = AddMenu(MainMenu1, "ools1", "&Tools");
  Refresh1 = AddItem(ools1, "Refresh1", "&Refresh");
  Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
  UnlockSystemMenu = AddItem(ools1, "UnlockSystemMenu", "&Unlock System");
  Service1 = AddItem(ools1, "Service1", "&Service");
  // The mnemonic is W because Service already has S; with a shared letter, the key would only step
  // between the two items.
  ServiceWindowMenu = AddItem(ools1, "ServiceWindowMenu", "Service &Window");
  ServiceWindowMenu->setVisible(false);  // until the unit allows service access
  MainMenu1->addMenu(ools1);

  Help1 = AddMenu(MainMenu1, "Help1", "&Help");
  OperatorHelp1 = AddItem(Help1, "OperatorHelp1", "&Operator's Help");
  OperatorHelp1->setShortcut(QKeySequence(Qt::Key_F1));
  About1 = AddItem(Help1, "About1", "&About");
  MainMenu1->addMenu(Help1);
  // The shortcuts work wherever the focus is in the window, the menus closed.
  for (QAction* item : {Exit1, Refresh1, OperatorHelp1}) {
    item->setShortcutContext(Qt::WindowShortcut);
    // The window does not take ownership; the action still belongs to its menu.
    window_->addAction(item);
  }
}

void MainFormView::SetFormOuterSize(int width, int height) {
  // The frame comes off before scaling, so the constructor's call cancels out to exactly
  // Px(kDesignedClientSize).
  SetClientSize(*window_, Px(QSize(width - kFrameWidth, height - kFrameHeight)));
}

// Measured from Central, not from the window, and turned back into design units before the
// unscaled frame is added.
QSize MainFormView::FormOuterSize() const { return Designed(Central->size()) + QSize(kFrameWidth, kFrameHeight); }

}  // namespace tarvix
