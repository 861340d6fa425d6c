// Where the main window first opens: the whole window, frame included, inside the work area
// of its screen, at (10, 10) and 1280 x 720 where that fits.

#include "ui_common/first_window_placement.h"

#include "support/async_test.h"

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

TEST(FirstWindowPlacementTest, TheFrameStaysInsideTheWorkArea)
{
    const struct {
        const char *screen;
        QRect workArea;
        QRect frame;
    } cases[] = {
        {"1920x1080", {0, 0, 1920, 1040}, {10, 10, 1280, 720}},
        {"1280x800", {0, 0, 1280, 800}, {0, 10, 1280, 720}},
        {"1280x800 with a top panel", {0, 28, 1280, 772}, {0, 38, 1280, 720}},
        {"1280x720 with a bottom panel", {0, 0, 1280, 680}, {0, 0, 1280, 680}},
        {"1024x768", {0, 0, 1024, 768}, {0, 10, 1024, 720}},
        {"a second monitor right of the first", {1920, 0, 1366, 728}, {1930, 8, 1280, 720}},
        {"a monitor left of the primary", {-1280, 0, 1280, 800}, {-1280, 10, 1280, 720}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect frame = firstWindowFrame(c.workArea);
        EXPECT_EQ(frame, c.frame);
        EXPECT_TRUE(c.workArea.contains(frame));
    }
}

TEST(FirstWindowPlacementTest, AShownWindowFitsItsScreen)
{
    QWidget window;
    placeFirstWindow(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    drainEvents();
    const QRect workArea = window.screen()->availableGeometry();
    EXPECT_TRUE(workArea.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in "
        << workArea.width() << "x" << workArea.height();
    EXPECT_EQ(window.frameGeometry(), firstWindowFrame(workArea));
}
