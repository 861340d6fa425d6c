// The notification entries wired together: the session check, the count and arrival
// streams, the sign-in lifecycle and what the store clear-all discards.

#include "features/notifications/state/notification_provider.h"

#include "support/async_test.h"
#include "support/notification_session_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kUnreadCountPath = QStringLiteral("/api/v1/notifications/unread-count");

FakeResponse unreadCountAnswer(int count)
{
    return FakeResponse::json(200, {{"data", {{"unread", count}}}});
}

using NotificationProvidersTest = NotificationSessionFixture;

} // namespace

TEST(NotificationsSupported, NeedsASelectedStoreThatIsNotARestaurant)
{
    const StoreModel store({.id = "7", .name = "Reef Mart"});
    EXPECT_TRUE(notificationsSupported(AuthState({.selectedStore = store})));
    EXPECT_TRUE(notificationsSupported(
        AuthState({.selectedStore = store, .selectedStoreBackend = StoreBackend::retail})));
    EXPECT_FALSE(notificationsSupported(
        AuthState({.selectedStore = store, .selectedStoreBackend = StoreBackend::restaurant})));
    EXPECT_FALSE(notificationsSupported(AuthState({.selectedStoreBackend = StoreBackend::retail})));
}

TEST_F(NotificationProvidersTest, StreamsCarryEveryCountAndEveryRise)
{
    retail.onSequence("GET", kUnreadCountPath,
                      {unreadCountAnswer(1), unreadCountAnswer(3), unreadCountAnswer(5)});
    std::vector<int> arrivals;
    const auto arrivalSub =
        container.listen(arrivalsProvider, [&](const AsyncValue<NotificationArrival> *,
                                               const AsyncValue<NotificationArrival> &v) {
            if (const auto *arrival = v.valueOrNull())
                arrivals.push_back(arrival->increase);
        });
    const auto countSub = container.listen(unreadCountProvider,
                                           [](const AsyncValue<int> *, const AsyncValue<int> &) {});
    EXPECT_EQ(unreadCountOf(container.read(unreadCountProvider)), 0);

    const auto poller = container.read(notificationPollerProvider);
    for (int i = 0; i < 3; ++i)
        await(poller->pollNow());
    EXPECT_EQ(unreadCountOf(container.read(unreadCountProvider)), 5);
    EXPECT_EQ(arrivals, (std::vector<int>{2, 2})) << "two equal rises are two arrivals";
}

TEST_F(NotificationProvidersTest, LifecycleStartsAndStopsThePoller)
{
    retail.onJson("GET", kUnreadCountPath, {{"data", {{"unreadCountAnswer", 2}}}});
    const auto lifecycle = container.read(notificationLifecycleProvider);
    const auto poller = container.read(notificationPollerProvider);
    await(lifecycle->initialise());
    EXPECT_FALSE(poller->isRunning()) << "stopped until the first sign-in";

    await(lifecycle->onLogin());
    EXPECT_TRUE(poller->isRunning());
    EXPECT_TRUE(lifecycle->isRegistered());

    await(lifecycle->onLogout());
    EXPECT_FALSE(poller->isRunning());
    EXPECT_FALSE(lifecycle->isRegistered());
    EXPECT_FALSE(container.read(isPushSupportedProvider));
    EXPECT_TRUE(waitUntil([&] { return poller->tasks().isIdle(); }));
}

TEST_F(NotificationProvidersTest, ClearAllDisposesThePollerAndForgetsTheFeed)
{
    retail.onJson("GET", kUnreadCountPath, {{"data", {{"unreadCountAnswer", 2}}}});
    retail.onJson("GET", QStringLiteral("/api/v1/notifications"),
                  {{"data", {{{"id", "a"}, {"type", "low_stock"}}}}});
    const auto feedSub = container.listen(notificationFeedProvider,
                                          [](const AsyncValue<QList<AppNotification>> *,
                                             const AsyncValue<QList<AppNotification>> &) {});
    ASSERT_TRUE(waitUntil([&] { return container.read(notificationFeedProvider).hasValue(); }));
    const auto old = container.read(notificationPollerProvider);
    await(container.read(notificationLifecycleProvider)->onLogin());
    ASSERT_TRUE(old->isRunning());

    container.invalidateTagged(QStringLiteral("store"));
    EXPECT_TRUE(old->isClosed());
    EXPECT_FALSE(old->isRunning());
    const auto fresh = container.read(notificationPollerProvider);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(fresh->isRunning());
    EXPECT_FALSE(container.read(notificationFeedProvider).hasValue())
        << "nothing of the old store shows while reloading";
    // The feed reloads on a new repository; let it land before the container goes.
    EXPECT_TRUE(waitUntil([&] { return container.read(notificationFeedProvider).hasValue(); }));
    EXPECT_TRUE(waitUntil([&] { return old->tasks().isIdle() && fresh->tasks().isIdle(); }));
}
