// The staff list holder over the restaurant client on loopback: a load fills the list, a
// failed one keeps the list and the message without raising.

#include "features/restaurant/state/staff_provider.h"

#include "features/auth/state/auth_state.h"
#include "foundation/state/store_scoped_tag.h"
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

    EXPECT_NO_THROW(await(staff->loadStaff()));
    state = container.read(staffProvider);
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.error, u"Staff list unavailable"_s);
    EXPECT_EQ(state.staff.size(), 2) << "the list as last loaded";
}
