// The session's offline sales engine finishes unfinished preparation sends first on every
// pass, through the session's preparation print service; a recovery that needs attention is
// logged and the pass still uploads the waiting sales.

#include "services/restaurant_offline/restaurant_offline_cash_fixture.h"

#include "data/local/database/database_provider.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "session/auth_state.h"
#include "support/fake_restaurant_printing.h"
#include "support/log_capture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RestaurantPreparationRecoveryTest : public RestaurantOfflineCashFixture {
protected:
    RestaurantPreparationRecoveryTest()
    {
        store->set(u"auth_token_restaurant"_s, QString::fromLatin1(kDemoRestaurantToken));
        store->set(u"selected_restaurant_id"_s, bistroId());
        overrideAuth(
            container,
            AuthState({.status = AuthStatus::staffLoggedIn,
                       .user = UserModel({.id = "1001", .name = "Aisha"}),
                       .selectedStore = StoreModel({.id = bistroId(), .name = "Bistro"}),
                       .staff = StaffModel({.id = demo::bistroStaffId(601), .name = "Fathimath"}),
                       .selectedStoreBackend = StoreBackend::restaurant}));
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(
            restaurantPreparationPrintServiceProvider,
            [this](Ref &) -> std::shared_ptr<RestaurantPreparationPrintService> {
                return tickets;
            });
    }

    std::shared_ptr<RecordingPreparationTickets> tickets =
        std::make_shared<RecordingPreparationTickets>();
};

} // namespace

TEST_F(RestaurantPreparationRecoveryTest, EveryPassRecoversFirstAndGoesOnAfterAFailure)
{
    const RestaurantOrderModel sale = storeCollected(clock.now());
    const std::shared_ptr<RestaurantOfflineSales> session =
        container.read(restaurantOfflineSalesProvider);
    int uploadsAtRecovery = -1;
    tickets->onRecover = [&] {
        uploadsAtRecovery = restaurant.count("POST", u"/api/v1/offline-sales"_s);
    };
    const QString problem = u"Preparation send recovery needs attention: o-1 (intent-1): Bad "
                            u"state: The recorded order is not available for recovery."_s;
    tickets->recoverFailure = std::make_exception_ptr(RestaurantOrderStateError(problem));
    LogCapture log("kelvra.restaurant_offline.upload");

    await(session->syncPending());
    EXPECT_EQ(tickets->recoveries, 1);
    EXPECT_EQ(uploadsAtRecovery, 0);
    EXPECT_TRUE(
        log.entries().contains(u"Preparation recovery needs attention: Bad state: "_s + problem))
        << log.all().toStdString();
    EXPECT_EQ(statusOf(sale.id()), u"synced"_s);

    // The next pass asks again.
    tickets->recoverFailure = nullptr;
    await(session->syncPending());
    EXPECT_EQ(tickets->recoveries, 2);
}
