/*
 * Drives the form's command queue and terminal box against a simulated unit and checks what
 * arrives there. QueuedCommandToPort and the Send button put lines into form->Queue; ProcessTasks,
 * called by a test or run by TaskTimer, serves a waiting recall first and then sends the queued
 * lines in order. The unit's transcript shows what went out, the scripted dialogs what the
 * operator was told, and the echo list and log what was displayed or written. Tests begin with
 * StartWith, which stops polling and empties the transcript, so that startup lines do not mix with
 * their own.
 */
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <fstream>
#include <stdexcept>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "support/TextMatch.h"

namespace tarvix::test {
namespace {

class Queue : public PanelFixture {
 protected:
  // The unit has to be added before Start, because MakeForm takes its list of ports from units at
  // that moment. A failed start is an EXPECT, since ASSERT needs a function that returns void.
  sim::PtyServer& StartWith(const std::string& model) {
    auto& unit = units.AddUnit(1, sim::SimConfig::forModel(model));
    EXPECT_TRUE(Start());
    form->StatusTimer.stop();  // no poll in between, unless a test runs one
    unit.clearTranscript();
    return unit;
  }
  // Runs the event loop until the unit has seen n lines.
  bool Drained(sim::PtyServer& unit, std::size_t n) {
    return RunUntil([&] { return unit.transcript().size() >= n; }, 5000);
  }
};

TEST_F(Queue, CommandsQueuedBeforeOneTickGoOutInOrder) {
  auto& unit = StartWith("RV-20");
  form->QueuedCommandToPort("PM 2");
  form->QueuedCommandToPort("RR 50.0");
  // A command that starts with a semicolon goes out unchanged; the two above get ";LC:" put in
  // front.
  form->QueuedCommandToPort(";LA:TA 1");
  EXPECT_EQ(form->Queue.Count(), 3);
  form->ProcessTasks();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:PM 2", ";LC:RR 50.0", ";LA:TA 1"}));
  EXPECT_EQ(form->Queue.Count(), 0);
  EXPECT_FALSE(form->Queue.QueuePending);
  EXPECT_FALSE(form->TaskTimer.isActive());  // nothing waits: the tick sleeps
}

TEST_F(Queue, TheTickSleepsWhileNothingWaitsAndWakesForACommandOrARecall) {
  auto& unit = StartWith("RV-40");
  int ticks = 0;
  QObject::connect(&form->TaskTimer, &QTimer::timeout, [&] { ++ticks; });
  form->StatusTimer.start();
  // A poll comes and goes; the queue's tick never fires meanwhile.
  ASSERT_TRUE(RunUntil([&] { return unit.transcript().size() >= 1; }, 5000));
  QTest::qWait(100);
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(form->TaskTimer.isActive());
  form->StatusTimer.stop();

  form->QueuedCommandToPort("EN 1");
  EXPECT_TRUE(form->TaskTimer.isActive());
  ASSERT_TRUE(RunUntil([&] { return form->Queue.Count() == 0; }, 2000));
  EXPECT_FALSE(form->TaskTimer.isActive());

  form->Queue.RequestRecall(2);
  EXPECT_TRUE(form->TaskTimer.isActive());
  ASSERT_TRUE(RunUntil([&] { return !form->Queue.RecallRequested; }, 5000));
  // Serving a recall starts StatusTimer again, so it is stopped a second time before the queue's
  // timer is checked.
  form->StatusTimer.stop();
  EXPECT_FALSE(form->TaskTimer.isActive());
}

TEST_F(Queue, TheTaskTimerSendsQueuedCommandsByItself) {
  auto& unit = StartWith("RV-40");
  form->QueuedCommandToPort("EN 1");
  ASSERT_TRUE(Drained(unit, 1));
  EXPECT_EQ(unit.transcript()[0], ";LC:EN 1");
}

TEST_F(Queue, InhibitedCommandsNeverReachTheUnit) {
  auto& unit = StartWith("RV-20");
  form->Comm.CommandsInhibited = true;
  form->QueuedCommandToPort("EN 1");
  // The flag is lowered before the drain, which shows that inhibition acts when a command is
  // queued: the command is dropped at once, not held back for later.
  form->Comm.CommandsInhibited = false;
  EXPECT_EQ(form->Queue.Count(), 0);
  form->ProcessTasks();
  EXPECT_TRUE(unit.transcript().empty());
}

TEST_F(Queue, RawModeSendsEveryCommandOfTheDrainAsItIs) {
  auto& unit = StartWith("RV-20");
  form->Queue.QueueRawMode = true;
  form->QueuedCommandToPort("TOP 2");
  form->ProcessTasks();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{"TOP 2"}));
  // Raw mode lasts for one drain: TOP 2 left without ";LC:", and the drain has switched the mode
  // off again.
  EXPECT_FALSE(form->Queue.QueueRawMode);

  // A terminal line sharing a drain with a control's command makes both raw.
  form->QueuedCommandToPort("TOP 3");
  form->View().TerminalBoxgrp->SendEdit->setEditText(";LC:ID?");
  // The click queues the line and makes the coming drain raw, so TOP 3, queued earlier as a plain
  // command, also goes out without its prefix.
  form->View().TerminalBoxgrp->SendBtn->click();
  form->ProcessTasks();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{"TOP 2", "TOP 3", ";LC:ID?"}));
}

TEST_F(Queue, ARecallIsServedFirstAndReloadsBeforeTheQueuedCommands) {
  auto& unit = StartWith("RV-40");
  form->Queue.RequestRecall(3);
  form->QueuedCommandToPort("SR 1");
  QElapsedTimer timer;
  timer.start();
  form->ProcessTasks();
  // ProcessTasks itself takes at least 500 ms here, so serving a recall holds up its caller.
  EXPECT_GE(timer.elapsed(), 500);
  const auto lines = unit.transcript();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), ";LC:LR 3");
  EXPECT_EQ(lines[1], ";LC:ID?");  // the reload
  EXPECT_EQ(lines[lines.size() - 2], ";LC:FL 0");
  EXPECT_EQ(lines.back(), ";LC:SR 1");
  EXPECT_FALSE(form->Queue.RecallRequested);
  EXPECT_TRUE(form->StatusTimer.isActive());
  EXPECT_EQ(form->ResponseList()->document()->blockCount(), 2);  // the pass wiped its echo
}

// UpdateStatus does not return while its box is open, yet timers run meanwhile and TaskTimer can
// fire. The queue must not send a line in the middle of the poll, so EN 0 keeps its place until
// UpdateStatus has returned.
TEST_F(Queue, ADrainGivesWayWhileAPollRuns) {
  auto& unit = StartWith("RV-40");
  unit.forceStatusWord(1u << 11);  // over-temperature: the poll opens a box
  form->QueuedCommandToPort("EN 0");
  std::vector<std::string> seenWhileBoxOpen;
  dialogs.whileShown = [&](const ShownBox&) {
    // The condition never holds, so the event loop runs for the full 150 ms.
    RunUntil([] { return false; }, 150);  // the modal loop runs the timers meanwhile
    seenWhileBoxOpen = unit.transcript();
  };
  form->UpdateStatus();
  EXPECT_EQ(seenWhileBoxOpen, (std::vector<std::string>{";LC:SS?"}));
  EXPECT_EQ(form->Queue.Count(), 1);
  ASSERT_TRUE(Drained(unit, 2));
  EXPECT_EQ(unit.transcript()[1], ";LC:EN 0");
}

TEST_F(Queue, AHundredAndFirstCommandIsRefusedAndTheOperatorIsTold) {
  auto& unit = StartWith("RV-40");
  // 102 commands against a capacity of 100: BC 101 and BC 102 are refused, and the one box names
  // BC 101, the first of them.
  for (int i = 1; i <= 102; ++i) form->QueuedCommandToPort("BC " + std::to_string(i));
  EXPECT_EQ(form->Queue.Count(), DeferredQueue::kCapacity);
  ASSERT_EQ(dialogs.shown.size(), 1u);  // told once, not once per refused command
  EXPECT_NE(dialogs.shown[0].text.find("\"BC 101\""), std::string::npos);
  EXPECT_EQ(form->Queue.Slot(99), "BC 100");
  form->ProcessTasks();
  const auto lines = unit.transcript();
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.back(), ";LC:BC 100");
  // Room again: the next command is taken, and a later full queue is told again.
  form->QueuedCommandToPort("BC 103");
  EXPECT_EQ(form->Queue.Count(), 1);
}

TEST_F(Queue, EachOverflowIsToldOnceAfterADrainHasMadeRoom) {
  auto& unit = StartWith("RV-40");
  // The second overflow is an operator's stop: it must not be refused in silence.
  const char* const refused[] = {"BC 101", "FL 0"};
  std::size_t sent = 0;
  for (std::size_t round = 0; round < std::size(refused); ++round) {
    SCOPED_TRACE(refused[round]);
    for (int i = 1; i <= DeferredQueue::kCapacity; ++i) form->QueuedCommandToPort("BC " + std::to_string(i));
    form->QueuedCommandToPort(refused[round]);
    form->QueuedCommandToPort(refused[round]);  // held down: still one warning
    ASSERT_EQ(dialogs.shown.size(), round + 1);
    EXPECT_NE(dialogs.shown[round].text.find(std::string("\"") + refused[round] + "\""), std::string::npos)
        << dialogs.shown[round].text;
    form->ProcessTasks();
    // The transcript is not cleared between rounds, so the expected total grows from 100 to 200,
    // and a refused command that slipped through would show as a line too many.
    sent += DeferredQueue::kCapacity;
    ASSERT_EQ(unit.transcript().size(), sent);
  }
}

TEST_F(Queue, ADrainThatFailsPartWayAlsoMakesRoomForTheNextWarning) {
  auto& unit = StartWith("RV-40");
  // An echo that fails on the first command's line: the drain ends there, with the
  // commands after it kept.
  struct FailingEcho : TerminalEcho {
    // Throws on the first line to be echoed, so the drain ends with an exception after one command
    // has gone to the unit.
    void AppendLine(const std::string&, EchoColor) override { throw std::runtime_error("echo failed"); }
  } failing;
  for (int i = 1; i <= DeferredQueue::kCapacity; ++i) form->QueuedCommandToPort("BC " + std::to_string(i));
  form->QueuedCommandToPort("BC 101");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  form->Comm.SetEcho(&failing);
  EXPECT_THROW(form->ProcessTasks(), std::runtime_error);
  // The exception can come back before the simulated unit has read the line, so the test waits for
  // it.
  ASSERT_TRUE(unit.waitForLines(1, std::chrono::seconds(2)));
  EXPECT_EQ(unit.transcript(), std::vector<std::string>{";LC:BC 1"});
  EXPECT_EQ(form->Queue.Count(), DeferredQueue::kCapacity - 1);
  // One slot free: taken, then the queue is full again and a stop is refused aloud.
  form->QueuedCommandToPort("BC 102");
  // BC 102 took the one free slot and made 100 again, so this stop is refused. The second box
  // shows that even a failed drain lets the next overflow be told.
  form->QueuedCommandToPort("FL 0");
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_NE(dialogs.shown[1].text.find("\"FL 0\""), std::string::npos) << dialogs.shown[1].text;
}

TEST_F(Queue, TheFullQueueWarningNeverShowsAPassword) {
  StartWith("RV-40");
  for (int i = 1; i <= DeferredQueue::kCapacity; ++i) form->QueuedCommandToPort("BC " + std::to_string(i));
  // Lower case and the ";lc:" prefix must not keep the line from being recognized as a password
  // command. The box quotes the command word without its argument.
  form->QueuedCommandToPort(";lc:pw s3cret");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].text.find("\";lc:pw\""), std::string::npos) << dialogs.shown[0].text;
  EXPECT_EQ(dialogs.shown[0].text.find("s3cret"), std::string::npos);
}

class Terminal : public Queue {
 protected:
  QComboBox* Edit() { return form->View().TerminalBoxgrp->SendEdit; }
  // Types into the focused edit of the shown window, as the operator does.
  void Type(const QString& text) {
    // Typing needs focus, and focus needs an active window, so the first call shows the form and
    // waits for it. The edit keeps a line after it is sent, so it has to be cleared before new
    // text is typed.
    if (!form->isVisible()) {
      form->show();
      QApplication::setActiveWindow(form.get());
      EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    Edit()->lineEdit()->setFocus();
    Edit()->lineEdit()->clear();
    QTest::keyClicks(Edit()->lineEdit(), text);
  }
  std::vector<std::pair<std::string, QColor>> EchoLines() {
    std::vector<std::pair<std::string, QColor>> lines;
    for (QTextBlock b = form->ResponseList()->document()->begin(); b.isValid(); b = b.next()) {
      // Even an empty document has one block, and an empty block has no text fragment to take a
      // colour from, so such blocks are skipped.
      if (b.text().isEmpty()) continue;
      lines.emplace_back(b.text().toStdString(), b.begin().fragment().charFormat().foreground().color());
    }
    return lines;
  }
};

TEST_F(Terminal, EnterSendsTheLineAsTypedAndShowsBlackThenGreen) {
  auto& unit = StartWith("RV-20");
  Type(";LC:ID?");
  QTest::keyClick(Edit()->lineEdit(), Qt::Key_Return);
  form->ProcessTasks();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ID?"}));
  const auto lines = EchoLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(IsStamped(lines[0].first, "(", ") ;LC:ID?"));
  EXPECT_EQ(lines[0].second, QColor(Qt::black));
  EXPECT_TRUE(MatchesPattern(lines[1].first, "(##:##:##.###) CV,RV-20,*"));
  EXPECT_EQ(lines[1].second, QColor(0, 128, 0));
  EXPECT_EQ(Edit()->currentText(), ";LC:ID?");  // ready to be sent again
  EXPECT_EQ(Edit()->count(), 1);

  // The Send button does the same; duplicates join the history.
  form->View().TerminalBoxgrp->SendBtn->click();
  form->ProcessTasks();
  EXPECT_EQ(unit.transcript().size(), 2u);
  EXPECT_EQ(Edit()->count(), 2);
}

TEST_F(Terminal, WhatIsTypedGoesOutExactlyNeverCompletedFromTheHistory) {
  struct Case {
    QString earlier;  // a line already in the history
    QString typed;
  };
  const std::vector<Case> cases = {
      {"RR 50", "RR 5"},              // a prefix of an earlier line
      {"ZRM +1000", "zrm +1"},        // a prefix in another letter case
      {"PW abc123", "PW"},            // never fills in an earlier password
      {";LC:ID?", ";LC:I"},
      {"BC 12", "BC 12 "},            // a trailing space stays
  };
  auto& unit = StartWith("RV-20");
  // The history is not emptied between cases, so later ones are typed against the lines of all
  // earlier ones. The unit must see both lines of a case, in the order typed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Type(c.earlier);
    QTest::keyClick(Edit()->lineEdit(), Qt::Key_Return);
    Type(c.typed);
    EXPECT_EQ(Edit()->currentText(), c.typed);  // nothing drawn in the field either
    QTest::keyClick(Edit()->lineEdit(), Qt::Key_Return);
    unit.clearTranscript();
    form->ProcessTasks();
    EXPECT_EQ(unit.transcript(), (std::vector<std::string>{c.earlier.toStdString(), c.typed.toStdString()}));
  }
}

TEST_F(Terminal, AnEmptyLineSendsABareLineEndAndJoinsTheHistory) {
  auto& unit = StartWith("RV-20");
  Type("");
  QTest::keyClick(Edit()->lineEdit(), Qt::Key_Return);
  form->ProcessTasks();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{""}));
  ASSERT_EQ(Edit()->count(), 1);
  EXPECT_EQ(Edit()->itemText(0), "");
}

TEST_F(Terminal, CtrlBackspaceDeletesOnlyTheSelectedHistoryItem) {
  StartWith("RV-20");
  for (const char* line : {"A", "B", "C"}) {
    Type(line);
    QTest::keyClick(Edit()->lineEdit(), Qt::Key_Return);
  }
  Type("typed");
  QTest::keyClick(Edit()->lineEdit(), Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(Edit()->count(), 3);  // nothing selected: nothing deleted
  EXPECT_EQ(Edit()->currentText(), "typed");

  Edit()->setCurrentIndex(1);
  // setCurrentIndex called from code does not emit activated, which Qt sends when the user picks
  // an item, so the test emits it to complete the operator's choice.
  emit Edit()->activated(1);  // picked from the list
  QTest::keyClick(Edit()->lineEdit(), Qt::Key_Backspace, Qt::ControlModifier);
  ASSERT_EQ(Edit()->count(), 2);
  EXPECT_EQ(Edit()->itemText(0), "A");
  EXPECT_EQ(Edit()->itemText(1), "C");
  EXPECT_EQ(Edit()->currentText(), "B");  // the edit text stays
}

TEST_F(Terminal, APasswordTypedInTheTerminalIsEchoedAndLoggedWithoutIt) {
  auto& unit = StartWith("RV-20");
  form->ToggleLoggingState();
  Type(";LC:PW opensesame");
  QTest::keyClick(Edit()->lineEdit(), Qt::Key_Return);
  form->ProcessTasks();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:PW opensesame"}));
  const auto lines = EchoLines();
  ASSERT_EQ(lines.size(), 2u);
  // The time stamp in front is 15 characters long: 12 for the time, two brackets and a space. From
  // position 15 on, the line must hold the command word alone.
  EXPECT_EQ(lines[0].first.substr(15), ";LC:PW");
  std::ifstream log(form->Log.Path());
  const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("): ;LC:PW\r\n"), std::string::npos);
  EXPECT_EQ(all.find("opensesame"), std::string::npos);
}

TEST_F(Terminal, APastedOrRunTogetherSecretGoesOutWholeButIsShownAsItsWordsAndKeptOutOfTheHistory) {
  auto& unit = StartWith("RV-20");
  form->ToggleLoggingState();
  struct Case {
    QString typed;
    std::string shown;  // the black echo line after its time stamp
  };
  // Control characters are echoed as escapes: a line feed becomes the four characters \x0A. A
  // secret is cut off even with no space before it, so SEC1234567 is shown as SEC.
  const std::vector<Case> cases = {
      {"ID?\n;LC:PW secretA33", "ID?\\x0A;LC:PW"},
      {"ID?\r;LC:PW secretA33", "ID?\\x0D;LC:PW"},
      {"\v;LC:PW secretA33", "\\x0B;LC:PW"},
      {";LC:PWsecretA33", ";LC:PW"},
      {"SEC1234567", "SEC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    form->ClearTerminal();
    unit.clearTranscript();
    // Sets the text in one go, as a paste would. The assertion after it makes sure the edit kept
    // the control characters, without which the case would test nothing.
    Edit()->setEditText(c.typed);
    ASSERT_EQ(Edit()->currentText(), c.typed);
    form->View().TerminalBoxgrp->SendBtn->click();
    form->ProcessTasks();
    // Every byte typed reached the unit.
    std::string received;
    // A line end inside the text can split it into several transcript lines, so they are joined
    // before the search.
    for (const auto& line : unit.transcript()) received += line;
    // QString::contains is case-sensitive by default, so "SEC" matches only the last case and not
    // the "secretA33" of the others.
    EXPECT_NE(received.find(c.typed.contains("SEC") ? "1234567" : "secretA33"), std::string::npos) << received;
    const auto lines = EchoLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first.substr(15), c.shown);
    EXPECT_EQ(Edit()->count(), 0) << "no secret line joins the history";
    EXPECT_EQ(Edit()->currentText(), c.typed) << "the edit line keeps it";
  }
  std::ifstream log(form->Log.Path());
  const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find("secretA33"), std::string::npos);
  EXPECT_EQ(all.find("1234567"), std::string::npos);
  // A line without a secret still joins it.
  Edit()->setEditText("ID?");
  form->View().TerminalBoxgrp->SendBtn->click();
  EXPECT_EQ(Edit()->count(), 1);
}

TEST_F(Terminal, TheEditTakesTheActiveColourWhileFocused) {
  StartWith("RV-20");
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->activateWindow();
  Edit()->setFocus();
  // Focus changes arrive through the event loop. The result is not tested because the colour check
  // that follows depends on the focus.
  RunUntil([&] { return Edit()->hasFocus(); }, 1000);
  EXPECT_EQ(Edit()->palette().color(QPalette::Base), QColor(180, 180, 180));
  form->View().TerminalBoxgrp->SendBtn->setFocus();
  RunUntil([&] { return !Edit()->hasFocus(); }, 1000);
  EXPECT_NE(Edit()->palette().color(QPalette::Base), QColor(180, 180, 180));
}

TEST_F(Terminal, TheListIsEmptiedByEverySettingsLoad) {
  StartWith("RV-20");
  form->QueuedCommandToPort("EN 0");
  form->ProcessTasks();
  // Makes sure there is something to empty before Initialize runs.
  EXPECT_FALSE(EchoLines().empty());
  form->Initialize();
  EXPECT_TRUE(EchoLines().empty());
}

}  // namespace
}  // namespace tarvix::test
