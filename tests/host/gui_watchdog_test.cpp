// The GUI-thread watchdog the freeze tests rely on: a blocked event loop is reported with the
// phase the test named and, on Linux, what the GUI thread was doing.

#include "support/async_test.h"
#include "support/gui_watchdog.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

using namespace kelvra::test;

TEST(GuiWatchdogTest, BlockedGuiThreadIsReportedWithItsPhaseAndWhereItWaited)
{
    GuiWatchdog watchdog(std::chrono::milliseconds(60));
    watchdog.setPhase(QStringLiteral("sleeping on the GUI thread"));
    QTimer::singleShot(0, [] { QThread::msleep(300); });
    ASSERT_TRUE(waitUntil([&] { return !watchdog.stalls().isEmpty(); }));

    const GuiWatchdog::Stall stall = watchdog.stalls().front();
    EXPECT_GE(stall.duration.count(), 200) << GuiWatchdog::describe(stall).toStdString();
    EXPECT_EQ(stall.phase, QStringLiteral("sleeping on the GUI thread"));
    EXPECT_GE(watchdog.longestWait(), stall.duration);
#ifdef Q_OS_LINUX
    ASSERT_FALSE(stall.samples.isEmpty());
    EXPECT_TRUE(stall.samples.front().contains(QLatin1String("sleep")))
        << stall.samples.front().toStdString();
#endif
    EXPECT_TRUE(watchdog.report().contains(QLatin1String("during \"sleeping on the GUI thread\"")));
}
