#include "ui_common/pull_to_refresh.h"

#include "ui_common/touch_gestures.h"

#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtGui/QWheelEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <variant>
#include <vector>

using namespace kelvra;

namespace {

// Counts what reaches the viewport after the watcher, to show the watcher takes nothing.
class PullEventCounter : public QObject {
public:
    int events = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

struct Wheel {
    int notches; // of 120, positive pulls down
};
struct Drag {
    int fromY;
    int toY;
};
struct ScrollTo {
    int value;
};
using PullStep = std::variant<Wheel, Drag, ScrollTo>;

class PullToRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 60; ++i)
            model.appendRow(new QStandardItem(QStringLiteral("Session %1").arg(i)));
        view.setModel(&model);
        view.setUniformItemSizes(true);
        view.resize(300, 300);
        // Installed first, so it sees an event only after the watcher let it through.
        view.viewport()->installEventFilter(&counter);
        watcher = new PullToRefreshWatcher(&view);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_GT(view.verticalScrollBar()->maximum(), 0);
    }

    int sent = 0;
    void run(const PullStep &step)
    {
        QWidget *viewport = view.viewport();
        if (const auto *wheel = std::get_if<Wheel>(&step)) {
            // One notch at a time, as a mouse wheel sends them; the list scrolls up only
            // while it is not at the top.
            for (int i = 0; i < std::abs(wheel->notches); ++i) {
                const QPoint at(150, 150);
                QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(),
                                  QPoint(0, wheel->notches > 0 ? 120 : -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(viewport, &event);
                ++sent;
            }
        } else if (const auto *drag = std::get_if<Drag>(&step)) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(150, drag->fromY));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(150, drag->toY));
            sent += 2;
        } else {
            view.verticalScrollBar()->setValue(std::get<ScrollTo>(step).value);
        }
    }

    QStandardItemModel model;
    QListView view;
    PullEventCounter counter;
    PullToRefreshWatcher *watcher = nullptr;
};

} // namespace

// Wheel travel upwards at the top adds up to three notches per refresh; a notch downwards or
// a list scrolled away starts the count again. A press at the top released at least the
// pull distance lower refreshes; a press made while scrolled down never does. Every event
// still reaches the list.
TEST_F(PullToRefreshTest, RefreshesOnEnoughPullAtTheTopOnly)
{
    const int drag = int(gesture::kPullRefreshDistance);
    const struct {
        const char *name;
        std::vector<PullStep> steps;
        int refreshes;
    } cases[] = {
        {"three notches at the top", {Wheel{3}}, 1},
        {"two notches are not enough", {Wheel{2}}, 0},
        {"six notches are two pulls", {Wheel{6}}, 2},
        {"a notch down starts again", {Wheel{2}, Wheel{-1}, ScrollTo{0}, Wheel{2}}, 0},
        {"wheel while scrolled down", {ScrollTo{5}, Wheel{1}, Wheel{3}}, 0},
        {"drag the pull distance", {Drag{20, 20 + drag}}, 1},
        {"drag one pixel short", {Drag{20, 20 + drag - 1}}, 0},
        {"drag upwards", {Drag{200, 200 - drag}}, 0},
        {"press made while scrolled down", {ScrollTo{5}, Drag{20, 20 + drag}}, 0},
        {"each release ends its press", {Drag{20, 20 + drag}, Drag{20, 20}}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        view.verticalScrollBar()->setValue(0);
        // A fresh watcher per case, so no count carries over.
        delete watcher;
        watcher = new PullToRefreshWatcher(&view);
        QSignalSpy refreshed(watcher, &PullToRefreshWatcher::refreshRequested);
        counter.events = 0;
        sent = 0;
        for (const PullStep &step : c.steps)
            run(step);
        EXPECT_EQ(refreshed.count(), c.refreshes);
        EXPECT_EQ(counter.events, sent);
    }
}

// The watcher goes with its list: deleting the list takes the watcher along.
TEST_F(PullToRefreshTest, BelongsToTheListItWatches)
{
    auto *list = new QListView;
    QPointer<PullToRefreshWatcher> owned = new PullToRefreshWatcher(list);
    EXPECT_EQ(owned->parent(), list);
    delete list;
    EXPECT_TRUE(owned.isNull());
}
