// The staff communication and HR clients over the restaurant connection on loopback: each
// call's method, restaurant path, query and body (none for a start or an acknowledgement, "{}"
// for a completion), the post's key header, an empty answer read as an empty object, and ids
// as single segments (an empty one never sent).

#include "data/api/restaurant/staff_communication_api.h"
#include "data/api/restaurant/staff_hr_api.h"

#include "foundation/constants/invalid_path_argument.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class StaffOpsApisTest : public test::BackendSessionFixture {
protected:
    StaffOpsApisTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }
    StaffCommunicationApi communication() { return StaffCommunicationApi(restaurantClient()); }
    StaffHrApi hr() { return StaffHrApi(restaurantClient()); }
};

} // namespace

TEST_F(StaffOpsApisTest, EachCallGoesToItsRestaurantPathWithItsQueryAndBody)
{
    restaurant.on("*", u"/api/v1/restaurants/:rid/*"_s,
                  test::FakeResponse::json(200, Json{{"ok", true}}));
    StaffCommunicationApi comms = communication();
    StaffHrApi people = hr();
    struct Case {
        std::function<QCoro::Task<Json>()> call;
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QByteArray body;
    };
    const QList<Case> cases{
        {[&] { return comms.listAnnouncements(u"21"_s); }, "GET",
         "/api/v1/restaurants/21/announcements", "", ""},
        {[&] {
             return comms.createAnnouncement(u"21"_s, Json{{"title", "T"}, {"content", "C"}});
         },
         "POST", "/api/v1/restaurants/21/announcements", "", R"({"title":"T","content":"C"})"},
        {[&] { return comms.acknowledgeAnnouncement(u"21"_s, u"a/1"_s); }, "POST",
         "/api/v1/restaurants/21/announcements/a%2F1/acknowledge", "", ""},
        {[&] { return comms.listTasks(u"21"_s); }, "GET", "/api/v1/restaurants/21/tasks", "", ""},
        {[&] { return comms.startTask(u"21"_s, u"t 1"_s); }, "POST",
         "/api/v1/restaurants/21/tasks/t%201/start", "", ""},
        {[&] { return comms.completeTask(u"21"_s, u"t-1"_s); }, "POST",
         "/api/v1/restaurants/21/tasks/t-1/complete", "", "{}"},
        {[&] { return comms.inbox(u"21"_s); }, "GET", "/api/v1/restaurants/21/messages/inbox", "",
         ""},
        {[&] { return comms.unreadCount(u"21"_s); }, "GET",
         "/api/v1/restaurants/21/messages/unread-count", "", ""},
        {[&] { return people.listCertifications(u"21"_s); }, "GET",
         "/api/v1/restaurants/21/certifications", "", ""},
        {[&] { return people.certificationsExpiring(u"21"_s); }, "GET",
         "/api/v1/restaurants/21/certifications/expiring", "days=30", ""},
        {[&] { return people.documentsExpiring(u"21"_s); }, "GET",
         "/api/v1/restaurants/21/documents/expiring", "days=30", ""},
    };
    for (const Case &c : cases) {
        restaurant.clearRequests();
        EXPECT_EQ(test::await(c.call()), (Json{{"ok", true}})) << c.path.constData();
        const test::RecordedRequest sent = restaurant.lastRequest();
        EXPECT_EQ(sent.method, c.method) << c.path.constData();
        EXPECT_EQ(sent.rawPath, c.path);
        EXPECT_EQ(sent.rawQuery, c.query) << c.path.constData();
        EXPECT_EQ(sent.body, c.body) << c.path.constData();
        EXPECT_EQ(sent.header("X-Restaurant-Id"), "21");
    }
}

TEST_F(StaffOpsApisTest, APostCarriesItsKeyAndAnEmptyAnswerIsAnEmptyObject)
{
    restaurant.on("POST", u"/api/v1/restaurants/21/announcements"_s,
                  test::FakeResponse::empty(201));
    StaffCommunicationApi comms = communication();
    EXPECT_EQ(test::await(comms.createAnnouncement(u"21"_s, Json::object(), u"key-1"_s)),
              Json::object());
    EXPECT_EQ(restaurant.lastRequest().header("Idempotency-Key"), "key-1");
    test::await(comms.createAnnouncement(u"21"_s, Json::object()));
    EXPECT_FALSE(restaurant.lastRequest().hasHeader("Idempotency-Key"));
}

TEST_F(StaffOpsApisTest, AnEmptyIdIsRefusedBeforeSending)
{
    StaffCommunicationApi comms = communication();
    StaffHrApi people = hr();
    EXPECT_THROW(test::await(comms.startTask(u"21"_s, QString())), InvalidPathArgument);
    EXPECT_THROW(test::await(comms.completeTask(u"21"_s, QString())), InvalidPathArgument);
    EXPECT_THROW(test::await(comms.acknowledgeAnnouncement(u"21"_s, QString())),
                 InvalidPathArgument);
    EXPECT_THROW(test::await(comms.listTasks(QString())), InvalidPathArgument);
    EXPECT_THROW(test::await(people.documentsExpiring(QString())), InvalidPathArgument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

} // namespace kelvra
