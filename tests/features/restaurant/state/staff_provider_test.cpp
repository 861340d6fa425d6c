// The staff list holder over the restaurant client on loopback: a load fills the list, a
// failed one keeps the list and the message without raising; the kept list and the clear-all,
// the changes' patches, and the one text of a failure.

#include "features/restaurant/staff/state/staff_provider.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/clear_all_caches_provider.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class StaffProviderTest : public SessionHolderFixture {
protected:
    StaffProviderTest()
    {
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
};

} // namespace

TEST_F(StaffProviderTest, ALoadFillsTheListAndAFailureKeepsItsMessage)
{
    EXPECT_TRUE(staffProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    restaurant.onSequence(
        "GET", u"/api/v1/staff"_s,
        {FakeResponse::json(200, Json{{"data", Json::array({Json{{"id", "st1"},
                                                                 {"first_name", "Aisha"},
                                                                 {"role", "server"},
                                                                 {"status", "active"}},
                                                            Json{{"id", "st2"},
                                                                 {"first_name", "Omar"},
                                                                 {"role", "host"},
                                                                 {"status", "inactive"}}})}}),
         FakeResponse::json(503, Json{{"message", "Staff list unavailable"}})});
    const auto staff = container.notifier(staffProvider);

    auto loading = staff->loadStaff();
    EXPECT_TRUE(container.read(staffProvider).isLoading);
    await(std::move(loading));
    StaffState state = container.read(staffProvider);
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.error, std::nullopt);
    ASSERT_EQ(state.staff.size(), 2);
    EXPECT_EQ(state.staff[0].fullName(), u"Aisha"_s);
    EXPECT_EQ(state.staff[1].status(), StaffStatus::inactive);

    // Asking the server again, past the kept list.
    EXPECT_NO_THROW(await(staff->refreshStaff()));
    state = container.read(staffProvider);
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.error, u"Staff list unavailable"_s);
    EXPECT_EQ(state.staff.size(), 2) << "the list as last loaded";
}

namespace {

Json staffHolderMember(const char *id, const char *status = "active")
{
    return Json{{"id", id}, {"first_name", "Member"}, {"role", "server"}, {"status", status}};
}

class StaffHolderTest : public StaffProviderTest {
protected:
    StaffHolderTest()
    {
        restaurant.onJson("GET", u"/api/v1/staff"_s,
                          Json{{"data", Json::array({staffHolderMember("st1"),
                                                     staffHolderMember("st2", "inactive"),
                                                     staffHolderMember("st3", "on_leave")})}});
    }
    std::shared_ptr<StaffNotifier> holder() { return container.notifier(staffProvider); }
    int listRequests() const { return restaurant.count("GET", u"/api/v1/staff"_s); }
};

} // namespace

TEST_F(StaffHolderTest, LoadsUseTheKeptListRefreshesAndTheClearAllDoNot)
{
    await(holder()->loadStaff());
    EXPECT_EQ(container.read(staffProvider).activeStaffCount(), 1) << "on leave is not active";
    clock.advance(std::chrono::seconds(299));
    await(holder()->loadStaff());
    EXPECT_EQ(listRequests(), 1);
    await(holder()->refreshStaff());
    EXPECT_EQ(listRequests(), 2);

    const std::shared_ptr<StaffNotifier> before = holder();
    await(container.read(clearAllCachesProvider)());
    EXPECT_NE(holder(), before);
    EXPECT_TRUE(container.read(staffProvider).staff.isEmpty()) << "starts again empty";
    await(holder()->loadStaff());
    EXPECT_EQ(listRequests(), 3) << "the kept list went with the clear-all";
}

TEST_F(StaffHolderTest, ChangesPatchTheShownListAndAnInvitationWaitsForNoOtherChange)
{
    restaurant.on("POST", u"/api/v1/staff"_s, [](const RecordedRequest &, const RouteParams &) {
        FakeResponse created = FakeResponse::json(200, Json{{"data", staffHolderMember("st4")}});
        created.delay = std::chrono::milliseconds(50);
        return created;
    });
    restaurant.onJson("DELETE", u"/api/v1/staff/:id"_s, Json{{"success", true}});
    restaurant.onJson("PUT", u"/api/v1/staff/:id/pin"_s, Json{{"success", true}});
    restaurant.onJson("POST", u"/api/v1/staff/:id/invitation"_s,
                      Json{{"data", staffHolderMember("st1")}});
    await(holder()->loadStaff());

    CreateStaffRequest request;
    request.firstName = u"New"_s;
    request.lastName = u"Member"_s;
    auto creating = holder()->createStaff(request);
    EXPECT_TRUE(container.read(staffProvider).isSaving);
    EXPECT_FALSE(await(holder()->manageInvitation(u"st1"_s, false))) << "refused while saving";
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("POST", u"/api/v1/staff"_s) == 1; }));
    clock.advance(std::chrono::milliseconds(50));
    ASSERT_TRUE(await(std::move(creating)).has_value());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/staff/:id/invitation"_s), 0);

    EXPECT_TRUE(await(holder()->setStaffPin(u"st2"_s, u"1234"_s)));
    EXPECT_TRUE(await(holder()->deleteStaff(u"st3"_s)));
    const StaffState state = container.read(staffProvider);
    EXPECT_FALSE(state.isSaving);
    QStringList ids;
    for (const RestaurantStaffModel &member : state.staff)
        ids << member.id();
    EXPECT_EQ(ids, (QStringList{u"st1"_s, u"st2"_s, u"st4"_s}));
    EXPECT_TRUE(state.staff[1].hasPosPin());
}

TEST_F(StaffHolderTest, FailuresOfTheServerBecomeOneText)
{
    struct Case {
        const char *name;
        int status;
        Json body;
        QString expected;
    };
    const Case cases[] = {
        {"field errors in map order", 422,
         Json{{"message", "The given data was invalid."},
              {"errors", {{"pin_code", Json::array({"Taken", "Too short"})}, {"email", "Bad"}}}},
         u"Taken\nToo short\nBad"_s},
        {"empty errors, message", 422, Json{{"errors", Json::object()}, {"message", "No PIN"}},
         u"No PIN"_s},
        {"empty errors, error", 409, Json{{"errors", Json::object()}, {"error", "Conflict here"}},
         u"Conflict here"_s},
        {"empty errors alone", 503, Json{{"errors", Json::object()}},
         u"Server error. Please try again later."_s},
    };
    await(holder()->loadStaff());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.onJson("PUT", u"/api/v1/staff/:id"_s, c.body, c.status);
        EXPECT_FALSE(await(holder()->updateStaff(u"st1"_s, Json::object())));
        const StaffState state = container.read(staffProvider);
        EXPECT_EQ(state.error, c.expected);
        EXPECT_FALSE(state.isSaving);
        EXPECT_EQ(state.staff.size(), 3) << "the list unchanged";
        holder()->clearError();
        EXPECT_EQ(container.read(staffProvider).error, std::nullopt);
    }
}

TEST(StaffErrorMessage, FailuresWithoutAnAnswerReadByTheirTextForm)
{
    const HttpRequest request;
    HttpResponse answer;
    answer.statusCode = 418;
    answer.body = Json{{"errors", Json::object()}, {"error", "Teapot"}};
    struct Case {
        const char *name;
        std::exception_ptr failure;
        QString expected;
    };
    const Case cases[] = {
        {"a bare request failure's answer",
         std::make_exception_ptr(RequestFailure(request, FailureKind::BadResponse, answer)),
         u"Teapot"_s},
        {"a bare request failure",
         std::make_exception_ptr(
             RequestFailure(request, FailureKind::Unknown, std::nullopt, nullptr, QString())),
         staffGenericError()},
        {"an app error", std::make_exception_ptr(AppException(u"Storage is locked."_s)),
         u"Storage is locked."_s},
        {"a plain failure", std::make_exception_ptr(std::runtime_error("The kitchen is closed.")),
         u"The kitchen is closed."_s},
        // Its own text, even when that text names a kind a text form would.
        {"a plain failure naming a kind",
         std::make_exception_ptr(std::runtime_error("RequestFailure: Exception: gone")),
         u"RequestFailure: Exception: gone"_s},
        {"a format failure", std::make_exception_ptr(FormatException(u"No data list"_s)),
         staffGenericError()},
        {"no exception at all", std::make_exception_ptr(42), u"Unknown error"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(staffErrorMessage(c.failure), c.expected);
    }
}
