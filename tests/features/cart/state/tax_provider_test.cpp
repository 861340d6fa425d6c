// The tax entries in the container: loaded once at start, read from memory afterwards, and
// gone with the store on the clear-all.

#include "features/cart/state/tax_provider.h"

// The records first: the table rows' own hash functions must not hide Qt's from them.
#include "features/auth/state/auth_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/tax_repository.h"
#include "foundation/state/provider_container.h"
#include "session/clear_all_caches_provider.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kTaxProviderSettingsRoute = QStringLiteral("/api/v1/tax/settings");
const QString kTaxProviderRatesRoute = QStringLiteral("/api/v1/tax/rates");

class TaxProviderTest : public SessionRestoreFixture {
protected:
    TaxProviderTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "M"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        retail.onJson("GET", kTaxProviderSettingsRoute, Json{{"data", {{"taxes_included", true}}}});
        retail.onJson(
            "GET", kTaxProviderRatesRoute,
            Json{{"data",
                  {{"rates",
                    Json::array({Json{{"id", "r1"}, {"name", "GST"}, {"rate", "7.0"}}})}}}});
    }

    QMap<QString, QString> taxRows()
    {
        return await(container.read(databaseProvider)->cacheDao().entriesWithPrefix("tax_"));
    }
    int taxRequests()
    {
        return retail.count("GET", kTaxProviderSettingsRoute) +
               retail.count("GET", kTaxProviderRatesRoute);
    }

    std::shared_ptr<TestAuthNotifier> session;
};

} // namespace

TEST_F(TaxProviderTest, StartLoadsBothOnceAndReadersAreServedFromMemory)
{
    bool loaded = false;
    Subscription init = container.listen(
        taxConfigInitProvider,
        [&loaded](const AsyncValue<bool> *, const AsyncValue<bool> &next) {
            loaded = next.hasValue();
        },
        true);
    ASSERT_TRUE(waitUntil([&loaded] { return loaded; }));

    EXPECT_EQ(retail.count("GET", kTaxProviderSettingsRoute), 1);
    EXPECT_EQ(retail.count("GET", kTaxProviderRatesRoute), 1);
    EXPECT_EQ(taxRows().keys(), (QStringList{"tax_configuration_s1", "tax_settings_s1"}));

    Subscription configuration =
        container.listen(taxConfigurationProvider, [](const AsyncValue<TaxConfiguration> *,
                                                      const AsyncValue<TaxConfiguration> &) {});
    Subscription settings =
        container.listen(taxSettingsNotifierProvider,
                         [](const AsyncValue<TaxSettings> *, const AsyncValue<TaxSettings> &) {});
    ASSERT_TRUE(waitUntil([this] {
        return container.read(taxConfigurationProvider).hasValue() &&
               container.read(taxSettingsNotifierProvider).hasValue();
    }));
    EXPECT_EQ(container.read(taxConfigurationProvider).value().rates().first().displayLabel(),
              "GST (7%)");
    EXPECT_TRUE(container.read(taxSettingsNotifierProvider).value().taxesIncluded());
    EXPECT_EQ(taxRequests(), 2);
}

TEST_F(TaxProviderTest, AStoreSwitchLeavesNoTaxRowAndTheNewStoreIsLoaded)
{
    bool loaded = false;
    Subscription init = container.listen(
        taxConfigInitProvider,
        [&loaded](const AsyncValue<bool> *, const AsyncValue<bool> &next) {
            loaded = next.hasValue();
        },
        true);
    ASSERT_TRUE(waitUntil([&loaded] { return loaded; }));
    await(container.read(databaseProvider)->cacheDao().set("tax_settings", "{}"));

    session->set(AuthState({.status = AuthStatus::staffLoggedIn,
                            .selectedStore = StoreModel({.id = "s2", .name = "O"}),
                            .selectedStoreBackend = StoreBackend::retail}));
    // The reload the clear-all starts is held back until the rows have been checked.
    retail.on(
        "GET", kTaxProviderRatesRoute,
        FakeResponse::json(200, Json{{"data", Json::object()}}).withDelay(std::chrono::seconds(1)));
    retail.on(
        "GET", kTaxProviderSettingsRoute,
        FakeResponse::json(200, Json{{"data", Json::object()}}).withDelay(std::chrono::seconds(1)));
    loaded = false;
    await(container.read(clearAllCachesProvider)());

    EXPECT_TRUE(taxRows().isEmpty()) << taxRows().keys().join(",").toStdString();
    EXPECT_FALSE(await(container.read(databaseProvider)->cacheDao().get("tax_settings")));
    ASSERT_TRUE(waitUntil([this] { return taxRequests() == 4; })) << "loaded again";
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&loaded] { return loaded; }));
    EXPECT_EQ(taxRows().keys(), (QStringList{"tax_configuration_s2", "tax_settings_s2"}));
}
