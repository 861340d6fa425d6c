// The reservations page's holder over the restaurant client on loopback, on a fake clock: the
// Clock's day asked once with the queue, each tab keeping its own list and error, the tabs'
// orders, an action that refreshes both lists after success and none after a failure, a row
// without an id sending nothing, and the clear-all.

#include "features/restaurant/guests/state/reservations_provider.h"

#include "foundation/constants/storage_keys.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

Json reservationsTestBooking(const char *id, const char *time, const char *status = "pending")
{
    return Json{{"id", id},
                {"store_id", "21"},
                {"guest_name", std::string("Guest ") + id},
                {"party_size", 2},
                {"reservation_date", "2026-12-15"},
                {"reservation_time", time},
                {"status", status}};
}

Json reservationsTestParty(const char *id, int position)
{
    return Json{
        {"id", id},        {"store_id", "21"},           {"guest_name", "Party"},
        {"party_size", 2}, {"queue_position", position}, {"joined_at", "2026-12-15T10:00:00Z"}};
}

class ReservationsProviderTest : public SessionHolderFixture {
protected:
    ReservationsProviderTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        restaurant.onJson("GET", u"/api/v1/reservations"_s,
                          Json{{"data",
                                {reservationsTestBooking("late", "21:00:00"),
                                 reservationsTestBooking("early", "18:00:00"),
                                 reservationsTestBooking("same", "21:00:00")}}});
        restaurant.onJson(
            "GET", u"/api/v1/waitlist"_s,
            Json{
                {"data", {reservationsTestParty("second", 2), reservationsTestParty("first", 1)}}});
        // Kept watched, as the page keeps it.
        m_subscription = container.listen(
            reservationsProvider, [](const ReservationsState *, const ReservationsState &) {});
    }
    std::shared_ptr<ReservationsNotifier> holder()
    {
        return container.notifier(reservationsProvider);
    }
    ReservationsState now() { return container.read(reservationsProvider); }
    static QStringList idsOf(const QList<ReservationModel> &rows)
    {
        QStringList ids;
        for (const ReservationModel &row : rows)
            ids << row.id();
        return ids;
    }

private:
    Subscription m_subscription;
};

} // namespace

TEST_F(ReservationsProviderTest, LoadsTheClocksDayAndTheQueueOnceEachInTheirOrders)
{
    EXPECT_TRUE(reservationsProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    EXPECT_TRUE(await(holder()->refreshAll()));
    const QString today = clock.now().toLocalTime().date().toString(u"yyyy-MM-dd"_s);
    ASSERT_EQ(restaurant.count("GET", u"/api/v1/reservations"_s), 1);
    EXPECT_EQ(restaurant.requests("GET", u"/api/v1/reservations"_s)[0].queryValue(u"date"_s),
              today);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/waitlist"_s), 1);
    ASSERT_TRUE(now().today.rows);
    EXPECT_EQ(idsOf(*now().today.rows), (QStringList{u"early"_s, u"late"_s, u"same"_s}));
    ASSERT_TRUE(now().waitlist.rows);
    EXPECT_EQ(now().waitlist.rows->first().id(), u"first"_s);
}

TEST_F(ReservationsProviderTest, AFailedTabKeepsItsListAndLeavesTheOtherAlone)
{
    await(holder()->refreshAll());
    restaurant.onJson("GET", u"/api/v1/waitlist"_s, Json{{"message", "Queue offline"}}, 500);
    EXPECT_FALSE(await(holder()->refreshAll()));
    EXPECT_FALSE(now().today.error);
    ASSERT_TRUE(now().waitlist.error);
    EXPECT_TRUE(now().waitlist.error->contains(u"Queue offline"_s))
        << now().waitlist.error->toStdString();
    EXPECT_EQ(now().waitlist.rows->size(), 2);
}

TEST_F(ReservationsProviderTest, ASuccessfulActionRefreshesBothListsAndAFailureNothing)
{
    await(holder()->refreshAll());
    restaurant.clearRequests();
    restaurant.onJson("POST", u"/api/v1/reservations/:id/seat"_s,
                      Json{{"data", reservationsTestBooking("early", "18:00:00", "seated")}});
    EXPECT_EQ(await(holder()->seat(u"early"_s, u"t1"_s)), std::nullopt);
    EXPECT_EQ(restaurant.lastRequest().body.toStdString(), R"({"table_id":"t1"})");
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.count("GET", u"/api/v1/reservations"_s) == 1 &&
               restaurant.count("GET", u"/api/v1/waitlist"_s) == 1 && !now().today.isLoading;
    }));

    restaurant.clearRequests();
    restaurant.onJson("POST", u"/api/v1/reservations/:id/no-show"_s,
                      Json{{"message", "Already seated"}}, 422);
    const std::optional<QString> failure = await(holder()->markNoShow(u"early"_s));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(u"Already seated"_s)) << failure->toStdString();
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/reservations"_s), 0);
}

TEST_F(ReservationsProviderTest, ARowWithoutAnIdSendsNothing)
{
    await(holder()->refreshAll());
    restaurant.clearRequests();
    using Action = std::function<QCoro::Task<std::optional<QString>>()>;
    const Action actions[] = {
        [this] { return holder()->confirm(QString()); },
        [this] { return holder()->seat(QString(), u"t1"_s); },
        [this] { return holder()->markNoShow(QString()); },
        [this] { return holder()->notifyWaitlistGuest(QString()); },
        [this] { return holder()->seatWaitlistGuest(QString(), u"t1"_s); },
        [this] { return holder()->removeFromWaitlist(QString()); },
    };
    for (const Action &action : actions)
        EXPECT_TRUE(await(action()));
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(ReservationsProviderTest, TheClearAllForgetsTheDay)
{
    await(holder()->refreshAll());
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        await(step(&container, LifeToken()));
    EXPECT_EQ(now(), ReservationsState{});
}
