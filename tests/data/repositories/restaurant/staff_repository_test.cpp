// The staff client and the staff list's memory over the restaurant connection on loopback: the
// requests each change sends, member ids as one encoded segment (an empty one sends nothing),
// the 300 seconds of the kept list on the fake clock, its patches, and no PIN kept or logged.

#include "data/api/restaurant/staff_api.h"
#include "data/repositories/restaurant/staff_repository.h"

#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json staffMemberJson(const char *id, const char *firstName, const char *status = "active")
{
    return Json{{"id", id},         {"first_name", firstName}, {"last_name", "Test"},
                {"role", "server"}, {"status", status},        {"has_pos_pin", false}};
}

class StaffRepositoryTest : public test::BackendSessionFixture {
protected:
    StaffRepositoryTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        restaurant.onJson("GET", u"/api/v1/staff"_s,
                          Json{{"data", Json::array({staffMemberJson("st1", "Aisha"),
                                                     staffMemberJson("st2", "Omar")})}});
    }
    std::shared_ptr<StaffApi> api() { return std::make_shared<StaffApi>(restaurantClient()); }
    int listRequests() const { return restaurant.count("GET", u"/api/v1/staff"_s); }
};

} // namespace

TEST_F(StaffRepositoryTest, EachChangeSendsItsRequestWithTheIdAsOneSegment)
{
    const Json member = staffMemberJson("st 1/../x", "Aisha");
    restaurant.onJson("POST", u"/api/v1/staff"_s, Json{{"data", member}});
    restaurant.onJson("PUT", u"/api/v1/staff/:id"_s, Json{{"data", member}});
    restaurant.onJson("DELETE", u"/api/v1/staff/:id"_s, Json{{"success", true}});
    restaurant.onJson("PUT", u"/api/v1/staff/:id/pin"_s, Json{{"success", true}});
    restaurant.onJson("POST", u"/api/v1/staff/:id/invitation"_s, Json{{"data", member}});
    restaurant.onJson("DELETE", u"/api/v1/staff/:id/invitation"_s, Json{{"data", member}});
    const std::shared_ptr<StaffApi> staff = api();
    const QString id = u"st 1/../x"_s;

    test::await(staff->getStaff());
    CreateStaffRequest request;
    request.firstName = u"Aisha"_s;
    request.lastName = u"Test"_s;
    request.hourlyRateCents = 1500;
    EXPECT_EQ(test::await(staff->createStaff(request, u"create-key-1"_s)).id(), id);
    test::await(staff->updateStaff(id, Json{{"status", "inactive"}}));
    test::await(staff->deleteStaff(id));
    test::await(staff->setStaffPin(id, u"4821"_s));
    test::await(staff->sendInvitation(id));
    test::await(staff->revokeInvitation(id));

    struct Sent {
        const char *method;
        const char *path;
        const char *body;
    };
    const Sent expected[] = {
        {"GET", "/api/v1/staff?active_only=false", ""},
        {"POST", "/api/v1/staff",
         R"({"first_name":"Aisha","last_name":"Test","email":null,"phone":null,"role":"server",)"
         R"("hourly_rate":15.0,"status":"active","account_access_enabled":false,)"
         R"("can_void_orders":false,"can_apply_discounts":false,"can_refund":false,)"
         R"("can_manage_cash":false,"can_view_reports":false})"},
        {"PUT", "/api/v1/staff/st%201%2F..%2Fx", R"({"status":"inactive"})"},
        {"DELETE", "/api/v1/staff/st%201%2F..%2Fx", ""},
        {"PUT", "/api/v1/staff/st%201%2F..%2Fx/pin", R"({"pin_code":"4821"})"},
        {"POST", "/api/v1/staff/st%201%2F..%2Fx/invitation", ""},
        {"DELETE", "/api/v1/staff/st%201%2F..%2Fx/invitation", ""},
    };
    const QList<test::RecordedRequest> sent = restaurant.requests();
    ASSERT_EQ(sent.size(), std::size(expected));
    for (qsizetype i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(sent[i].method, expected[i].method);
        const QByteArray target =
            sent[i].rawPath + (sent[i].rawQuery.isEmpty() ? "" : "?" + sent[i].rawQuery);
        EXPECT_EQ(target, expected[i].path);
        EXPECT_EQ(sent[i].body, expected[i].body);
        EXPECT_EQ(sent[i].header("X-Restaurant-Id"), "21");
    }
    EXPECT_EQ(sent[1].header("Idempotency-Key"), "create-key-1");
}

TEST_F(StaffRepositoryTest, AnEmptyIdIsRefusedBeforeAnythingIsSent)
{
    const std::shared_ptr<StaffApi> staff = api();
    const std::function<QCoro::Task<>()> calls[] = {
        [staff]() -> QCoro::Task<> { co_await staff->updateStaff(QString(), Json::object()); },
        [staff]() -> QCoro::Task<> { co_await staff->deleteStaff(QString()); },
        [staff]() -> QCoro::Task<> { co_await staff->setStaffPin(QString(), u"1234"_s); },
        [staff]() -> QCoro::Task<> { co_await staff->sendInvitation(QString()); },
        [staff]() -> QCoro::Task<> { co_await staff->revokeInvitation(QString()); },
    };
    for (const auto &call : calls)
        EXPECT_THROW(test::await(call()), InvalidPathArgument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(StaffRepositoryTest, InvitationPreviewNeedsItsThreeTextsAndAnswersTheWholeObject)
{
    const Json whole{{"restaurant_name", "Reef"},
                     {"role", "server"},
                     {"email", "a@b.mv"},
                     {"expires_in_days", 7}};
    struct Case {
        const char *name;
        Json answer;
        bool accepted;
    };
    const Case cases[] = {
        {"whole", Json{{"data", whole}}, true},
        {"no email", Json{{"data", {{"restaurant_name", "Reef"}, {"role", "server"}}}}, false},
        {"numeric role",
         Json{{"data", {{"restaurant_name", "Reef"}, {"role", 3}, {"email", "a@b.mv"}}}}, false},
        {"data a list", Json{{"data", Json::array()}}, false},
        {"no body", Json(), false},
    };
    const std::shared_ptr<StaffApi> staff = api();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.on("POST", u"/api/v1/staff-invitations/preview"_s,
                      c.answer.is_null() ? test::FakeResponse::empty(200)
                                         : test::FakeResponse::json(200, c.answer));
        if (c.accepted) {
            EXPECT_EQ(test::await(staff->previewInvitation(u"inv-1"_s)), whole);
        } else {
            try {
                test::await(staff->previewInvitation(u"inv-1"_s));
                ADD_FAILURE() << "accepted";
            } catch (const FormatException &e) {
                EXPECT_EQ(e.message(), u"Invalid invitation response."_s);
            }
        }
    }
    restaurant.onJson("POST", u"/api/v1/staff-invitations/accept"_s, Json{{"success", true}});
    test::await(staff->acceptInvitation(u"inv-1"_s, u"access-9"_s));
    const test::RecordedRequest accept = restaurant.lastRequest();
    EXPECT_EQ(accept.body, R"({"token":"inv-1","access_token":"access-9"})");
    // The invitation calls go without the session's headers.
    EXPECT_TRUE(accept.header("Authorization").isEmpty());
    EXPECT_TRUE(accept.header("X-Restaurant-Id").isEmpty());
}

TEST_F(StaffRepositoryTest, TheListIsKeptForThreeHundredSecondsFromTheLastFetch)
{
    StaffRepository repository(api(), clock);
    test::await(repository.getStaff());
    clock.advance(std::chrono::seconds(299));
    EXPECT_EQ(test::await(repository.getStaff()).size(), 2);
    EXPECT_EQ(listRequests(), 1) << "299 s: from memory";
    clock.advance(std::chrono::seconds(1));
    test::await(repository.getStaff());
    EXPECT_EQ(listRequests(), 2) << "300 s: fetched again";

    // A forced refresh always asks and restarts the 300 seconds.
    clock.advance(std::chrono::seconds(200));
    test::await(repository.getStaff(true));
    EXPECT_EQ(listRequests(), 3);
    clock.advance(std::chrono::seconds(299));
    test::await(repository.getStaff());
    EXPECT_EQ(listRequests(), 3);
}

TEST_F(StaffRepositoryTest, APinTheServerSendsIsInNoRecordNorTheKeptList)
{
    Json withPin = staffMemberJson("st9", "Mariyam");
    withPin["pin_code"] = "7391";
    restaurant.onJson("GET", u"/api/v1/staff"_s, Json{{"data", Json::array({withPin})}});
    StaffRepository repository(api(), clock);
    for (int read = 0; read < 2; ++read) { // fetched, then from memory
        SCOPED_TRACE(read);
        const QList<RestaurantStaffModel> staff = test::await(repository.getStaff());
        ASSERT_EQ(staff.size(), 1);
        EXPECT_EQ(staff[0].pinCode(), std::nullopt);
        EXPECT_FALSE(staff[0].toJson().contains("pin_code"));
        EXPECT_FALSE(json::dump(staff[0].toJson()).contains("7391"));
        EXPECT_FALSE(staff[0].toString().contains(u"7391"_s));
    }
    EXPECT_EQ(listRequests(), 1);
}

TEST_F(StaffRepositoryTest, ChangesPatchTheKeptListAndAFailedInvitationDropsIt)
{
    const Json created = staffMemberJson("st3", "Hawwa");
    Json updated = staffMemberJson("st1", "Aisha", "inactive");
    restaurant.onJson("POST", u"/api/v1/staff"_s, Json{{"data", created}});
    restaurant.onJson("PUT", u"/api/v1/staff/:id"_s, Json{{"data", updated}});
    restaurant.onJson("DELETE", u"/api/v1/staff/:id"_s, Json{{"success", true}});
    restaurant.onJson("PUT", u"/api/v1/staff/:id/pin"_s, Json{{"success", true}});
    restaurant.onJson("POST", u"/api/v1/staff/:id/invitation"_s, Json{{"message", "Mail is down"}},
                      503);
    StaffRepository repository(api(), clock);

    // Before any list: nothing is kept, the next read fetches.
    CreateStaffRequest request;
    request.firstName = u"Hawwa"_s;
    request.lastName = u"Test"_s;
    test::await(repository.createStaff(request));
    test::await(repository.getStaff());
    EXPECT_EQ(listRequests(), 1);

    test::await(repository.createStaff(request));
    test::await(repository.updateStaff(u"st1"_s, Json{{"status", "inactive"}}));
    test::await(repository.setStaffPin(u"st2"_s, u"5813"_s));
    test::await(repository.deleteStaff(u"st3"_s));
    test::await(repository.updateStaff(u"nobody"_s, Json::object())); // not in the list
    QList<RestaurantStaffModel> kept = test::await(repository.getStaff());
    EXPECT_EQ(listRequests(), 1) << "patched, still from memory";
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].status(), StaffStatus::inactive);
    EXPECT_TRUE(kept[1].hasPosPin());
    EXPECT_EQ(kept[1].pinCode(), std::nullopt);

    EXPECT_THROW(test::await(repository.manageInvitation(u"st2"_s, false)), RequestFailure);
    test::await(repository.getStaff());
    EXPECT_EQ(listRequests(), 2) << "a failed invitation still drops the list";
}

TEST_F(StaffRepositoryTest, TheRequestLogShowsNoPinGoingOutOrComingBack)
{
    logEnabled = true;
    Json withPin = staffMemberJson("st4", "Ali");
    withPin["pin_code"] = "6204";
    restaurant.onJson("POST", u"/api/v1/staff"_s, Json{{"data", withPin}});
    restaurant.onJson("PUT", u"/api/v1/staff/:id/pin"_s, Json{{"pin_confirmation", "6204"}}, 422);
    test::LogCapture capture("kelvra.HTTP");
    const std::shared_ptr<StaffApi> staff = api();
    CreateStaffRequest request;
    request.firstName = u"Ali"_s;
    request.lastName = u"Test"_s;
    request.pinCode = u"6204"_s;
    test::await(staff->createStaff(request));
    EXPECT_THROW(test::await(staff->setStaffPin(u"st4"_s, u"6204"_s)), RequestFailure);

    const QString log = capture.all();
    EXPECT_FALSE(log.isEmpty());
    EXPECT_FALSE(log.contains(u"6204"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"\"pin_code\": \"[REDACTED]\""_s));
    EXPECT_TRUE(log.contains(u"\"pin_confirmation\": \"[REDACTED]\""_s));
}

} // namespace kelvra
