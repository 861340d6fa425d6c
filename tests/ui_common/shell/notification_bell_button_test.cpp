// The bell: its badge follows the polled unread count, and pressing it opens the inbox.

#include "features/navigation/state/app_router.h"
#include "features/notifications/state/notification_provider.h"
#include "features/shell/ui/notification_bell_button.h"
#include "foundation/router/router.h"
#include "support/async_test.h"
#include "support/notification_session_fixture.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

using NotificationBellButtonTest = NotificationSessionFixture;

TEST_F(NotificationBellButtonTest, BadgeFollowsTheUnreadCount)
{
    auto router = makeAppRouter({}, {}, QStringLiteral("/backoffice/dashboard"));
    NotificationBellButton bell(container, *router);
    EXPECT_EQ(bell.toolTip(), QStringLiteral("Notifications"));
    EXPECT_EQ(bell.count(), 0) << "0 while no count has arrived";
    EXPECT_FALSE(bell.isRinging());
    EXPECT_EQ(bell.badgeText(), QString());

    const auto poller = container.read(notificationPollerProvider);
    struct Case {
        int unread;
        const char *badge;
    };
    const Case cases[] = {{5, "5"}, {99, "99"}, {100, "99+"}, {0, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unread);
        answerUnread(c.unread);
        await(poller->pollNow());
        EXPECT_EQ(bell.count(), c.unread);
        EXPECT_EQ(bell.isRinging(), c.unread > 0);
        EXPECT_EQ(bell.badgeText(), QString::fromUtf8(c.badge));
    }

    answerUnread(7);
    await(poller->pollNow());
    bell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bell));
    saveSnapshot(&bell, QStringLiteral("notification_bell_7"));

    QTest::mouseClick(&bell, Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/backoffice/notifications"));
    EXPECT_EQ(router->stack().size(), 1u) << "the inbox replaces the current pages";
}
