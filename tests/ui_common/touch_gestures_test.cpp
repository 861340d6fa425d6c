// Gestures driven by synthetic pointer events; the fake clock stands in for held time and
// drag speed.

#include "ui_common/touch_gestures.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// Moves with the button held, the clock stepping between samples.
void dragGesture(QWidget *target, QPoint from, QPoint to, test::FakeClock &clock,
                 std::chrono::milliseconds total, int steps = 5)
{
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i) {
        clock.advance(total / steps);
        const QPoint at = from + (to - from) * i / steps;
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }
    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
}

class GestureListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 40; ++i)
            model.appendRow(new QStandardItem(QStringLiteral("Line %1").arg(i)));
        view.setModel(&model);
        view.setUniformItemSizes(true);
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override { test::drainEvents(); }
    QPoint rowCenter(int row) const { return view.visualRect(model.index(row, 0)).center(); }

    test::FakeClock clock;
    QStandardItemModel model;
    QListView view;
};

} // namespace

TEST_F(GestureListTest, LongPressFiresAfterHoldingStillAndSwallowsTheRelease)
{
    LongPressFilter filter(view.viewport(), &clock);
    QSignalSpy pressed(&filter, &LongPressFilter::longPressed);
    QSignalSpy clicked(&view, &QListView::clicked);

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, rowCenter(1));
    clock.advance(499ms);
    EXPECT_EQ(pressed.count(), 0);
    clock.advance(1ms);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(view.indexAt(pressed.at(0).at(0).toPoint()).row(), 1);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, rowCenter(1));
    EXPECT_EQ(clicked.count(), 0);

    // Released early: a plain tap. Moved away: nothing.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, rowCenter(2));
    clock.advance(300ms);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, rowCenter(2));
    clock.advance(1s);
    EXPECT_EQ(clicked.count(), 1);
    dragGesture(view.viewport(), rowCenter(3), rowCenter(3) + QPoint(0, 30), clock, 100ms);
    clock.advance(1s);
    EXPECT_EQ(pressed.count(), 1);
}

TEST_F(GestureListTest, SwipeTowardsTheStartAsksToDeleteTheRow)
{
    SwipeToDeleteFilter swipe(&view, &clock);
    QSignalSpy remove(&swipe, &SwipeToDeleteFilter::deleteRequested);
    const int width = view.visualRect(model.index(0, 0)).width();

    // Slow and short: springs back.
    dragGesture(view.viewport(), rowCenter(2), rowCenter(2) - QPoint(width / 4, 0), clock, 1s);
    EXPECT_EQ(remove.count(), 0);
    EXPECT_EQ(swipe.offsetFor(model.index(2, 0)), 0);
    // Past 40 % of the row.
    dragGesture(view.viewport(), rowCenter(2), rowCenter(2) - QPoint(width / 2, 0), clock, 1s);
    ASSERT_EQ(remove.count(), 1);
    EXPECT_EQ(remove.at(0).at(0).value<QPersistentModelIndex>().row(), 2);
    // Short but quick.
    dragGesture(view.viewport(), rowCenter(4), rowCenter(4) - QPoint(60, 0), clock, 50ms);
    ASSERT_EQ(remove.count(), 2);
    EXPECT_EQ(remove.at(1).at(0).value<QPersistentModelIndex>().row(), 4);
    // Towards the end, or mostly vertical: never.
    dragGesture(view.viewport(), rowCenter(1), rowCenter(1) + QPoint(width / 2, 0), clock, 50ms);
    dragGesture(view.viewport(), rowCenter(1), rowCenter(1) + QPoint(-20, 60), clock, 50ms);
    EXPECT_EQ(remove.count(), 2);

    // The row follows the pointer while dragged.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, rowCenter(0));
    QMouseEvent move(QEvent::MouseMove, rowCenter(0) - QPoint(50, 0), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    EXPECT_EQ(swipe.offsetFor(model.index(0, 0)), -50);
    EXPECT_EQ(swipe.offsetFor(model.index(1, 0)), 0);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, rowCenter(0) - QPoint(50, 0));
}

TEST_F(GestureListTest, PullingDownFromTheTopRefreshesOnce)
{
    PullToRefresh pull(&view);
    QSignalSpy refresh(&pull, &PullToRefresh::refreshRequested);

    dragGesture(view.viewport(), QPoint(100, 20), QPoint(100, 80), clock, 200ms);
    EXPECT_EQ(refresh.count(), 0); // 60 px is not enough
    dragGesture(view.viewport(), QPoint(100, 20), QPoint(100, 110), clock, 200ms);
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_TRUE(pull.isRefreshing());
    EXPECT_EQ(pull.pulled(), 0);
    EXPECT_TRUE(pull.indicator()->isVisible()); // stays until the refresh is done
    dragGesture(view.viewport(), QPoint(100, 20), QPoint(100, 120), clock, 200ms);
    EXPECT_EQ(refresh.count(), 1); // still refreshing
    pull.finishRefresh();
    EXPECT_FALSE(pull.isRefreshing());
    EXPECT_FALSE(pull.indicator()->isVisible());

    // Scrolled down, a pull only scrolls.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    dragGesture(view.viewport(), QPoint(100, 20), QPoint(100, 150), clock, 200ms);
    EXPECT_EQ(refresh.count(), 1);
}

TEST(DragToDismiss, FarOrFastCloses)
{
    test::FakeClock clock;
    QWidget page;
    page.resize(400, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    DragToDismissFilter drag(&page, &clock);
    QSignalSpy dismissed(&drag, &DragToDismissFilter::dismissRequested);
    QSignalSpy offsets(&drag, &DragToDismissFilter::offsetChanged);

    dragGesture(&page, QPoint(200, 100), QPoint(200, 200), clock, 1s);
    EXPECT_EQ(dismissed.count(), 0); // 100 px slowly: springs back
    EXPECT_EQ(offsets.last().at(0).toDouble(), 0);
    dragGesture(&page, QPoint(200, 100), QPoint(200, 230), clock, 1s);
    EXPECT_EQ(dismissed.count(), 1); // 130 px
    dragGesture(&page, QPoint(200, 100), QPoint(200, 160), clock, 50ms);
    EXPECT_EQ(dismissed.count(), 2); // a flick
    dragGesture(&page, QPoint(200, 300), QPoint(200, 100), clock, 1s);
    EXPECT_EQ(dismissed.count(), 2);
    EXPECT_TRUE(std::any_of(offsets.begin(), offsets.end(),
                            [](const QList<QVariant> &a) { return a.at(0).toDouble() == -80; }));

    drag.setActive(false); // a zoomed photo pans instead
    dragGesture(&page, QPoint(200, 100), QPoint(200, 400), clock, 50ms);
    EXPECT_EQ(dismissed.count(), 2);
}

TEST(DragToDismiss, ATouchDragClosesToo)
{
    test::FakeClock clock;
    QWidget page;
    page.resize(400, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    DragToDismissFilter drag(&page, &clock);
    QSignalSpy dismissed(&drag, &DragToDismissFilter::dismissRequested);
    static QPointingDevice *screen = QTest::createTouchDevice();

    QTest::touchEvent(&page, screen).press(0, QPoint(200, 100), &page);
    for (int y = 130; y <= 250; y += 30) {
        clock.advance(200ms);
        QTest::touchEvent(&page, screen).move(0, QPoint(200, y), &page);
    }
    QTest::touchEvent(&page, screen).release(0, QPoint(200, 250), &page);
    test::drainEvents();
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(SwipeToDelete, TheRevealedStripIsRedAndOnlyAsWideAsTheSwipe)
{
    QImage image(300, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SwipeToDeleteFilter::paintSwipeBackground(&painter, image.rect(), -60);
    SwipeToDeleteFilter::paintSwipeBackground(&painter, image.rect(), 0); // at rest: nothing
    painter.end();
    const QColor red = appliedTheme().colors().error;
    EXPECT_EQ(image.pixelColor(299, 2).rgb(), red.rgb());
    EXPECT_EQ(image.pixelColor(240, 2).rgb(), red.rgb());
    EXPECT_EQ(image.pixelColor(239, 2).rgb(), QColor(Qt::white).rgb());
}
