// The tax entries in the container: loaded once at start, read from memory afterwards, gone
// with the store on the clear-all, and read again once the session reaches a store when all
// that could be had before were the defaults.

#include "features/cart/state/tax_provider.h"

// The records first: the table rows' own hash functions must not hide Qt's from them.
#include "features/auth/state/auth_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/tax_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "session/clear_all_caches_provider.h"
#include "support/fake_multi_window_service.h"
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

const Json kTaxProviderGstRates{
    {"data",
     {{"rates", Json::array({Json{{"id", "r1"}, {"name", "GST"}, {"rate", "7.0"}}})},
      {"taxes_included", false}}}};
const Json kTaxProviderExclusiveSettings{{"data", {{"taxes_included", false}}}};

AuthState taxProviderSession(AuthStatus status, std::optional<StoreModel> store)
{
    return AuthState({.status = status,
                      .selectedStore = std::move(store),
                      .selectedStoreBackend = StoreBackend::retail});
}

// A cold start: nobody signed in, the root keeping the start-up load alive and a cart whose
// tax summary is on screen.
class TaxRulesColdStartTest : public SessionRestoreFixture {
protected:
    TaxRulesColdStartTest()
        : session(overrideAuth(container, taxProviderSession(AuthStatus::unauthenticated, {})))
    {
        container.overrideProvider(discountPreviewProvider,
                                   [](Ref &) -> QCoro::Task<std::optional<DiscountPreviewResult>> {
                                       co_return std::nullopt;
                                   });
        display = std::make_shared<FakeMultiWindowService>();
        container.overrideProvider(
            multiWindowServiceProvider,
            [this](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
    }

    void refuseTaxReads(const FakeResponse &answer)
    {
        retail.on("GET", kTaxProviderSettingsRoute, answer);
        retail.on("GET", kTaxProviderRatesRoute, answer);
    }
    void answerGst()
    {
        retail.onJson("GET", kTaxProviderSettingsRoute, kTaxProviderExclusiveSettings);
        retail.onJson("GET", kTaxProviderRatesRoute, kTaxProviderGstRates);
    }
    int rateRequests() { return retail.count("GET", kTaxProviderRatesRoute); }
    QMap<QString, QString> taxRows()
    {
        return await(container.read(databaseProvider)->cacheDao().entriesWithPrefix("tax_"));
    }

    // The start-up load kept alive, a taxable 100.00 line and its summary watched.
    void startWithATaxableLine()
    {
        init = container.listen(taxConfigInitProvider,
                                [](const AsyncValue<bool> *, const AsyncValue<bool> &) {});
        ASSERT_TRUE(waitUntil([this] { return container.read(taxConfigInitProvider).hasValue(); }));
        cart = container.notifier(cartProvider);
        await(cart->hydrated());
        cart->addItemDirectly(CartItem({.id = "a",
                                        .variantId = "v-a",
                                        .productId = "p-a",
                                        .title = "Soap",
                                        .priceCents = 10000,
                                        .quantity = 1,
                                        .taxable = true}));
        summaryKept =
            container.listen(taxSummaryProvider, [](const TaxSummary *, const TaxSummary &) {});
    }
    bool settledSummary()
    {
        return waitUntil([this] { return !container.read(taxSummaryProvider).isLoading; });
    }
    TaxSummary summary() { return container.read(taxSummaryProvider); }

    std::shared_ptr<TestAuthNotifier> session;
    std::shared_ptr<FakeMultiWindowService> display;
    std::shared_ptr<CartNotifier> cart;
    Subscription init;
    Subscription summaryKept;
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

TEST_F(TaxRulesColdStartTest, ReadsRefusedBeforeSignInAreMadeAgainForTheSignedInStore)
{
    refuseTaxReads(FakeResponse::json(401, Json{{"message", "Unauthenticated."}}));
    startWithATaxableLine();
    ASSERT_TRUE(settledSummary());
    EXPECT_EQ(summary().taxCents, 0);
    const int refused = rateRequests();
    ASSERT_GE(refused, 1);

    answerGst();
    session->set(taxProviderSession(AuthStatus::storeSelected,
                                    StoreModel({.id = "s1", .name = "Reef Mart"})));
    ASSERT_TRUE(waitUntil([this] { return summary().taxCents == 700; }))
        << "tax " << summary().taxCents << ", " << rateRequests() - refused << " new reads";
    const TaxSummary s = summary();
    EXPECT_EQ(s.taxLabel, "GST (7%)");
    EXPECT_FALSE(s.taxesIncluded);
    EXPECT_EQ(s.subtotalCents, 10000);
    EXPECT_EQ(formatMoneyCents(s.totalCents), "MVR 107.00");
    // Kept as the store's: in memory and on the device under its id.
    const auto kept = container.read(taxRepositoryProvider)->memoryConfiguration();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rates().size(), 1);
    EXPECT_EQ(taxRows().keys(), (QStringList{"tax_configuration_s1", "tax_settings_s1"}));
}

TEST_F(TaxRulesColdStartTest, AFailedReadsDefaultsAreNotKeptAndTheNextReadAsksAgain)
{
    struct Failure {
        const char *name;
        FakeResponse answer;
    };
    const Failure failures[] = {
        {"refused", FakeResponse::json(401, Json{{"message", "Unauthenticated."}})},
        {"server error", FakeResponse::json(500, Json{{"message", "Server Error"}})},
        {"no data", FakeResponse::json(200, Json{{"data", nullptr}})},
    };
    session->set(taxProviderSession(AuthStatus::staffLoggedIn,
                                    StoreModel({.id = "s1", .name = "Reef Mart"})));
    for (const Failure &failure : failures) {
        SCOPED_TRACE(failure.name);
        refuseTaxReads(failure.answer);
        startWithATaxableLine();
        ASSERT_TRUE(settledSummary());
        EXPECT_EQ(summary().taxCents, 0);
        EXPECT_EQ(summary().taxLabel, "Tax");
        const auto repository = container.read(taxRepositoryProvider);
        EXPECT_FALSE(repository->memoryConfiguration());
        EXPECT_FALSE(repository->memorySettings());
        EXPECT_TRUE(taxRows().isEmpty());

        // The cart screen closes and opens again: its reader asks the server, not the defaults.
        summaryKept = {};
        drainEvents();
        answerGst();
        const int before = rateRequests();
        summaryKept =
            container.listen(taxSummaryProvider, [](const TaxSummary *, const TaxSummary &) {});
        ASSERT_TRUE(waitUntil([this] { return summary().taxCents == 700; }));
        EXPECT_EQ(rateRequests(), before + 1);
        EXPECT_EQ(summary().taxLabel, "GST (7%)");

        // The next failure starts from nothing kept.
        summaryKept = {};
        init = {};
        cart->clearCart();
        await(container.read(clearAllCachesProvider)());
        drainEvents();
    }
}
