#include "data/local/qt_printers.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/route_error_page.h"
#include "ui_common/router/route_placeholder_page.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/router/shell_placeholder_frame.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

QString labelText(QWidget *page, const char *objectName)
{
    auto *label = page ? page->findChild<QLabel *>(QString::fromLatin1(objectName)) : nullptr;
    return label ? label->text() : u"<none>"_s;
}

// The frame the page is shown in, or null when it fills the window.
ShellPlaceholderFrame *frameOf(QWidget *page)
{
    for (QWidget *w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<ShellPlaceholderFrame *>(w))
            return frame;
    }
    return nullptr;
}

struct RouterViewFixture : ::testing::Test {
    std::unique_ptr<Router> router = makeAppRouter();
    RouterView view{*router};

    void SetUp() override
    {
        view.resize(800, 520);
        view.show();
    }

    RoutePlaceholderPage *placeholder() const
    {
        return qobject_cast<RoutePlaceholderPage *>(view.currentPage());
    }
    RouteErrorPage *notFound() const { return qobject_cast<RouteErrorPage *>(view.currentPage()); }
};

} // namespace

TEST_F(RouterViewFixture, ShowsPlaceholderPagesInsideTheirFrames)
{
    router->go(u"/"_s);
    ASSERT_NE(placeholder(), nullptr);
    EXPECT_EQ(placeholder()->screen(), u"PosScreen"_s);
    ASSERT_NE(frameOf(placeholder()), nullptr);
    EXPECT_EQ(frameOf(placeholder())->screen(), u"BackofficeShellScreen"_s);
    EXPECT_TRUE(placeholder()->isVisible());
    test::saveSnapshot(&view, u"router_backoffice_placeholder"_s);

    router->go(u"/backoffice/dashboard"_s);
    ASSERT_NE(placeholder(), nullptr);
    EXPECT_EQ(placeholder()->screen(), u"DashboardScreen"_s);
    EXPECT_EQ(frameOf(placeholder())->screen(), u"BackofficeShellScreen"_s);

    router->go(u"/inventory/counts"_s);
    ASSERT_NE(notFound(), nullptr);
    ASSERT_NE(frameOf(notFound()), nullptr);
    EXPECT_EQ(frameOf(notFound())->screen(), u"InventoryShellScreen"_s);
}

// A screen that is not built names nothing: the home locations show an empty page, every
// other location the page that leads home, and neither a class name nor a path.
TEST_F(RouterViewFixture, UnbuiltScreensShowNoClassNameAndNoPath)
{
    for (const char *home : {"/", "/backoffice/dashboard"}) {
        router->go(QString::fromLatin1(home));
        ASSERT_NE(placeholder(), nullptr) << home;
        EXPECT_EQ(test::shownTexts(&view), QStringList()) << home;
    }

    router->go(u"/orders/123/payments"_s);
    ASSERT_NE(notFound(), nullptr);
    EXPECT_EQ(test::shownTexts(&view),
              QStringList({u"Page not found"_s, u"/orders/123"_s, u"Go to Home"_s}));
    router->go(u"/inventory/counts"_s);
    EXPECT_EQ(test::shownTexts(&view),
              QStringList({u"Page not found"_s, u"/inventory/counts"_s, u"Go to Home"_s}))
        << "the frame that is not built names nothing either";
    QTest::mouseClick(notFound()->findChild<QPushButton *>(u"goHomeButton"_s), Qt::LeftButton);
    EXPECT_EQ(router->location(), u"/"_s);
    EXPECT_NE(placeholder(), nullptr);
}

TEST_F(RouterViewFixture, ShowsPageNotFoundAndGoesHome)
{
    router->go(u"/nowhere"_s);
    auto *error = qobject_cast<RouteErrorPage *>(view.currentPage());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(labelText(error, "errorHeading"), u"Page not found"_s);
    EXPECT_EQ(labelText(error, "errorLocation"), u"/nowhere"_s);
    EXPECT_EQ(error->findChild<QLabel *>(u"errorLocation"_s)->textFormat(), Qt::PlainText);
    test::saveSnapshot(&view, u"router_not_found"_s);

    auto *home = error->findChild<QPushButton *>(u"goHomeButton"_s);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->text(), u"Go to Home"_s);
    QTest::mouseClick(home, Qt::LeftButton);
    EXPECT_EQ(router->location(), u"/"_s);
    ASSERT_NE(placeholder(), nullptr);
    EXPECT_EQ(placeholder()->screen(), u"PosScreen"_s);
}

TEST_F(RouterViewFixture, KeepsPagesBelowAndMakesChangedOnesAfresh)
{
    router->go(u"/"_s);
    QPointer<QWidget> pos = view.currentPage();
    QPointer<ShellPlaceholderFrame> frame = frameOf(pos);

    router->push(u"/backoffice/orders"_s);
    EXPECT_NE(notFound(), nullptr) << "the orders hub is not registered here";
    EXPECT_EQ(frameOf(view.currentPage()), frame.data());
    router->push(u"/cart"_s);
    EXPECT_EQ(frameOf(view.currentPage()), nullptr);

    router->pop();
    router->pop();
    EXPECT_EQ(view.currentPage(), pos.data());
    EXPECT_TRUE(pos->isVisible());

    // Another invitation token is another invitation.
    router->go(u"/staff-invitation?token=a"_s);
    QPointer<QWidget> first = view.currentPage();
    router->go(u"/staff-invitation?token=a"_s);
    EXPECT_EQ(view.currentPage(), first.data());
    router->go(u"/staff-invitation?token=b"_s);
    EXPECT_NE(view.currentPage(), first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(pos.isNull());
}

TEST(RouterView, UsesRegisteredScreensAndFrames)
{
    auto router = makeAppRouter({}, {}, u"/backoffice/dashboard"_s);
    ScreenRegistry registry;
    registry.addScreen(u"DashboardScreen"_s, [](const RouterPage &page, Router &) -> QWidget * {
        auto *label = new QLabel(u"dashboard at "_s + page.state.location);
        label->setObjectName(u"dashboard"_s);
        return label;
    });
    registry.addShell(u"BackofficeShellScreen"_s,
                      [](const RouterPage &, Router &, QWidget *content) -> QWidget * {
                          auto *frame = new QWidget;
                          frame->setObjectName(u"realShell"_s);
                          (new QVBoxLayout(frame))->addWidget(content);
                          return frame;
                      });
    RouterView view(*router, registry);
    QWidget *page = view.currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), u"dashboard"_s);
    EXPECT_EQ(static_cast<QLabel *>(page)->text(), u"dashboard at /backoffice/dashboard"_s);
    EXPECT_NE(view.findChild<QWidget *>(u"realShell"_s), nullptr);
    EXPECT_EQ(frameOf(page), nullptr);
}

// A staged view makes nothing in its constructor, then one level of pages a turn, and shows a
// screen only in the turn after the one that made it: no turn both builds and lays out.
TEST(RouterView, AStagedViewMakesItsFirstPagesOneTurnAtATime)
{
    auto router = makeAppRouter({}, {}, u"/backoffice/dashboard"_s);
    ScreenRegistry registry;
    int made = 0;
    registry.addScreen(u"DashboardScreen"_s, [&made](const RouterPage &, Router &) -> QWidget * {
        ++made;
        auto *label = new QLabel(u"dashboard"_s);
        label->setObjectName(u"dashboard"_s);
        return label;
    });
    registry.addShell(u"BackofficeShellScreen"_s,
                      [](const RouterPage &, Router &, QWidget *content) -> QWidget * {
                          auto *frame = new QWidget;
                          frame->setObjectName(u"realShell"_s);
                          (new QVBoxLayout(frame))->addWidget(content);
                          return frame;
                      });
    RouterView view(*router, registry, nullptr, RouterView::FirstMount::staged);
    view.resize(640, 480);
    view.show();
    const auto oneTurn = [&view] { QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall); };

    EXPECT_EQ(view.currentPage(), nullptr);
    EXPECT_EQ(view.findChild<QWidget *>(u"realShell"_s), nullptr);

    oneTurn();
    EXPECT_NE(view.findChild<QWidget *>(u"realShell"_s), nullptr);
    EXPECT_EQ(made, 0) << "the shell's pages wait for the next turn";

    oneTurn();
    ASSERT_EQ(made, 1);
    QPointer<QWidget> page = view.currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible()) << "made, not yet shown";
    EXPECT_NE(view.findChild<QWidget *>(u"dashboard"_s), nullptr)
        << "made under its stack, so it is not polished twice";

    oneTurn();
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(made, 1);

    // Once staged, a navigation mounts at once.
    router->go(u"/backoffice/dashboard?tab=2"_s);
    router->push(u"/cart"_s);
    EXPECT_NE(view.currentPage(), page.data());
    EXPECT_TRUE(view.currentPage()->isVisible());
}

// A route changed while the first pages are still being made ends on the new route's page; the
// page made for the old one goes.
TEST(RouterView, ARouteChangedWhileStagingEndsOnTheNewPage)
{
    auto router = makeAppRouter({}, {}, u"/backoffice/dashboard"_s);
    ScreenRegistry registry;
    QPointer<QWidget> dashboard;
    registry.addScreen(u"DashboardScreen"_s,
                       [&dashboard](const RouterPage &, Router &) -> QWidget * {
                           dashboard = new QLabel(u"dashboard"_s);
                           return dashboard;
                       });
    RouterView view(*router, registry, nullptr, RouterView::FirstMount::staged);
    view.show();
    QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
    ASSERT_NE(dashboard, nullptr);

    router->go(u"/cart"_s);
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dashboard.isNull());
    ASSERT_NE(view.currentPage(), nullptr);
    EXPECT_TRUE(view.currentPage()->isVisible());
}

// A placed screen is made under the stack it is shown in, staged or not, and never moved; a
// hub's copy of the table makes it without a parent.
TEST(RouterView, APlacedScreenIsMadeUnderItsStackAndNeverMoved)
{
    struct ParentChanges : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::ParentChange)
                ++count;
            return false;
        }
    };
    auto router = makeAppRouter({}, {}, u"/backoffice/dashboard"_s);
    ScreenRegistry registry;
    ParentChanges changes;
    QList<QWidget *> parents;
    registry.addPlacedScreen(u"DashboardScreen"_s,
                             [&](const RouterPage &, Router &, QWidget *parent) -> QWidget * {
                                 parents << parent;
                                 auto *label = new QLabel(u"dashboard"_s, parent);
                                 label->installEventFilter(&changes);
                                 return label;
                             });
    for (const RouterView::FirstMount mount :
         {RouterView::FirstMount::staged, RouterView::FirstMount::atOnce}) {
        parents.clear();
        changes.count = 0;
        RouterView view(*router, registry, nullptr, mount);
        view.resize(640, 480);
        view.show();
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
        QWidget *page = view.currentPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        ASSERT_EQ(parents.size(), 1);
        EXPECT_NE(parents.first(), nullptr);
        EXPECT_EQ(page->parentWidget(), parents.first());
        EXPECT_EQ(changes.count, 0) << "moved after it was made";
    }
    const ScreenRegistry::ScreenFactory tabs = registry.registeredPages();
    parents.clear();
    const std::unique_ptr<QWidget> tab(tabs(router->stack().back().pages.back(), *router));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(parents, QList<QWidget *>{nullptr});
}
