#include "ui_common/shell/account_menu_actions.h"

#include "features/restaurant/state/restaurant_offline_till_fixture.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

using namespace Qt::StringLiterals;
using test::await;

class AccountMenuActionsTest : public test::RestaurantOfflineTillFixture {};

// The logout question counts the restaurant's offline sales from the device's journal, not a
// fixed none: with a sale waiting, signing out warns.
TEST_F(AccountMenuActionsTest, TheLogoutCountReadsTheOfflineSalesJournal)
{
    const AccountMenuActions actions = AccountMenuActions{}.completedFrom(container);
    ASSERT_TRUE(actions.unsyncedOfflineSaleCount);
    EXPECT_EQ(await(actions.unsyncedOfflineSaleCount()), std::optional<int>(0));

    storeCollected(clock.now());
    EXPECT_EQ(await(actions.unsyncedOfflineSaleCount()), std::optional<int>(1));

    await(database->cacheDao().set(engine->recordKey(u"broken"_s), u"{not json"_s));
    EXPECT_EQ(await(actions.unsyncedOfflineSaleCount()), std::nullopt)
        << "an unreadable journal is unknown, never nothing waiting";
}

} // namespace
} // namespace kelvra
