// The manager test and the staff list for pickers over the restaurant client on loopback: an
// active owner or manager only, asked again when the acting staff member changes, and neither
// without a selected restaurant.

#include "features/restaurant/staff/state/scheduling_access_provider.h"

#include "foundation/constants/storage_keys.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class SchedulingManagerProviderTest : public SessionHolderFixture {
protected:
    SchedulingManagerProviderTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        restaurant.on("GET", u"/api/v1/auth/staff/current"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", acting}});
                      });
        restaurant.onJson("GET", u"/api/v1/staff"_s,
                          Json{{"data", Json::array({Json{{"id", "s-1"}, {"first_name", "Ana"}},
                                                     Json{{"id", "s-2"},
                                                          {"first_name", "Bo"},
                                                          {"status", "inactive"}}})}});
    }
    AuthState signedIn(const char *staffId, bool restaurantSelected = true)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                          .staff = StaffModel({.id = staffId, .name = "Acting"}),
                          .selectedStoreBackend = restaurantSelected
                                                      ? std::optional(StoreBackend::restaurant)
                                                      : std::optional(StoreBackend::retail)});
    }
    AsyncValue<bool> managerSettled()
    {
        const Subscription kept = container.listen(
            schedulingManagerProvider, [](const AsyncValue<bool> *, const AsyncValue<bool> &) {});
        EXPECT_TRUE(
            waitUntil([&] { return !container.read(schedulingManagerProvider).isLoading(); }));
        return container.read(schedulingManagerProvider);
    }

    Json acting = Json::object();
};

} // namespace

TEST_F(SchedulingManagerProviderTest, OnlyAnActiveOwnerOrManagerManages)
{
    EXPECT_TRUE(
        schedulingManagerProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    struct Case {
        const char *role;
        const char *status;
        bool manages;
    };
    const Case cases[] = {
        {"owner", "active", true},        {"manager", "active", true},
        {"manager", "on_leave", false},   {"manager", "inactive", false},
        {"manager", "terminated", false}, {"owner", "inactive", false},
        {"supervisor", "active", false},  {"server", "active", false},
    };
    int staff = 0;
    for (const Case &c : cases) {
        acting = Json{{"id", "me"}, {"role", c.role}, {"status", c.status}};
        // Another acting member each time: the test is asked again.
        start(signedIn(QByteArray::number(++staff).constData()));
        const AsyncValue<bool> manager = managerSettled();
        ASSERT_TRUE(manager.hasValue()) << c.role << " " << c.status;
        EXPECT_EQ(manager.value(), c.manages) << c.role << " " << c.status;
        EXPECT_EQ(schedulingIsManager(manager), c.manages);
    }
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/auth/staff/current"_s), int(std::size(cases)));
}

TEST_F(SchedulingManagerProviderTest, WithoutARestaurantNeitherEntryAsksTheServer)
{
    start(signedIn("7", false));
    const AsyncValue<bool> manager = managerSettled();
    ASSERT_TRUE(manager.hasError());
    EXPECT_FALSE(schedulingIsManager(manager));
    EXPECT_EQ(schedulingErrorMessage(manager.error()),
              u"The restaurant response could not be read. Refresh and try again."_s);
    EXPECT_EQ(restaurant.requests().size(), 0);
}

TEST_F(SchedulingManagerProviderTest, TheStaffListKeepsInactiveMembers)
{
    start(signedIn("7"));
    const Subscription kept = container.listen(
        schedulingStaffProvider, [](const AsyncValue<QList<RestaurantStaffModel>> *,
                                    const AsyncValue<QList<RestaurantStaffModel>> &) {});
    ASSERT_TRUE(waitUntil([&] { return container.read(schedulingStaffProvider).hasValue(); }));
    const QList<RestaurantStaffModel> staff = container.read(schedulingStaffProvider).value();
    ASSERT_EQ(staff.size(), 2);
    EXPECT_EQ(staff.at(1).status(), StaffStatus::inactive);
}
