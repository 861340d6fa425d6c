#include "services/multi_window/customer_display_bounds.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace kelvra;

namespace {

DisplayMonitor workAreaMonitor(QPointF at, QSizeF work)
{
    return DisplayMonitor{at, QSizeF(work.width(), work.height() + 40), work};
}

QString boundsFailure(const QList<DisplayMonitor> &monitors, int index, bool fullScreen)
{
    try {
        customerDisplayBounds(monitors, index, fullScreen);
    } catch (const std::logic_error &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

TEST(CustomerDisplayBounds, WindowedIsCentredAndClampedFullScreenTakesTheMonitor)
{
    struct Case {
        QSizeF work;
        QRectF expected;
    };
    const Case cases[] = {
        {{1920, 1040}, {2380, 160, 1000, 720}},
        {{1280, 720}, {1920 + 140, 60, 1000, 600}},
        {{700, 500}, {1920, 0, 700, 500}}, // smaller than the minimum: the whole work area
        {{1023.75, 750}, {1920 + 102.375, 75, 819, 600}},
    };
    for (const Case &c : cases) {
        const QList<DisplayMonitor> monitors{workAreaMonitor({0, 0}, {1920, 1040}),
                                             workAreaMonitor({1920, 0}, c.work)};
        EXPECT_EQ(customerDisplayBounds(monitors, 1, false), c.expected) << c.work.width();
    }
    const QList<DisplayMonitor> two{workAreaMonitor({0, 0}, {1920, 1040}),
                                    workAreaMonitor({1920, 0}, {1920, 1040})};
    EXPECT_EQ(customerDisplayBounds(two, 1, true), QRectF(1920, 0, 1920, 1080));
    // Without a work area size the full size stands in.
    const QList<DisplayMonitor> noWork{
        DisplayMonitor{QPointF(0, 0), QSizeF(1280, 720), std::nullopt}};
    EXPECT_EQ(customerDisplayBounds(noWork, 0, false), QRectF(140, 60, 1000, 600));
}

TEST(CustomerDisplayBounds, UnusableMonitorsFailWithTheUsersSentence)
{
    const QList<DisplayMonitor> two{workAreaMonitor({0, 0}, {1920, 1040}),
                                    workAreaMonitor({1920, 0}, {1920, 1040})};
    const QString unavailable = QStringLiteral(
        "Bad state: Monitor %1 is unavailable. Enable extended displays in Windows and select an "
        "available monitor.");
    EXPECT_EQ(boundsFailure(two, 2, true), unavailable.arg(3));
    EXPECT_EQ(boundsFailure(two, -1, false), unavailable.arg(0));
    EXPECT_EQ(boundsFailure({}, 0, true), unavailable.arg(1));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString badBounds =
        QStringLiteral("Bad state: The selected monitor did not report valid screen bounds.");
    for (const DisplayMonitor &monitor :
         {DisplayMonitor{std::nullopt, QSizeF(1920, 1080), std::nullopt},
          DisplayMonitor{QPointF(nan, 0), QSizeF(1920, 1080), std::nullopt},
          DisplayMonitor{QPointF(0, 0), QSizeF(0, 1080), std::nullopt},
          DisplayMonitor{QPointF(0, 0), std::nullopt, QSizeF(1920, 1040)}}) {
        EXPECT_EQ(boundsFailure({monitor}, 0, true), badBounds);
    }
    const DisplayMonitor noWorkArea{QPointF(0, 0), QSizeF(1920, 1080), QSizeF(1920, 0)};
    EXPECT_EQ(boundsFailure({noWorkArea}, 0, false),
              QStringLiteral("Bad state: The selected monitor did not report a valid work area."));
    EXPECT_EQ(customerDisplayBounds({noWorkArea}, 0, true), QRectF(0, 0, 1920, 1080));
}
