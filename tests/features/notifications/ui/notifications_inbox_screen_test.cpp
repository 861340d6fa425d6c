// The inbox offscreen against a loopback backend: its feed states, opening a notification
// (read mark first, then the link), mark all read, and the refresh that polls the count.

#include "features/navigation/state/app_router.h"
#include "features/notifications/state/notification_provider.h"
#include "features/notifications/ui/notification_screens.h"
#include "features/notifications/ui/notification_tile.h"
#include "features/notifications/ui/notifications_inbox_screen.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/notification_session_fixture.h"
#include "support/started_work.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kFeed = QStringLiteral("/api/v1/notifications");
const QString kUnread = QStringLiteral("/api/v1/notifications/unread-count");
const QString kRead = QStringLiteral("/api/v1/notifications/:id/read");
const QString kReadAll = QStringLiteral("/api/v1/notifications/read-all");

// The fake clock's "now" is 2026-12-15 09:00 local time.
Json feed()
{
    return {{"data",
             {{{"id", "n1"},
               {"type", "order.created"},
               {"data",
                {{"order_number", 1042}, {"message", "Pickup at 10:30"}, {"url", "/orders/42"}}},
               {"read_at", nullptr},
               {"created_at", "2026-12-15T08:55:00"}},
              {{"id", "n2"},
               {"type", "App\\Notifications\\LowStockAlert"},
               {"data",
                {{"title", "<b>Milk</b> is low"},
                 {"body", "Only 3 cartons left in the back store; reorder soon so the "
                          "morning shelf is not empty."}}},
               {"read_at", "2026-12-14T10:00:00"},
               {"created_at", "2026-12-14T07:00:00"}},
              {{"id", "n3"},
               {"type", "PaymentFailed"},
               {"data", Json::object()},
               {"read_at", "2026-12-01T10:00:00"},
               {"created_at", "2026-11-30T12:00:00"}}}}};
}

class NotificationsInboxTest : public NotificationSessionFixture {
protected:
    NotificationsInboxTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        container.overrideProvider(externalUrlOpenerProvider, [this](Ref &) -> ExternalUrlOpener {
            return [this](const QUrl &url) {
                opened.append(url);
                return true;
            };
        });
        retail.onJson("GET", kFeed, feed());
        answerUnread(0);
        retail.onJson("POST", kRead, Json::object());
        retail.onJson("POST", kReadAll, Json::object());
    }
    ~NotificationsInboxTest() override
    {
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    NotificationsInboxScreen *show()
    {
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/notifications"));
        ScreenRegistry registry;
        addNotificationScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(480, 640);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return qobject_cast<NotificationsInboxScreen *>(view->currentPage());
    }
    bool waitForState(NotificationsInboxScreen *screen, NotificationsInboxScreen::BodyState state)
    {
        return waitUntil([&] { return screen->bodyState() == state; });
    }
    // This screen's work, not the whole process's: a task another test's holder keeps for its
    // lifetime is not this test's to wait for.
    void settle() { settleStartedWork(); }
    QString messageText(NotificationsInboxScreen *screen, const char *name) const
    {
        auto *label = screen->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;
    QList<QUrl> opened;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(NotificationsInboxTest, IsTheScreenOfItsRouteAndListsTheFeed)
{
    NotificationsInboxScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitForState(screen, NotificationsInboxScreen::BodyState::list));

    const auto tiles = screen->tiles();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0]->titleLabel()->text(), QStringLiteral("New order #1042"));
    EXPECT_TRUE(tiles[0]->titleLabel()->font().bold());
    EXPECT_TRUE(tiles[0]->showsUnreadMark());
    EXPECT_EQ(tiles[0]->iconKind(), NotificationIconKind::receipt);
    EXPECT_EQ(tiles[0]->timeLabel()->text(), QStringLiteral("5m ago"));
    // Server text is never rendered as markup.
    EXPECT_EQ(tiles[1]->titleLabel()->text(), QStringLiteral("<b>Milk</b> is low"));
    EXPECT_EQ(tiles[1]->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(tiles[1]->titleLabel()->font().bold());
    EXPECT_EQ(tiles[1]->iconKind(), NotificationIconKind::warehouse);
    EXPECT_LE(tiles[1]->subtitleLabel()->text().count(QLatin1Char('\n')), 1);
    EXPECT_EQ(tiles[2]->titleLabel()->text(), QStringLiteral("Payment Failed"));
    EXPECT_EQ(tiles[2]->subtitleLabel(), nullptr);
    EXPECT_EQ(tiles[2]->timeLabel()->text(), QStringLiteral("2026-11-30"));
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("per_page")), "25");

    EXPECT_EQ(screen->refreshButton()->toolTip(), QStringLiteral("Refresh"));
    EXPECT_FALSE(screen->markAllReadButton()->isEnabled())
        << "the unread count is still 0, whatever the tiles show";
    saveSnapshot(view.get(), QStringLiteral("notifications_inbox_light"));
}

TEST_F(NotificationsInboxTest, TappingAnUnreadTileMarksItReadThenNavigates)
{
    NotificationsInboxScreen *screen = show();
    ASSERT_TRUE(waitForState(screen, NotificationsInboxScreen::BodyState::list));
    int readMarksAtNavigation = -1;
    int pollsAtNavigation = -1;
    QObject::connect(router.get(), &Router::changed, [&] {
        readMarksAtNavigation = retail.count("POST", kRead);
        pollsAtNavigation = retail.count("GET", kUnread);
    });

    QTest::mouseClick(screen->tiles()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/orders/42"); }));
    EXPECT_EQ(retail.requests("POST", kRead).at(0).path, "/api/v1/notifications/n1/read");
    EXPECT_EQ(readMarksAtNavigation, 1);
    EXPECT_EQ(pollsAtNavigation, 1) << "the bell is updated before leaving";
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", kFeed) == 2; }))
        << "the feed was reloaded";
    EXPECT_EQ(router->stack().size(), 1u) << "the location replaces the inbox";
    settle();
}

TEST_F(NotificationsInboxTest, AFailedReadMarkStillFollowsTheLink)
{
    retail.onJson("POST", kRead, {{"message", "nope"}}, 500);
    NotificationsInboxScreen *screen = show();
    ASSERT_TRUE(waitForState(screen, NotificationsInboxScreen::BodyState::list));
    QTest::mouseClick(screen->tiles()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/orders/42"); }));
    EXPECT_EQ(retail.count("GET", kUnread), 0) << "the steps after the failure are skipped";
    settle();
}

TEST_F(NotificationsInboxTest, ReadTileWithoutALinkDoesNothingAndUnsafeLinksAreRefused)
{
    Json body = feed();
    body["data"][1]["data"]["url"] = "file:///etc/passwd";
    body["data"][2]["data"]["url"] = "https://shop.example.com/orders/7";
    retail.onJson("GET", kFeed, body);
    NotificationsInboxScreen *screen = show();
    ASSERT_TRUE(waitForState(screen, NotificationsInboxScreen::BodyState::list));
    retail.clearRequests();

    QTest::mouseClick(screen->tiles()[1], Qt::LeftButton);
    settle();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(router->location(), QStringLiteral("/backoffice/notifications"));

    QTest::mouseClick(screen->tiles()[2], Qt::LeftButton);
    settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://shop.example.com/orders/7")));
    EXPECT_EQ(router->location(), QStringLiteral("/backoffice/notifications"));
    EXPECT_TRUE(retail.requests().isEmpty()) << "read notifications are not marked again";

    body["data"][2]["data"].erase("url");
    retail.onJson("GET", kFeed, body);
    screen->refresh();
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kUnread) == 1; }));
    settle();
    retail.clearRequests();
    QTest::mouseClick(screen->tiles()[2], Qt::LeftButton);
    settle();
    EXPECT_TRUE(retail.requests().isEmpty());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(NotificationsInboxTest, FeedStatesLoadingErrorRetryAndEmpty)
{
    retail.on("GET", kFeed, FakeResponse::json(200, feed()).withDelay(2s));
    NotificationsInboxScreen *screen = show();
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_EQ(screen->bodyState(), NotificationsInboxScreen::BodyState::loading);
    clock.advance(2s);
    ASSERT_TRUE(waitForState(screen, NotificationsInboxScreen::BodyState::list));

    // A failing reload: the error shows, and the count is not polled.
    retail.onJson("GET", kFeed, {{"message", "Store closed"}}, 403);
    screen->refreshButton()->click();
    ASSERT_TRUE(waitForState(screen, NotificationsInboxScreen::BodyState::error));
    EXPECT_EQ(messageText(screen, "messageTitle"), QStringLiteral("Failed to load notifications"));
    EXPECT_TRUE(messageText(screen, "messageDetail").contains(QStringLiteral("Store closed")));
    settle();
    EXPECT_EQ(retail.count("GET", kUnread), 0);

    retail.onJson("GET", kFeed, {{"data", Json::array()}});
    ASSERT_NE(screen->retryButton(), nullptr);
    screen->retryButton()->click();
    ASSERT_TRUE(waitForState(screen, NotificationsInboxScreen::BodyState::empty));
    EXPECT_EQ(messageText(screen, "messageTitle"), QStringLiteral("No notifications yet"));
    EXPECT_EQ(messageText(screen, "messageDetail"),
              QStringLiteral("Storefront orders and other alerts will show up here."));
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kUnread) == 1; }))
        << "a good reload polls the count";
    settle();
}

TEST_F(NotificationsInboxTest, MarkAllReadFollowsTheCountAndReportsAFailure)
{
    answerUnread(2);
    NotificationsInboxScreen *screen = show();
    ASSERT_TRUE(waitForState(screen, NotificationsInboxScreen::BodyState::list));
    await(container.read(notificationPollerProvider)->pollNow());
    EXPECT_TRUE(screen->markAllReadButton()->isEnabled());

    retail.onJson("POST", kReadAll, {{"message", "Try later"}}, 429);
    screen->markAllReadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return view->findChild<SnackBar *>() != nullptr; }));
    EXPECT_TRUE(view->findChild<SnackBar *>()->text().startsWith(
        QStringLiteral("Failed to mark all read: ")));
    EXPECT_TRUE(view->findChild<SnackBar *>()->text().contains(QStringLiteral("Try later")));
    EXPECT_EQ(retail.count("GET", kFeed), 1) << "a failure changes nothing";

    retail.onJson("POST", kReadAll, Json::object());
    answerUnread(0);
    screen->markAllReadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->markAllReadButton()->isEnabled(); }));
    EXPECT_EQ(retail.count("POST", kReadAll), 2);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kFeed) == 2; }));
    settle();
}
