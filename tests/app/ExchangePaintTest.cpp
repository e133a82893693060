// While a reply is awaited the window draws what changed, and nothing else happens: a
// queued call or a timer's tick waits until the exchange is over, and is not lost.

#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"

namespace tarvix::test {
namespace {

class PaintCounter : public QWidget {
 public:
  using QWidget::QWidget;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

class ExchangePaint : public PanelFixture {};

TEST_F(ExchangePaint, TheWindowDrawsWhileAReplyIsAwaitedAndNoHandlerRuns) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-40"));
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  form->ComPort.SetResponseTime(300);
  auto* probe = new PaintCounter(form->View().Central);
  probe->setGeometry(0, 0, 8, 8);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QCoreApplication::processEvents();

  bool queuedRan = false, timerRan = false;
  QMetaObject::invokeMethod(form.get(), [&] { queuedRan = true; }, Qt::QueuedConnection);
  QTimer::singleShot(1, form.get(), [&] { timerRan = true; });
  const int before = probe->paints;
  probe->update();
  unit.setSilent(true);
  form->Comm.QueryDevice("SS");  // waits out the response time
  EXPECT_GT(probe->paints, before) << "drawn during the wait";
  EXPECT_FALSE(queuedRan) << "no queued call inside an exchange";
  EXPECT_FALSE(timerRan) << "no timer inside an exchange";
  EXPECT_TRUE(RunUntil([&] { return queuedRan && timerRan; }, 1000)) << "both run after it";
}

}  // namespace
}  // namespace tarvix::test
