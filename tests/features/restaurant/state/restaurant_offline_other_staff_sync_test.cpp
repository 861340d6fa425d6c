// "Synchronize now" of the offline sales panel over the bistro's loopback fake, with the real
// offline cash engine of the staff member signed in: a sale another staff member took stays
// theirs to upload, and the panel says so instead of reporting the run finished; once its own
// staff member synchronizes, it goes once and the panel reports the run finished.

#include "features/restaurant/offline/state/restaurant_offline_panel_controller.h"
#include "services/restaurant_offline/restaurant_offline_cash_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

class RestaurantOfflineOtherStaffSyncTest : public RestaurantOfflineCashFixture {
protected:
    // The panel's actions over `sales`, as the container hands them for its staff member.
    static std::unique_ptr<RestaurantOfflinePanelController>
    panelOf(std::shared_ptr<RestaurantOfflineSales> sales)
    {
        RestaurantOfflinePanelCalls calls;
        calls.syncPending = [sales] { return sales->syncPending(); };
        calls.leftUnsent = [sales] { return sales->leftUnsent(); };
        return std::make_unique<RestaurantOfflinePanelController>(calls, [](bool) {});
    }
};

} // namespace

TEST_F(RestaurantOfflineOtherStaffSyncTest, ASaleOfAnotherStaffMemberIsNeverReportedAsSynchronized)
{
    // Taken under the server's PIN; the manager now at the till is another staff scope.
    const QString server = staffScopeOf(602);
    const RestaurantOrderModel theirs = storeCollected(clock.now(), server);
    const auto managerPanel = panelOf(engine);

    await(managerPanel->synchronizeNow());
    EXPECT_TRUE(uploadedRequestIds().isEmpty());
    EXPECT_EQ(statusOf(theirs.id()), u"pending"_s);
    EXPECT_EQ(managerPanel->state().message,
              u"1 sale awaiting sync. Sales captured under another account or staff member wait "
              "until that staff member synchronizes them."_s);
    EXPECT_FALSE(managerPanel->state().messageIsError);

    // The staff member who took it sends it, once, as taken.
    const std::shared_ptr<RestaurantOfflineSales> serverSales = makeEngine(bistroId(), server);
    const auto serverPanel = panelOf(serverSales);
    await(serverPanel->synchronizeNow());
    EXPECT_EQ(uploadedRequestIds(), QStringList{theirs.id()});
    EXPECT_EQ(statusOf(theirs.id()), u"synced"_s);
    EXPECT_EQ(serverPanel->state().message, u"Synchronization finished."_s);
    await(managerPanel->synchronizeNow());
    EXPECT_EQ(managerPanel->state().message, u"Synchronization finished."_s);
    EXPECT_EQ(uploadedRequestIds().size(), 1);
}

TEST_F(RestaurantOfflineOtherStaffSyncTest, WhatTheRunLeftIsCountedByWhoseItIsAndWhy)
{
    const RestaurantOrderModel refused = storeCollected(clock.now());
    const RestaurantOrderModel others = storeCollected(clock.now().addSecs(-60), staffScopeOf(602));
    const RestaurantOrderModel othersRetry =
        storeCollected(clock.now().addSecs(-120), staffScopeOf(603));
    Json retrying = *record(othersRetry.id());
    retrying["status"] = "retry";
    storeRecord(othersRetry.id(), retrying);
    Json attention = *record(refused.id());
    attention["status"] = "attention";
    storeRecord(refused.id(), attention);

    EXPECT_EQ(await(engine->leftUnsent()),
              (RestaurantOfflineLeftUnsent{.otherStaff = 2, .awaitingRetry = 1}));
    struct Case {
        RestaurantOfflineLeftUnsent left;
        QString said;
    } cases[] = {
        {{.otherStaff = 2, .awaitingRetry = 1},
         u"2 sales awaiting sync. Sales captured under another account or staff member wait "
         "until that staff member synchronizes them."_s},
        {{.otherStaff = 0, .awaitingRetry = 1},
         u"1 sale awaiting sync needs review. Check each below, then retry the same sale "
         "safely."_s},
        {{.otherStaff = 0, .awaitingRetry = 3},
         u"3 sales awaiting sync need review. Check each below, then retry the same sale "
         "safely."_s},
        {{}, u"Synchronization finished."_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RestaurantOfflinePanelController::synchronizedMessage(c.left), c.said)
            << c.said.toStdString();
}

} // namespace kelvra::test
