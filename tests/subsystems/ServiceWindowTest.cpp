// The service window and service access against a simulated station: the access code
// prompt and what reaches the wire, the window's nine queries while it shows, and how
// their replies tick the lists and caption the temperatures.

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTextEdit>
#include <fstream>
#include <iterator>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "tarvix_version.h"
#include "widgets/CheckListBox.h"
#include "subsystems/ServiceController.h"
#include "widgets/TServiceForm.h"

namespace tarvix::test {
namespace {

// Drives the real panel form against a simulated unit and checks three things together: the
// commands in the unit's transcript, the dialogs shown, and the state of the service window. A
// test starts the panel through the fixture, which empties the transcript, then triggers menu
// actions and compares what follows. Polls come either from explicit UpdateStatus calls, where
// exact transcripts matter, or from the running status timer, where the test waits with RunUntil.
// Replies are forced with overrides on the unit, set before the poll that is to read them.
const char* const kCode = "3914068";

// Listed in the order the poll sends them, because transcripts are compared line for line. The
// last entry, ";LA:TB?", also serves a later test as the sign that a whole round has gone out.
const std::vector<std::string> kServiceQueries = {
    ";LC:XSX?", ";LC:XSY?", ";LC:XST?", ";LC:XSF?", ";AT:SS?",
    ";LA:H0:TP?", ";LA:H0:SP?", ";LA:TA?", ";LA:TB?"};

// A unit that accepts the code, with readings that hold still.
sim::SimConfig Unit(const std::string& model) {
  sim::SimConfig config = sim::SimConfig::forModel(model);
  config.serviceCode = kCode;
  config.readings.live = false;
  return config;
}

// The units, dialogs, key state and form used here come from PanelFixture. The tests differ mainly
// in which start helper they use, since a running status timer changes both the traffic and what a
// correct code leaves behind.
class Service : public PanelFixture {
 protected:
  // The panel with the access code configured (or none), started against the unit; the
  // status timer runs unless the test stops it.
  sim::PtyServer& StartWith(sim::SimConfig unitConfig,
                            std::optional<std::string> code = std::string(kCode)) {
    auto& unit = units.AddUnit(1, std::move(unitConfig));
    PanelConfig config;
    config.Link = LinkMode::Inline;
    config.Ports = units.Ports();
    config.ServiceAccessCode = std::move(code);
    // The lambda captures the fixture, not a copy of the keys, so the panel sees whatever keys
    // holds at the moment it asks.
    form = std::make_unique<TMainForm>(dialogs, relauncher, config, [this] { return keys; });
    // EXPECT rather than ASSERT, because a fatal assertion can only return from a void function
    // and this one returns a reference.
    EXPECT_TRUE(Start());
    // Drops the startup traffic, so a transcript read later begins with the first command the test
    // itself causes.
    unit.clearTranscript();
    return unit;
  }
  // Stops the timer once startup is done. After that a poll runs when the test calls UpdateStatus,
  // which is what allows whole transcripts to be compared for equality.
  sim::PtyServer& StartPolledByHand(sim::SimConfig unitConfig,
                                    std::optional<std::string> code = std::string(kCode)) {
    auto& unit = StartWith(std::move(unitConfig), std::move(code));
    form->StatusTimer.stop();
    return unit;
  }
  TServiceForm& Window() { return form->ServiceForm(); }
  QAction* WindowItem() { return form->View().ServiceWindowMenu; }
  // Returns the ticked row numbers in ascending order. Row number equals bit number in the status
  // word, so the result can be read as the list of set bits.
  static std::vector<int> Ticked(const CheckListBox* list) {
    std::vector<int> ticked;
    for (int i = 0; i < list->count(); ++i) {
      if (list->IsChecked(i)) ticked.push_back(i);
    }
    return ticked;
  }
  // Takes lines by value and appends to that copy, so the caller's list stays as it was and calls
  // can be nested.
  static std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  }
  // Matches whole lines, so counting ";LC:SS?" does not pick up ";AT:SS?".
  static long Count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
  }
};

TEST_F(Service, TheWindowAsDesigned) {
  // No poll is run in this test, so the captions checked further down are the ones the window has
  // before any service reply.
  StartPolledByHand(Unit("RV-40"));
  TServiceForm& w = Window();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.isWindow());
  EXPECT_EQ(w.windowModality(), Qt::NonModal);
  EXPECT_EQ(w.windowTitle(), "Service Window");
  EXPECT_EQ(w.size(), QSize(657, 344));
  EXPECT_FALSE(WindowItem()->isVisible());  // the unit answered 0 to "SEC"

  // The position of each name is its bit number. The three spares hold bits 5 to 7, which puts
  // "Motor Installed" on bit 8 and "Backlash Move" on bit 11; removing one would shift every later
  // name to the wrong bit.
  const QStringList axis = {"Stepping", "Limit A", "Limit B", "Direction", "In Range", "Spare",
                            "Spare", "Spare", "Motor Installed", "Homing", "Calibrated", "Backlash Move"};
  // Kept in the same order as captions below, since the loop pairs the two by index.
  const std::vector<std::pair<QGroupBox*, CheckListBox*>> groups = {
      {w.XApertureGroup, w.XApertureStatusList}, {w.YApertureGroup, w.YApertureStatusList},
      {w.ThetaStatusGroup, w.ThetaStatusList}, {w.FilterWheelGroup, w.FilterWheelStatusList},
      {w.AttenuatorGroup, w.AttenuatorStatusList}};
  const QStringList captions = {"X Aperture", "Y Aperture", "Theta", "Filter Wheel", "Attenuator"};
  for (std::size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i].first->title(), captions[static_cast<int>(i)]);
    EXPECT_EQ(groups[i].second->parentWidget(), groups[i].first);
    EXPECT_TRUE(groups[i].second->isEnabled());
    // Every item shows in full: the list is tall enough for all of them.
    const int items = groups[i].second->count();
    EXPECT_GE(groups[i].second->height() - 2 * groups[i].second->frameWidth(), items * groups[i].second->RowHeight())
        << captions[static_cast<int>(i)].toStdString();
    EXPECT_TRUE(QRect(QPoint(0, 0), w.size()).contains(groups[i].first->geometry()));
  }
  EXPECT_EQ(w.XApertureStatusList->Items(), axis);
  EXPECT_EQ(w.FilterWheelStatusList->Items(), axis);
  EXPECT_EQ(w.AttenuatorStatusList->Items(),
            (QStringList{"Bus Active", "Motor Active", "Motor Homing", "Motor Installed", "Motor Fault",
                         "Limit A", "Shutter Closed", "Limit B"}));
  EXPECT_EQ(w.LaserGroup->title(), "Laser Status");
  // Before the first reply this caption says "Heater Target"; once a value arrives it reads
  // "Heater Setpoint", as the reply test expects.
  EXPECT_EQ(w.HeaterTargetlbl->text(), "Heater Target:  ? C");
  EXPECT_EQ(w.HeaterTemplbl->text(), "Heater Temp:   ? C");
  EXPECT_EQ(w.LaserTATemplbl->text(), "Diode Temp:   ? C");
  EXPECT_EQ(w.LaserTBTemplbl->text(), "Resonator Temp:   ? C");
  for (QLabel* label : {w.HeaterTargetlbl, w.HeaterTemplbl, w.LaserTATemplbl, w.LaserTBTemplbl}) {
    EXPECT_EQ(label->parentWidget(), w.LaserGroup);
  }
}

// Chosen again while it is open, the window is only brought to the front: it stays where
// the technician put it.
TEST_F(Service, ChosenAgainTheOpenWindowStaysWhereItWasPut) {
  StartPolledByHand(sim::SimConfig::forModel("RV-20"));
  form->show();
  WindowItem()->setVisible(true);
  WindowItem()->trigger();
  ASSERT_TRUE(Window().isVisible());
  // An offset from wherever the window was first placed, so a second automatic placement would
  // give a different position and be noticed.
  const QPoint put = Window().pos() + QPoint(37, 23);
  Window().move(put);
  QCoreApplication::processEvents();
  // Confirms that the move really took effect; otherwise the comparison after the second trigger
  // would prove nothing.
  ASSERT_EQ(Window().pos(), put);
  WindowItem()->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Window().pos(), put) << "not placed beside the main window again";
  EXPECT_TRUE(Window().isVisible());
}

TEST_F(Service, NineQueriesCloseEachPollOnlyWhileTheWindowShows) {
  auto& unit = StartPolledByHand(Unit("RV-20"));
  // The ordinary poll of this model. The list depends on the model: the RV-40B test further down
  // sees just ";LC:SS?" per poll.
  const std::vector<std::string> poll = {";LC:ZSS?", ";LC:ASS?", ";LC:ZSC?", ";LC:AFL?", ";LC:TCT?", ";LC:SS?"};
  form->UpdateStatus();
  EXPECT_EQ(unit.transcript(), poll);

  unit.clearTranscript();
  WindowItem()->trigger();
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(unit.transcript().empty());  // showing it sends nothing
  form->UpdateStatus();
  EXPECT_EQ(unit.transcript(), With(poll, kServiceQueries));
  EXPECT_FALSE(form->Flags.PollInProgress);

  // Chosen again while open: still one window, brought to the front.
  WindowItem()->trigger();
  EXPECT_TRUE(Window().isVisible());

  unit.clearTranscript();
  // Closed through the window itself, not the menu, and that alone must end the service queries.
  Window().close();
  form->UpdateStatus();
  EXPECT_EQ(unit.transcript(), poll);
}

TEST_F(Service, RepliesTickTheListsAndCaptionTheTemperatures) {
  auto& unit = StartPolledByHand(Unit("RV-40"));
  WindowItem()->trigger();
  // Axis words are read as decimal: 2305 = 2048 + 256 + 1, so bits 11, 8 and 0 are set and those
  // rows are ticked.
  unit.setReplyOverride("XSX?", "2305");
  unit.setReplyOverride("XSY?", "0");
  unit.setReplyOverride("XST?", "zz");  // not a number: 0
  unit.setReplyOverride("XSF?", "-1");  // every bit
  // The attenuator word is read as hexadecimal, unlike the axis words.
  unit.setReplyOverride(";AT:SS", "C1");
  unit.setReplyOverride(";LA:H0:TP", "45.3");
  unit.setReplyOverride(";LA:H0:SP", "45.0");
  unit.setReplyOverride(";LA:TA", "-3.25");
  unit.setReplyOverride(";LA:TB", "hot");  // not a number: 0
  form->UpdateStatus();
  TServiceForm& w = Window();
  EXPECT_EQ(Ticked(w.XApertureStatusList), (std::vector<int>{0, 8, 11}));
  EXPECT_EQ(w.XApertureStatusList->item(11)->text(), "Backlash Move");
  EXPECT_TRUE(Ticked(w.YApertureStatusList).empty());
  EXPECT_TRUE(Ticked(w.ThetaStatusList).empty());
  // With -1 every bit is set, so all twelve rows are ticked, the spare ones included.
  EXPECT_EQ(Ticked(w.FilterWheelStatusList).size(), 12u);
  // C1: bits 0, 6 and 7.
  EXPECT_EQ(Ticked(w.AttenuatorStatusList), (std::vector<int>{0, 6, 7}));
  EXPECT_EQ(w.HeaterTemplbl->text(), "Heater Temp: 45.3 C");
  // The reply "45.0" is shown as "45": the caption is written from the parsed number, not from the
  // reply's text.
  EXPECT_EQ(w.HeaterTargetlbl->text(), "Heater Setpoint: 45 C");
  EXPECT_EQ(w.LaserTATemplbl->text(), "Diode Temp: -3.25 C");
  EXPECT_EQ(w.LaserTBTemplbl->text(), "Resonator Temp: 0 C");
  EXPECT_EQ(form->Service().Readings.Attenuator, 0xC1u);

  // An unreadable attenuator reply keeps the last word; a readable one replaces it,
  // letters in either case.
  for (const char* unreadable : {"zz", "", "0x41"}) {
    // Each of these would show if it were accepted: a word of 0 would clear the list, and 0x41
    // would tick just rows 0 and 6, losing row 7.
    unit.setReplyOverride(";AT:SS", unreadable);
    form->UpdateStatus();
    EXPECT_EQ(Ticked(w.AttenuatorStatusList), (std::vector<int>{0, 6, 7})) << unreadable;
  }
  // 1a is 16 + 8 + 2, so bits 4, 3 and 1.
  unit.setReplyOverride(";AT:SS", "1a");
  form->UpdateStatus();
  EXPECT_EQ(Ticked(w.AttenuatorStatusList), (std::vector<int>{1, 3, 4}));

  // The operator may tick an item; the next poll puts the unit's word back.
  QListWidgetItem* limitA = w.YApertureStatusList->item(1);
  EXPECT_TRUE(limitA->flags() & Qt::ItemIsUserCheckable);
  limitA->setCheckState(Qt::Checked);
  // The Y reply is still "0", the same as in the poll before, so the list has to be rewritten even
  // when the word has not changed.
  form->UpdateStatus();
  EXPECT_FALSE(w.YApertureStatusList->IsChecked(1));
}

TEST_F(Service, AWrongEmptyOrCancelledCodeAndNoConfiguredCodeSendNothing) {
  // In configured, nullopt means the panel has no code set; in entry, it means the prompt was
  // cancelled, which is distinct from confirming an empty text.
  struct Case {
    const char* what;
    std::optional<std::string> configured;
    std::optional<std::string> entry;
  };
  // With no code configured the technician is told so, naming the file to set it in.
  const std::string noCode =
      "No service access code is configured, so no code can open service access.\n\n"
      "Set ServiceAccessCode to the unit's seven-digit code in the configuration file "
      "panel.ini, then start the panel again.";
  // The padded entry shows that the text is compared as typed, without trimming. The unit's own
  // code typed with none configured shows that the panel checks against its configuration and does
  // not ask the unit.
  const std::vector<Case> cases = {
      {"wrong", kCode, "3914069"},
      {"empty", kCode, ""},
      {"cancelled", kCode, std::nullopt},
      {"padded", kCode, " 3914068"},
      {"none configured, the unit's code typed", std::nullopt, kCode},
      {"none configured, empty", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    ComFolder folder;
    auto& unit = folder.AddUnit(1, Unit("RV-40"));
    PanelConfig config;
    config.Link = LinkMode::Inline;
    config.Ports = folder.Ports();
    config.ServiceAccessCode = c.configured;
    config.Path = "panel.ini";
    ScriptedDialogService boxes;
    TMainForm panel(boxes, relauncher, config, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    panel.StatusTimer.stop();
    // Logging starts off. Switching it on after startup gives the search for "SEC" a log to look
    // in, without the "SEC" query made while starting.
    panel.ToggleLoggingState();
    // Open, as after an earlier correct code.
    panel.View().ServiceWindowMenu->setVisible(true);
    panel.View().ServiceWindowMenu->trigger();
    ASSERT_TRUE(panel.ServiceForm().isVisible());
    unit.clearTranscript();
    boxes.shown.clear();
    boxes.inputs = {c.entry};

    panel.View().Service1->trigger();
    EXPECT_TRUE(unit.transcript().empty()) << c.what;
    EXPECT_EQ(boxes.inputBoxes, (std::vector<std::pair<std::string, std::string>>{{"Unsecure Form", "Enter Code:"}}))
        << c.what;
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.configured ? "Incorrect Code" : noCode}) << c.what;
    EXPECT_EQ(boxes.shown.at(0).kind, DialogKind::Plain);
    // A refused entry also withdraws access given earlier: the menu item is hidden and the open
    // window closes.
    EXPECT_FALSE(panel.View().ServiceWindowMenu->isVisible()) << c.what;
    EXPECT_FALSE(panel.ServiceForm().isVisible()) << c.what;
    EXPECT_FALSE(panel.Service().ShowServiceWindowPending) << c.what;
    EXPECT_FALSE(unit.withStation([](sim::SimStation& s) { return s.serviceOpen(); })) << c.what;
    std::ifstream log(panel.Log.Path());
    // The extra parentheses around the first iterator are needed; without them this line would
    // declare a function.
    const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("SEC"), std::string::npos) << c.what;
  }
}

TEST_F(Service, TheCodeReachesTheUnitButNeverTheLogTheTerminalOrTheLastCommand) {
  auto& unit = StartPolledByHand(Unit("RV-40"));
  form->ToggleLoggingState();
  dialogs.inputs = {std::string(kCode)};
  form->View().Service1->trigger();
  EXPECT_EQ(unit.transcript(), std::vector<std::string>{";LC:SEC 3914068"});
  EXPECT_TRUE(unit.withStation([](sim::SimStation& s) { return s.serviceOpen(); }));
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"System Unsecured"});

  const std::string echo = form->ResponseList()->toPlainText().toStdString();
  // The command must appear in the echo, so that the missing code on the next line cannot be
  // explained by a missing echo.
  EXPECT_NE(echo.find(";LC:SEC"), std::string::npos);
  EXPECT_EQ(echo.find(kCode), std::string::npos);
  EXPECT_EQ(form->Comm.LastCommand(), ";LC:SEC");
  std::ifstream log(form->Log.Path());
  const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // The line end directly after SEC shows that the argument was left out of the log entry, with
  // nothing put in its place.
  EXPECT_NE(all.find("): ;LC:SEC\r\n"), std::string::npos);
  EXPECT_EQ(all.find(kCode), std::string::npos);
}

TEST_F(Service, ACorrectCodeOnAnRv30ShowsNothingUntilTheNextSettingsLoad) {
  auto& unit = StartWith(Unit("RV-30"));
  ASSERT_TRUE(form->StatusTimer.isActive());
  dialogs.inputs = {std::string(kCode)};
  form->View().Service1->trigger();
  // Counted instead of comparing the whole transcript, because the timer is running and may add
  // polls of its own.
  EXPECT_EQ(Count(unit.transcript(), ";LC:SEC 3914068"), 1);
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"System Unsecured"});
  EXPECT_TRUE(form->Service().ShowServiceWindowPending);
  // Two polls later the request is still there and has done nothing.
  ASSERT_TRUE(RunUntil([&] { return Count(unit.transcript(), ";LC:SS?") >= 2; }));
  EXPECT_FALSE(WindowItem()->isVisible());
  EXPECT_FALSE(Window().isVisible());
  EXPECT_TRUE(form->Service().ShowServiceWindowPending);
  EXPECT_EQ(Count(unit.transcript(), ";LC:XSX?"), 0);

  form->StatusTimer.stop();
  form->Initialize();  // the unit now answers 1 to "SEC"
  EXPECT_TRUE(WindowItem()->isVisible());
  // Loading the settings brings back the menu item but does not open the window, even with the
  // request still waiting.
  EXPECT_FALSE(Window().isVisible());
}

TEST_F(Service, ACorrectCodeOnAnRv40BOpensTheWindowAtTheEndOfTheNextPoll) {
  auto& unit = StartWith(Unit("RV-40B"));
  dialogs.inputs = {std::string(kCode)};
  form->View().Service1->trigger();
  EXPECT_FALSE(Window().isVisible());
  EXPECT_FALSE(WindowItem()->isVisible());
  ASSERT_TRUE(RunUntil([&] { return Window().isVisible(); }));
  // Opened at the end of the poll that followed the code: that poll sent no service query.
  const std::vector<std::string> lines = unit.transcript();
  // A single ";LC:SS?" after the code shows that the window opened within the first poll, too late
  // for that poll to include the service queries.
  EXPECT_EQ(lines, (std::vector<std::string>{";LC:SEC 3914068", ";LC:SS?"}));
  EXPECT_TRUE(WindowItem()->isVisible());
  EXPECT_FALSE(form->Service().ShowServiceWindowPending);
  // The next poll reads the service values.
  ASSERT_TRUE(RunUntil([&] { return Count(unit.transcript(), ";LA:TB?") == 1; }));
  EXPECT_EQ(unit.transcript(), With(With(lines, {";LC:SS?"}), kServiceQueries));
}

// Same model and code as the test above, with the timer as the difference: the code is still
// accepted, but no request is left for some later poll to act on.
TEST_F(Service, WithTheStatusTimerStoppedACorrectCodeLeavesNoRequest) {
  StartPolledByHand(Unit("RV-40B"));
  dialogs.inputs = {std::string(kCode)};
  form->View().Service1->trigger();
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"System Unsecured"});
  EXPECT_FALSE(form->Service().ShowServiceWindowPending);
}

TEST_F(Service, ServiceCaptureAndAboutItemsAreLiveAndAboutNamesTheSoftware) {
  auto& unit = StartPolledByHand(Unit("RV-40"));
  MainFormView& v = form->View();
  for (QAction* item : {v.Service1, v.CaptureScreenShot1, v.About1}) {
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  }
  // A hidden item reads as disabled; the configuration pass shows this one when the unit
  // allows service access, and leaves every one of them live.
  unit.setReplyOverride("SEC?", "1");
  form->Initialize();
  EXPECT_TRUE(v.ServiceWindowMenu->isVisible());
  for (QAction* item : {v.Service1, v.ServiceWindowMenu, v.CaptureScreenShot1, v.About1}) {
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  }
  unit.clearTranscript();
  dialogs.shown.clear();
  v.About1->trigger();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Plain);
  // The software's name first, then the version, the unit and the files in use.
  const DeviceIdentity& id = form->Identity;
  // The version macro is a string literal, joined to its neighbours at compile time. The unit's
  // details are taken from the form's Identity, so the expected text follows whatever the
  // simulated unit reported.
  EXPECT_EQ(dialogs.shown[0].text,
            "Tarvix System Control Software\n\nVersion " TARVIX_FILE_VERSION "\nUnit: RV-40, serial number " +
                std::to_string(id.SerialNumber) + ", firmware " + id.FirmwareVersion + ", wavelengths " +
                id.Wavelengths + "\nPort: COM1 (" + units.PathOf(1).string() +
                ")\nConfiguration file: none (not found: the defaults are in use)\nCommunication log: " +
                std::filesystem::absolute(form->Log.Path()).string() + " (logging off)");
  EXPECT_EQ(dialogs.shown[0].buttons, std::vector<DialogButton>{DialogButton::Ok});
  // The box is filled from what the panel already holds, so opening it must put nothing on the
  // wire.
  EXPECT_TRUE(unit.transcript().empty());
}

}  // namespace
}  // namespace tarvix::test
