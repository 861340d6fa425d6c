// The time-off, schedule template and labour-compliance clients over the restaurant connection
// on loopback: flat paths that name the restaurant only in "X-Restaurant-Id", scoped ones that
// carry it, each body as the server expects it, and ids as single encoded segments.

#include "data/api/restaurant/labor_compliance_api.h"
#include "data/api/restaurant/schedule_template_api.h"
#include "data/api/restaurant/time_off_api.h"

#include "foundation/constants/invalid_path_argument.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class SchedulingApisTest : public test::BackendSessionFixture {
protected:
    SchedulingApisTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        restaurant.on("*", u"/api/v1/*"_s, test::FakeResponse::json(200, Json{{"ok", true}}));
    }
};

} // namespace

TEST_F(SchedulingApisTest, EachCallGoesToItsPathWithItsBody)
{
    TimeOffApi timeOff(restaurantClient());
    ScheduleTemplateApi templates(restaurantClient());
    LaborComplianceApi compliance(restaurantClient());
    struct Case {
        std::function<QCoro::Task<Json>()> call;
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };
    const QList<Case> cases{
        {[&] { return timeOff.list(); }, "GET", "/api/v1/time-off", ""},
        {[&] { return timeOff.pendingCount(); }, "GET", "/api/v1/time-off/pending-count", ""},
        {[&] { return timeOff.listSwaps(); }, "GET", "/api/v1/shift-swaps", ""},
        {[&] { return timeOff.approve(u"to-1"_s); }, "POST", "/api/v1/time-off/to-1/approve", "{}"},
        {[&] { return timeOff.deny(u"to/1"_s); }, "POST", "/api/v1/time-off/to%2F1/deny", "{}"},
        {[&] { return templates.list(); }, "GET", "/api/v1/schedule-templates", ""},
        {[&] {
             return templates.create(Json{{"name", "Brunch"}});
         },
         "POST", "/api/v1/schedule-templates", R"({"name":"Brunch"})"},
        {[&] {
             return templates.update(u"t 1"_s, Json{{"name", "Brunch"}});
         },
         "PUT", "/api/v1/schedule-templates/t%201", R"({"name":"Brunch"})"},
        {[&] { return templates.duplicate(u"t-1"_s, u"Brunch (Copy)"_s); }, "POST",
         "/api/v1/schedule-templates/t-1/duplicate", R"j({"name":"Brunch (Copy)"})j"},
        {[&] {
             return templates.apply(u"t-1"_s, u"2025-03-03"_s, u"2025-03-09"_s,
                                    Json{{"r1", Json::array({"a", "b"})}});
         },
         "POST", "/api/v1/schedule-templates/t-1/apply",
         R"({"start_date":"2025-03-03","end_date":"2025-03-09","staff_assignments":{"r1":["a","b"]}})"},
        {[&] { return compliance.listViolations(u"21"_s); }, "GET",
         "/api/v1/restaurants/21/compliance/violations", ""},
        {[&] { return compliance.acknowledgeViolation(u"21"_s, u"v-1"_s); }, "POST",
         "/api/v1/restaurants/21/compliance/violations/v-1/acknowledge", "{}"},
        {[&] { return compliance.resolveViolation(u"21"_s, u"v-1"_s, u"Rota fixed"_s); }, "POST",
         "/api/v1/restaurants/21/compliance/violations/v-1/resolve",
         R"({"resolution":"Rota fixed"})"},
    };
    for (const Case &c : cases) {
        restaurant.clearRequests();
        EXPECT_EQ(test::await(c.call()), (Json{{"ok", true}})) << c.path.constData();
        const test::RecordedRequest sent = restaurant.lastRequest();
        EXPECT_EQ(sent.method, c.method) << c.path.constData();
        EXPECT_EQ(sent.rawPath, c.path);
        EXPECT_TRUE(sent.rawQuery.isEmpty()) << c.path.constData();
        EXPECT_EQ(sent.body, c.body) << c.path.constData();
        EXPECT_EQ(sent.header("X-Restaurant-Id"), "21") << c.path.constData();
    }
}

TEST_F(SchedulingApisTest, TemplateWritesThatMakeSomethingCarryTheCallersKey)
{
    ScheduleTemplateApi templates(restaurantClient());
    test::await(templates.create(Json{{"name", "Brunch"}}, u"k-create"_s));
    EXPECT_EQ(restaurant.lastRequest().header("Idempotency-Key"), "k-create");
    test::await(templates.duplicate(u"t-1"_s, u"Brunch (Copy)"_s, u"k-copy"_s));
    EXPECT_EQ(restaurant.lastRequest().header("Idempotency-Key"), "k-copy");
    test::await(
        templates.apply(u"t-1"_s, u"2025-03-03"_s, u"2025-03-09"_s, Json::object(), u"k-apply"_s));
    EXPECT_EQ(restaurant.lastRequest().header("Idempotency-Key"), "k-apply");
    test::await(templates.update(u"t-1"_s, Json::object()));
    EXPECT_FALSE(restaurant.lastRequest().hasHeader("Idempotency-Key"));
}

TEST_F(SchedulingApisTest, AnEmptyAnswerIsAnEmptyObjectAndAnEmptyIdIsNeverSent)
{
    restaurant.on("GET", u"/api/v1/time-off/pending-count"_s, test::FakeResponse::empty(204));
    EXPECT_EQ(test::await(TimeOffApi(restaurantClient()).pendingCount()), Json::object());

    restaurant.clearRequests();
    EXPECT_THROW(test::await(TimeOffApi(restaurantClient()).approve(QString())),
                 InvalidPathArgument);
    EXPECT_THROW(
        test::await(ScheduleTemplateApi(restaurantClient())
                        .apply(QString(), u"2025-03-03"_s, u"2025-03-09"_s, Json::object())),
        InvalidPathArgument);
    EXPECT_THROW(
        test::await(
            LaborComplianceApi(restaurantClient()).resolveViolation(u"21"_s, u".."_s, u"x"_s)),
        InvalidPathArgument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

} // namespace kelvra
