// The reservation and waitlist clients over the restaurant connection as the container builds
// them: the requests in their key order, the answers read whole or not at all, and the demo
// bistro answering bookings, availability and a resent create as the server would.

#include "data/api/restaurant/reservation_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/api/restaurant/waitlist_api_provider.h"
#include "data/repositories/restaurant/reservation_repository.h"

#include "support/backend_session_fixture.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json reservationAnswer(const char *id, const char *status = "pending")
{
    return Json{{"id", id},
                {"store_id", "21"},
                {"guest_name", "Ana"},
                {"party_size", 2},
                {"reservation_date", "2025-03-14"},
                {"reservation_time", "19:30:00"},
                {"status", status}};
}

class ReservationApiTest : public test::BackendSessionFixture {
protected:
    ReservationApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }

    ReservationApi &api()
    {
        if (!m_api)
            m_api = container.read(reservationApiProvider);
        return *m_api;
    }
    WaitlistRepository &waitlistPage()
    {
        if (!m_waitlist)
            m_waitlist = container.read(waitlistRepositoryProvider);
        return *m_waitlist;
    }
    test::RecordedRequest last() const { return restaurant.lastRequest(); }

private:
    std::shared_ptr<ReservationApi> m_api;
    std::shared_ptr<WaitlistRepository> m_waitlist;
};

} // namespace

TEST_F(ReservationApiTest, ListsAreReadWholeOrNotAtAll)
{
    restaurant.onJson("GET", u"/api/v1/reservations"_s, Json{{"data", Json::array()}});
    EXPECT_TRUE(test::await(api().getReservations(u"2025-03-14"_s)).isEmpty());
    EXPECT_EQ(last().queryValue(u"date"_s), u"2025-03-14"_s);

    const struct {
        Json body;
        const char *why;
    } refused[] = {
        {Json{{"data", nullptr}}, "data null"},
        {Json{{"data", {reservationAnswer("a"), reservationAnswer("b", "arrived")}}},
         "one status outside the set"},
        {Json{{"data", {reservationAnswer("a"), 5}}}, "an element not an object"},
    };
    for (const auto &c : refused) {
        restaurant.onJson("GET", u"/api/v1/reservations"_s, c.body);
        EXPECT_ANY_THROW(test::await(api().getReservations(u"2025-03-14"_s))) << c.why;
    }

    // A party that gave no phone is still part of the queue.
    restaurant.onJson("GET", u"/api/v1/waitlist"_s,
                      Json{{"data",
                            {{{"id", "wl-1"},
                              {"store_id", "21"},
                              {"guest_name", "Aisha"},
                              {"party_size", 3},
                              {"joined_at", "2025-03-14T18:00:00Z"}}}}});
    const QList<WaitlistEntryModel> queue = test::await(api().getWaitlist());
    ASSERT_EQ(queue.size(), 1);
    EXPECT_FALSE(queue[0].phone().has_value());
}

TEST_F(ReservationApiTest, CreateSendsItsKeysInOrderUnderItsKey)
{
    restaurant.onJson("POST", u"/api/v1/reservations"_s, Json{{"data", reservationAnswer("r9")}},
                      201);
    NewReservation booking{.date = u"2025-03-14"_s,
                           .time = u"19:37:00"_s,
                           .guestName = u"Guest"_s,
                           .guestPhone = QString(),
                           .partySize = 2,
                           .tableId = u"t4"_s,
                           .durationMinutes = 90};
    const ReservationModel made = test::await(api().createReservation(booking, u"key-1"_s));
    EXPECT_EQ(made.id(), u"r9"_s);
    EXPECT_EQ(last().body.toStdString(),
              R"({"guest_name":"Guest","party_size":2,"reservation_date":"2025-03-14",)"
              R"("reservation_time":"19:37:00","table_id":"t4","duration_minutes":90})");
    EXPECT_EQ(last().header("idempotency-key"), "key-1");

    booking.guestPhone = u"+960 777"_s;
    test::await(api().createReservation(booking, u"key-2"_s));
    EXPECT_EQ(last().body.toStdString(),
              R"({"guest_name":"Guest","party_size":2,"reservation_date":"2025-03-14",)"
              R"("reservation_time":"19:37:00","guest_phone":"+960 777","table_id":"t4",)"
              R"("duration_minutes":90})");
}

TEST_F(ReservationApiTest, StepsAndAvailabilityAskAsTheServerExpects)
{
    restaurant.onJson("GET", u"/api/v1/reservations/availability"_s,
                      Json{{"data",
                            {{"selected_table_available", true},
                             {"available_tables", Json::array()},
                             {"conflicts", Json::array()},
                             {"nearby_times", Json::array()}}}});
    const ReservationBookingOptions options = test::await(
        api().getBookingOptions(QDateTime(QDate(2025, 4, 3), QTime(9, 5, 47)), 2, 90, u"t4"_s));
    EXPECT_TRUE(options.selectedTableAvailable);
    EXPECT_EQ(last().rawQuery.toStdString(),
              "date=2025-04-03&time=09%3A05&party_size=2&duration_minutes=90&table_id=t4");

    restaurant.onJson("POST", u"/api/v1/reservations/:id/seat"_s,
                      Json{{"data", reservationAnswer("r1", "seated")}});
    test::await(api().seatReservation(u"r1"_s, u"t1"_s));
    EXPECT_EQ(last().body.toStdString(), R"({"table_id":"t1"})");

    restaurant.on("DELETE", u"/api/v1/reservations/:id"_s, test::FakeResponse::empty());
    restaurant.on("DELETE", u"/api/v1/waitlist/:id"_s, test::FakeResponse::empty());
    test::await(api().deleteReservation(u"r1"_s));
    test::await(api().removeFromWaitlist(u"wl-1"_s));
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/waitlist/wl-1"_s), 1);
}

TEST_F(ReservationApiTest, TheWaitlistPageReadsTheQueueLeniently)
{
    restaurant.onJson(
        "GET", u"/api/v1/waitlist"_s,
        Json{{"data", nullptr},
             {"entries",
              {{{"id", "wl-1"}, {"guest_name", "Ana"}, {"party_size", 4}},
               "not an entry",
               {{"party_size", 2}, {"notified", true}, {"quoted_wait_minutes", 15}}}}});
    const QList<WaitlistPageEntry> queue = test::await(waitlistPage().list());
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(queue[0].partySize, u"4"_s);
    EXPECT_FALSE(queue[0].notified);
    EXPECT_EQ(queue[1].id, QString());
    EXPECT_EQ(queue[1].guestName, QString::fromUtf8("\u2014"));
    EXPECT_TRUE(queue[1].notified);
    EXPECT_EQ(queue[1].quotedWaitMinutes, u"15"_s);

    restaurant.onJson("GET", u"/api/v1/waitlist"_s, Json{{"data", {{"id", "x"}}}});
    EXPECT_TRUE(test::await(waitlistPage().list()).isEmpty());

    const struct {
        Json body;
        int status;
        std::optional<std::int64_t> minutes;
    } estimates[] = {
        {Json{{"data", {{"estimated_wait_minutes", 25}}}}, 200, 25},
        {Json{{"minutes", 12.9}}, 200, 12},
        {Json{{"data", {{"estimated_wait_minutes", "25"}}}}, 200, std::nullopt},
        {Json::object(), 200, std::nullopt},
        {Json{{"message", "down"}}, 500, std::nullopt},
    };
    for (const auto &c : estimates) {
        restaurant.onJson("GET", u"/api/v1/waitlist/estimate"_s, c.body, c.status);
        EXPECT_EQ(test::await(waitlistPage().estimateWait(4)), c.minutes) << c.body.dump();
        EXPECT_EQ(last().queryValue(u"party_size"_s), u"4"_s);
    }
}

TEST_F(ReservationApiTest, TheDemoBistroBooksOncePerKeyAndFindsConflicts)
{
    auto floor = std::make_shared<test::DemoBistroFloor>();
    floor->tables = Json::array({{{"id", "tbl-4"}, {"name", "T4"}, {"max_capacity", 6}},
                                 {{"id", "tbl-1"}, {"name", "T1"}, {"max_capacity", 2}}});
    test::registerDemoRestaurantReservationRoutes(restaurant, floor, test::demoNow());
    const QDate today = test::demoToday();

    const QList<ReservationModel> day =
        test::await(api().getReservations(today.toString(Qt::ISODate)));
    QStringList statuses;
    for (const ReservationModel &booking : day)
        statuses << wireText(booking.status());
    EXPECT_TRUE(statuses.contains(u"no_show"_s));
    EXPECT_TRUE(statuses.contains(u"completed"_s));
    EXPECT_EQ(day.first().id(), u"res-1"_s);

    const NewReservation booking{.date = today.toString(Qt::ISODate),
                                 .time = u"21:00:00"_s,
                                 .guestName = u"Ana"_s,
                                 .partySize = 4,
                                 .tableId = u"tbl-4"_s,
                                 .durationMinutes = 90};
    const ReservationModel first = test::await(api().createReservation(booking, u"k-1"_s));
    const ReservationModel again = test::await(api().createReservation(booking, u"k-1"_s));
    EXPECT_EQ(again.id(), first.id());
    EXPECT_EQ(first.tableName(), u"T4"_s);
    EXPECT_EQ(test::await(api().getReservations(today.toString(Qt::ISODate))).size(),
              day.size() + 1);

    const ReservationBookingOptions clash =
        test::await(api().getBookingOptions(QDateTime(today, QTime(21, 30)), 2, 90, u"tbl-4"_s));
    EXPECT_FALSE(clash.selectedTableAvailable);
    ASSERT_EQ(clash.conflicts.size(), 1);
    EXPECT_EQ(clash.conflicts[0].guestName, u"Ana"_s);
    ASSERT_EQ(clash.availableTables.size(), 1);
    EXPECT_EQ(clash.availableTables[0].name, u"T1"_s);

    const ReservationModel confirmed = test::await(api().confirmReservation(first.id()));
    EXPECT_EQ(confirmed.status(), ReservationStatus::confirmed);
    EXPECT_TRUE(confirmed.isConfirmed());
}

} // namespace kelvra
