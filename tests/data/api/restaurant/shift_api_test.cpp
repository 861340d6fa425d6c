// The shift client over the restaurant connection on loopback: every call's method, flat path
// and body (none, "{}" or the note), the list's query with only the given filters, the create's
// "Idempotency-Key", an empty answer read as success, ids as single segments and an empty id
// never sent.

#include "data/api/restaurant/shift_api.h"

#include "foundation/constants/invalid_path_argument.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class ShiftApiTest : public test::BackendSessionFixture {
protected:
    ShiftApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }
    ShiftApi api() { return ShiftApi(restaurantClient()); }
};

} // namespace

TEST_F(ShiftApiTest, EachCallGoesToItsFlatPathWithItsBody)
{
    restaurant.on("*", u"/api/v1/shifts/*"_s, test::FakeResponse::json(200, Json{{"ok", true}}));
    restaurant.on("POST", u"/api/v1/shifts"_s, test::FakeResponse::json(201, Json{{"ok", true}}));
    ShiftApi shifts = api();
    struct Case {
        std::function<QCoro::Task<Json>()> call;
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };
    const Json body{{"staff_id", "s-1"}, {"role", "cook"}};
    const QList<Case> cases{
        {[&] { return shifts.clockIn(u"sh-1"_s); }, "POST", "/api/v1/shifts/sh-1/clock-in", ""},
        {[&] { return shifts.startBreak(u"sh-1"_s); }, "POST", "/api/v1/shifts/sh-1/break/start",
         "{}"},
        {[&] { return shifts.endBreak(u"sh-1"_s); }, "POST", "/api/v1/shifts/sh-1/break/end", ""},
        {[&] { return shifts.clockOut(u"sh-1"_s); }, "POST", "/api/v1/shifts/sh-1/clock-out", ""},
        {[&] { return shifts.cancel(u"sh-1"_s); }, "POST", "/api/v1/shifts/sh-1/cancel", "{}"},
        {[&] { return shifts.markNoShow(u"sh-1"_s, u"Called in sick"_s); }, "POST",
         "/api/v1/shifts/sh-1/no-show", R"({"note":"Called in sick"})"},
        {[&] { return shifts.markNoShow(u"sh-1"_s); }, "POST", "/api/v1/shifts/sh-1/no-show", "{}"},
        {[&] { return shifts.update(u"sh 1/.."_s, body); }, "PUT", "/api/v1/shifts/sh%201%2F..",
         R"({"staff_id":"s-1","role":"cook"})"},
        {[&] { return shifts.create(body); }, "POST", "/api/v1/shifts",
         R"({"staff_id":"s-1","role":"cook"})"},
    };
    for (const Case &c : cases) {
        restaurant.clearRequests();
        EXPECT_EQ(test::await(c.call()), (Json{{"ok", true}})) << c.path.constData();
        const test::RecordedRequest sent = restaurant.lastRequest();
        EXPECT_EQ(sent.method, c.method) << c.path.constData();
        EXPECT_EQ(sent.rawPath, c.path);
        EXPECT_EQ(sent.body, c.body) << c.path.constData();
        // The restaurant is named by the header alone.
        EXPECT_EQ(sent.header("X-Restaurant-Id"), "21");
        EXPECT_FALSE(sent.path.contains(u"restaurants"_s));
        EXPECT_TRUE(sent.header("Idempotency-Key").isEmpty()) << c.path.constData();
    }
}

TEST_F(ShiftApiTest, TheListSendsOnlyTheGivenFiltersAndAnEmptyAnswerIsSuccess)
{
    restaurant.on("GET", u"/api/v1/shifts"_s, test::FakeResponse::empty(204));
    restaurant.on("GET", u"/api/v1/schedule/today"_s, test::FakeResponse::empty(200));
    ShiftApi shifts = api();
    EXPECT_EQ(test::await(shifts.list()), Json::object());
    test::await(shifts.list({.startDate = u"2025-01-06"_s, .endDate = u"2025-01-12"_s}));
    test::await(shifts.list({.startDate = u"2025-01-06"_s,
                             .endDate = u"2025-01-12"_s,
                             .staffId = u"s+1"_s,
                             .status = u"no_show"_s}));
    EXPECT_EQ(test::await(shifts.todaySchedule()), Json::object());

    const QList<test::RecordedRequest> sent = restaurant.requests("GET", u"/api/v1/shifts"_s);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].rawQuery, "");
    EXPECT_EQ(sent[1].rawQuery, "start_date=2025-01-06&end_date=2025-01-12");
    EXPECT_EQ(sent[2].queryValue(u"staff_id"_s), u"s+1"_s);
    EXPECT_EQ(sent[2].queryValue(u"status"_s), u"no_show"_s);
    EXPECT_EQ(restaurant.lastRequest().path, u"/api/v1/schedule/today"_s);
}

TEST_F(ShiftApiTest, ACreateCarriesItsKeyAndAnEmptyIdIsNeverSent)
{
    restaurant.on("POST", u"/api/v1/shifts"_s, test::FakeResponse::json(201, Json::object()));
    ShiftApi shifts = api();
    test::await(shifts.create(Json{{"role", "server"}}, u"key-1"_s));
    test::await(shifts.create(Json{{"role", "server"}}, u"key-1"_s));
    const QList<test::RecordedRequest> sent = restaurant.requests("POST", u"/api/v1/shifts"_s);
    ASSERT_EQ(sent.size(), 2);
    for (const test::RecordedRequest &request : sent)
        EXPECT_EQ(request.header("Idempotency-Key"), "key-1");

    restaurant.clearRequests();
    EXPECT_THROW(test::await(shifts.update(QString(), Json::object())), InvalidPathArgument);
    EXPECT_THROW(test::await(shifts.clockIn(QString())), InvalidPathArgument);
    EXPECT_THROW(test::await(shifts.markNoShow(QString(), u"x"_s)), InvalidPathArgument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

} // namespace kelvra
