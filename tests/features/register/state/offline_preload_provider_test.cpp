// The offline preload over the real repositories on a loopback backend: which data sets it
// marks as arrived, what it counts, and that a failed load is never shown as loaded.

#include "features/register/state/offline_preload_provider.h"

// The records first: the table rows' own hash functions must not hide Qt's from them.
#include "features/auth/state/auth_provider.h"

#include "features/cart/state/tax_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kPreloadProductsRoute = QStringLiteral("/api/v1/products");
const QString kPreloadCollectionsRoute = QStringLiteral("/api/v1/collections");
const QString kPreloadCustomersRoute = QStringLiteral("/api/v1/customers");
const QString kPreloadLocationsRoute = QStringLiteral("/api/v1/inventory/locations");
const QString kPreloadStockRoute = QStringLiteral("/api/v1/inventory/locations/:id/levels");
const QString kPreloadTaxRoute = QStringLiteral("/api/v1/tax/rates");

Json preloadCustomers(int count)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(Json{{"id", i}, {"first_name", "Guest " + std::to_string(i)}});
    return list;
}

class OfflinePreloadTest : public SessionRestoreFixture {
protected:
    OfflinePreloadTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "M"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        retail.onJson("GET", kPreloadProductsRoute,
                      Json{{"data", Json::array({Json{{"id", "p1"},
                                                      {"title", "Cola"},
                                                      {"status", "active"},
                                                      {"variants", Json::array()}},
                                                 Json{{"id", "p2"},
                                                      {"title", "Tea"},
                                                      {"status", "active"},
                                                      {"variants", Json::array()}}})},
                           {"meta", {{"last_page", 1}}}});
        retail.onJson("GET", kPreloadCollectionsRoute,
                      Json{{"data", Json::array({Json{{"id", "c1"}, {"title", "Drinks"}}})}});
        // The store has 250; the server gives the page asked for.
        retail.onJson(
            "GET", kPreloadCustomersRoute,
            Json{{"data", preloadCustomers(100)}, {"meta", {{"total", 250}, {"last_page", 3}}}});
        retail.onJson("GET", kPreloadLocationsRoute,
                      Json{{"data", Json::array({Json{{"id", "L1"}, {"name", "Main"}},
                                                 Json{{"id", "L2"}, {"name", "Back"}}})}});
        retail.onJson("GET", kPreloadStockRoute,
                      Json{{"data", Json::array()}, {"meta", {{"last_page", 1}}}});
        retail.onJson("GET", kPreloadTaxRoute, Json{{"data", {{"rates", Json::array()}}}});
        const auto service = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([service] { return service->isOnline(); }));
    }

    std::shared_ptr<OfflinePreloadNotifier> preload()
    {
        return container.notifier(offlinePreloadProvider);
    }

    std::shared_ptr<TestAuthNotifier> session;
};

TEST_F(OfflinePreloadTest, EveryDataSetArrivesWithItsCountAndTheEndTime)
{
    const QDateTime started = clock.now();
    await(container.read(triggerPreloadProvider)());

    const OfflinePreloadState state = preload()->state();
    EXPECT_TRUE(state.productsLoaded());
    EXPECT_TRUE(state.collectionsLoaded());
    EXPECT_TRUE(state.customersLoaded());
    EXPECT_TRUE(state.locationsLoaded());
    EXPECT_TRUE(state.inventoryLoaded());
    EXPECT_TRUE(state.taxConfigLoaded());
    EXPECT_TRUE(state.everythingLoaded());
    EXPECT_FALSE(state.isPreloading());
    EXPECT_FALSE(state.error().has_value());
    EXPECT_EQ(state.productCount(), 2);
    EXPECT_EQ(state.customerCount(), 100) << "the first page only, of 250";
    EXPECT_EQ(state.lastPreloadAt(), started.toLocalTime());

    const QList<RecordedRequest> customers = retail.requests("GET", kPreloadCustomersRoute);
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers.front().queryValue("page"), "1");
    EXPECT_EQ(customers.front().queryValue("per_page"), "100");
    // No location selected: the first of the list is the working one.
    EXPECT_EQ(retail.count("GET", "/api/v1/inventory/locations/L1/levels"), 1);
    EXPECT_EQ(retail.count("GET", "/api/v1/inventory/locations/L2/levels"), 0);
}

// A reader that could only get the defaults (the rates refused) takes the store's rates from
// the preload, before the connection goes.
TEST_F(OfflinePreloadTest, TaxReadersHoldingDefaultsTakeTheRatesThePreloadFetched)
{
    retail.onJson("GET", kPreloadTaxRoute, Json{{"message", "Server Error"}}, 500);
    Subscription reader =
        container.listen(taxConfigurationProvider, [](const AsyncValue<TaxConfiguration> *,
                                                      const AsyncValue<TaxConfiguration> &) {});
    ASSERT_TRUE(waitUntil([this] { return container.read(taxConfigurationProvider).hasValue(); }));
    ASSERT_TRUE(container.read(taxConfigurationProvider).value().rates().isEmpty());

    retail.onJson(
        "GET", kPreloadTaxRoute,
        Json{{"data",
              {{"rates", Json::array({Json{{"id", "r1"}, {"name", "GST"}, {"rate", "7"}}})}}}});
    await(container.read(triggerPreloadProvider)());

    ASSERT_TRUE(waitUntil([this] {
        const AsyncValue<TaxConfiguration> value = container.read(taxConfigurationProvider);
        return value.hasValue() && !value.isLoading() && !value.value().rates().isEmpty();
    }));
    EXPECT_EQ(container.read(taxConfigurationProvider).value().rates().front().displayLabel(),
              "GST (7%)");
    EXPECT_EQ(retail.count("GET", kPreloadTaxRoute), 2) << "the reader took the preload's copy";
}

struct PreloadFailureCase {
    const char *name;
    QString route;
    bool (OfflinePreloadState::*flag)() const;
};

class OfflinePreloadFailureTest : public OfflinePreloadTest,
                                  public ::testing::WithParamInterface<PreloadFailureCase> {};

// Nothing held on the device yet, so the repository has no copy to fall back on.
TEST_P(OfflinePreloadFailureTest, AFailedLoadKeepsItsFlagDownWhileTheOthersArrive)
{
    const PreloadFailureCase &c = GetParam();
    retail.onJson("GET", c.route, Json{{"message", "Server Error"}}, 500);

    await(preload()->refreshAllData());

    const OfflinePreloadState state = preload()->state();
    EXPECT_FALSE((state.*c.flag)());
    EXPECT_FALSE(state.everythingLoaded());
    EXPECT_TRUE(state.productsLoaded());
    EXPECT_TRUE(state.collectionsLoaded());
    EXPECT_TRUE(state.taxConfigLoaded());
    EXPECT_TRUE(state.lastPreloadAt().has_value()) << "the preload ran to its end";
    EXPECT_FALSE(state.error().has_value());
    if (c.flag == &OfflinePreloadState::customersLoaded) {
        EXPECT_EQ(state.customerCount(), 0);
        EXPECT_TRUE(state.inventoryLoaded());
    } else if (c.flag == &OfflinePreloadState::locationsLoaded) {
        EXPECT_FALSE(state.inventoryLoaded()) << "no location, no stock";
        EXPECT_TRUE(state.customersLoaded());
    } else {
        EXPECT_TRUE(state.locationsLoaded());
        EXPECT_TRUE(state.customersLoaded());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, OfflinePreloadFailureTest,
    ::testing::Values(PreloadFailureCase{"customers", kPreloadCustomersRoute,
                                         &OfflinePreloadState::customersLoaded},
                      PreloadFailureCase{"locations", kPreloadLocationsRoute,
                                         &OfflinePreloadState::locationsLoaded},
                      // A stock copy served after a failed request is not a fresh load.
                      PreloadFailureCase{"stock", kPreloadStockRoute,
                                         &OfflinePreloadState::inventoryLoaded}),
    [](const ::testing::TestParamInfo<PreloadFailureCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(OfflinePreloadTest, NoLocationAtAllLoadsTheListButNoStock)
{
    retail.onJson("GET", kPreloadLocationsRoute, Json{{"data", Json::array()}});

    await(preload()->preloadAllData());

    EXPECT_TRUE(preload()->state().locationsLoaded());
    EXPECT_FALSE(preload()->state().inventoryLoaded());
    EXPECT_EQ(retail.count("GET", kPreloadStockRoute), 0);
}

TEST_F(OfflinePreloadTest, OfflineItChangesNothingAndAsksNothing)
{
    container.notifier(forcedOfflineModeProvider)->set(true);

    await(preload()->preloadAllData());

    EXPECT_EQ(preload()->state(), OfflinePreloadState());
    EXPECT_TRUE(retail.requests().isEmpty());
}

TEST_F(OfflinePreloadTest, ARefreshShowsEveryDataSetUnloadedUntilItArrivesAgain)
{
    await(preload()->preloadAllData());
    ASSERT_TRUE(preload()->state().everythingLoaded());

    QList<OfflinePreloadState> seen;
    Subscription watching = container.listen(
        offlinePreloadProvider,
        [&seen](const OfflinePreloadState *, const OfflinePreloadState &next) { seen << next; });
    await(preload()->refreshAllData());

    ASSERT_GE(seen.size(), 3);
    EXPECT_FALSE(seen.front().productsLoaded());
    EXPECT_FALSE(seen.front().customersLoaded());
    EXPECT_EQ(seen.front().productCount(), 0);
    EXPECT_FALSE(seen.front().lastPreloadAt().has_value());
    EXPECT_TRUE(seen.at(1).isPreloading());
    EXPECT_TRUE(seen.back().everythingLoaded());
    EXPECT_FALSE(seen.back().isPreloading());
}

} // namespace
