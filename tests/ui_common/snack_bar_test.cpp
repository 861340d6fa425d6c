#include "ui_common/line_icon.h"
#include "ui_common/snack_bar.h"

#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

class SnackBarTest : public test::ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        window.resize(800, 600);
        child = new QWidget(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        test::drainEvents();
        ThemedWidgetTest::TearDown();
    }
    SnackBarOptions options(std::optional<std::chrono::milliseconds> duration = 4s)
    {
        SnackBarOptions o;
        o.duration = duration;
        o.clock = &clock;
        return o;
    }
    int showing() const { return window.findChildren<SnackBar *>().size(); }

    test::FakeClock clock;
    QWidget window;
    QWidget *child = nullptr;
};

} // namespace

TEST_F(SnackBarTest, ShowsServerTextLiterallyOverTheWindowBottom)
{
    const QString text = QStringLiteral("<b>Order</b> &amp; <i>failed</i>");
    QPointer<SnackBar> bar = SnackBar::show(child, text, options());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parentWidget(), &window);
    EXPECT_EQ(bar->label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->text(), text);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->actionButton(), nullptr);

    // Floating: inset from the bottom, centred.
    const QRect g = bar->geometry();
    EXPECT_EQ(g.bottom(), window.height() - 16 - 1);
    EXPECT_NEAR(g.left(), window.width() - 1 - g.right(), 1);
    EXPECT_LE(g.width(), 600);

    window.resize(300, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->geometry().bottom(), 400 - 16 - 1);
    EXPECT_EQ(bar->geometry().width(), 300 - 32);

    test::saveSnapshot(&window, QStringLiteral("snack_bar_light"));
}

TEST_F(SnackBarTest, NonFloatingSpansTheWindowBottom)
{
    SnackBarOptions o = options();
    o.floating = false;
    SnackBar *bar = SnackBar::show(child, QStringLiteral("Saved"), o);
    EXPECT_EQ(bar->geometry().left(), 0);
    EXPECT_EQ(bar->geometry().width(), window.width());
    EXPECT_EQ(bar->geometry().bottom(), window.height() - 1);
}

TEST_F(SnackBarTest, ActionRunsOnceAndDismisses)
{
    int calls = 0;
    SnackBarOptions o = options();
    o.actionLabel = QStringLiteral("Retry");
    o.onAction = [&] { ++calls; };
    QPointer<SnackBar> bar = SnackBar::show(child, QStringLiteral("Could not save"), o);
    ASSERT_TRUE(bar && bar->actionButton());
    EXPECT_EQ(bar->actionButton()->text(), QStringLiteral("Retry"));
    QSignalSpy dismissed(bar.data(), &SnackBar::dismissed);

    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(bar->isVisible());
    test::drainEvents();
    EXPECT_TRUE(bar.isNull());
}

TEST_F(SnackBarTest, NewOneReplacesTheOneShowingInTheSameWindowOnly)
{
    QWidget other;
    other.resize(300, 200);
    other.show();
    QPointer<SnackBar> first = SnackBar::show(child, QStringLiteral("First"), options());
    QPointer<SnackBar> elsewhere = SnackBar::show(&other, QStringLiteral("Other"), options());
    QPointer<SnackBar> second = SnackBar::show(&window, QStringLiteral("Second"), options());
    test::drainEvents();
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(showing(), 1);
    EXPECT_TRUE(elsewhere && elsewhere->isVisible());
}

TEST_F(SnackBarTest, ClosesAfterItsDurationOrStays)
{
    QPointer<SnackBar> timed = SnackBar::show(child, QStringLiteral("Saved"), options());
    clock.advance(3999ms);
    EXPECT_TRUE(timed && timed->isVisible());
    clock.advance(1ms);
    EXPECT_TRUE(!timed || !timed->isVisible());
    test::drainEvents();
    EXPECT_TRUE(timed.isNull());
    EXPECT_EQ(clock.pendingCount(), 0);

    QPointer<SnackBar> sticky =
        SnackBar::show(child, QStringLiteral("Offline"), options(std::nullopt));
    clock.advance(24h);
    test::drainEvents();
    ASSERT_TRUE(sticky);
    EXPECT_TRUE(sticky->isVisible());
    sticky->dismiss();
    test::drainEvents();
    EXPECT_TRUE(sticky.isNull());
}

TEST_F(SnackBarTest, LiftedTonesCarryTheirColourIconAndTime)
{
    struct Case {
        SnackBarTone tone;
        LineIcon icon;
        std::chrono::milliseconds duration;
        const char *name;
    };
    const Case cases[] = {
        {SnackBarTone::success, LineIcon::checkCircle, snack_duration::glance, "success"},
        {SnackBarTone::warning, LineIcon::warning, snack_duration::medium, "warning"},
        {SnackBarTone::error, LineIcon::error, snack_duration::standard, "error"},
    };
    for (const Case &c : cases) {
        SnackBarOptions o = liftedSnackOptions(c.tone, c.icon, c.duration);
        o.clock = &clock;
        QPointer<SnackBar> bar = SnackBar::show(child, QStringLiteral("Added Milk: 0.500 kg"), o);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->tone(), c.tone);
        EXPECT_EQ(bar->property("tone").toString(), QString::fromLatin1(c.name));
        ASSERT_TRUE(bar->iconLabel());
        EXPECT_FALSE(bar->iconLabel()->pixmap().isNull());
        // 100 px stay free under it, so the cart bar shows.
        EXPECT_EQ(bar->geometry().bottom(), window.height() - 100 - 1);
        test::saveSnapshot(&window, QStringLiteral("snack_bar_") + QString::fromLatin1(c.name));
        clock.advance(c.duration - 1ms);
        EXPECT_TRUE(bar && bar->isVisible()) << c.name;
        clock.advance(1ms);
        test::drainEvents();
        EXPECT_TRUE(bar.isNull()) << c.name;
    }
}

TEST_F(SnackBarTest, PersistsUntilItsActionWhenAsked)
{
    int searches = 0;
    SnackBarOptions o =
        liftedSnackOptions(SnackBarTone::warning, LineIcon::warning, snack_duration::brief);
    o.clock = &clock;
    o.actionLabel = QStringLiteral("Search");
    o.onAction = [&] { ++searches; };
    o.persistUntilAction = true;
    QPointer<SnackBar> bar = SnackBar::show(child, QStringLiteral("Product not found: 123"), o);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isTimed());
    clock.advance(1h);
    test::drainEvents();
    ASSERT_TRUE(bar && bar->isVisible());
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    EXPECT_EQ(searches, 1);
    test::drainEvents();
    EXPECT_TRUE(bar.isNull());

    // Without an action there is nothing to wait for: the time applies.
    SnackBarOptions plain =
        liftedSnackOptions(SnackBarTone::warning, std::nullopt, snack_duration::brief);
    plain.clock = &clock;
    plain.persistUntilAction = true;
    QPointer<SnackBar> timed = SnackBar::show(child, QStringLiteral("Low stock"), plain);
    EXPECT_TRUE(timed->isTimed());
    EXPECT_EQ(timed->iconLabel(), nullptr);
}
