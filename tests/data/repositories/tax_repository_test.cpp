// The tax rules: from memory, the server, the device's copy per store, or the defaults; and
// an answer kept only under the store it was asked for.

#include "data/repositories/tax_repository.h"

#include "data/api/endpoints/tax_api.h"
#include "data/local/cache_keys.h"
#include "support/log_capture.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kTaxSettingsRoute = QStringLiteral("/api/v1/tax/settings");
const QString kTaxRatesRoute = QStringLiteral("/api/v1/tax/rates");

Json taxRateJson(Json rate = "7.0")
{
    return Json{{"id", "r1"}, {"name", "GST"}, {"rate", std::move(rate)}, {"priority", 1}};
}

Json taxRatesAnswer(Json rate = "7.0")
{
    return Json{{"data",
                 {{"rates", Json::array({taxRateJson(std::move(rate))})},
                  {"taxes_included", true},
                  {"tax_shipping", false},
                  {"default_country_code", "MV"}}}};
}

Json taxSettingsAnswer(Json included = true)
{
    return Json{{"data", {{"taxes_included", std::move(included)}, {"tax_shipping", true}}}};
}

class TaxRepositoryTest : public RetailClientFixture {
protected:
    TaxRepositoryTest()
    {
        repository = std::make_shared<TaxRepository>(
            std::make_shared<TaxApi>(client), database, [this] { return storeId; }, clock);
    }

    void serveTaxRules()
    {
        backend.onJson("GET", kTaxSettingsRoute, taxSettingsAnswer());
        backend.onJson("GET", kTaxRatesRoute, taxRatesAnswer());
    }
    void takeServerDown()
    {
        backend.onJson("GET", kTaxSettingsRoute, Json{{"message", "down"}}, 503);
        backend.onJson("GET", kTaxRatesRoute, Json{{"message", "down"}}, 503);
    }
    int taxRequests()
    {
        return backend.count("GET", kTaxSettingsRoute) + backend.count("GET", kTaxRatesRoute);
    }

    std::optional<QString> storeId = QStringLiteral("s1");
    std::shared_ptr<TaxRepository> repository;
};

} // namespace

TEST_F(TaxRepositoryTest, KeepsTheServersRulesInMemoryForHalfAnHourAndOnTheDeviceForAWeek)
{
    serveTaxRules();

    const TaxConfiguration configuration = await(repository->getTaxConfiguration());
    const TaxSettings settings = await(repository->getTaxSettings());
    ASSERT_EQ(configuration.rates().size(), 1);
    EXPECT_EQ(configuration.rates().first().rate(), "7.0");
    EXPECT_TRUE(configuration.areTaxesIncluded());
    EXPECT_TRUE(settings.taxesIncluded());
    EXPECT_EQ(json::parse(*cached("tax_configuration_s1")), configuration.toJson());
    EXPECT_EQ(json::parse(*cached("tax_settings_s1")), settings.toJson());

    clock.advance(1799s);
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(await(repository->getTaxConfiguration()).toJson(), configuration.toJson())
            << "a read from memory leaves the held copy whole";
        EXPECT_EQ(await(repository->getTaxSettings()).toJson(), settings.toJson());
    }
    EXPECT_EQ(taxRequests(), 2) << "served from memory";
    clock.advance(1s);
    await(repository->getTaxConfiguration());
    await(repository->getTaxSettings());
    EXPECT_EQ(taxRequests(), 4);
    await(repository->getTaxConfiguration(true));
    EXPECT_EQ(backend.count("GET", kTaxRatesRoute), 3) << "forceRefresh skips memory";

    // Each fetch renewed the week; it runs out once 604800 s have passed since the last one.
    clock.advance(604800s);
    EXPECT_TRUE(cached("tax_settings_s1").has_value());
    clock.advance(1s);
    EXPECT_FALSE(cached("tax_settings_s1").has_value());
}

TEST_F(TaxRepositoryTest, WithoutAStoreTheRowsEndInUnknown)
{
    storeId.reset();
    serveTaxRules();

    await(repository->getTaxConfiguration());
    await(repository->getTaxSettings());

    EXPECT_TRUE(cached("tax_configuration_unknown").has_value());
    EXPECT_TRUE(cached("tax_settings_unknown").has_value());
}

TEST_F(TaxRepositoryTest, ServerDownGivesTheDevicesCopyAndKeepsItInMemory)
{
    putCache("tax_configuration_s1", taxRatesAnswer("5")["data"]);
    putCache("tax_settings_s1", taxSettingsAnswer()["data"]);
    putCache("tax_configuration_s2", taxRatesAnswer("9")["data"]);
    takeServerDown();

    EXPECT_EQ(await(repository->getTaxConfiguration()).rates().first().rate(), "5")
        << "the selected store's copy";
    EXPECT_TRUE(await(repository->getTaxSettings()).taxesIncluded());
    EXPECT_EQ(taxRequests(), 2);

    await(repository->getTaxConfiguration());
    await(repository->getTaxSettings());
    EXPECT_EQ(taxRequests(), 2) << "the loaded copy counts as fresh for 30 minutes";
    EXPECT_EQ(await(repository->getTaxConfiguration(true)).rates().first().rate(), "5");
}

TEST_F(TaxRepositoryTest, NothingStoredAndNoServerGivesDefaultsAndAsksAgainNextTime)
{
    takeServerDown();

    EXPECT_EQ(await(repository->getTaxConfiguration()), TaxConfiguration());
    EXPECT_EQ(await(repository->getTaxSettings()), TaxSettings());
    await(repository->getTaxConfiguration());
    await(repository->getTaxSettings());

    EXPECT_EQ(taxRequests(), 4);
    EXPECT_FALSE(cached("tax_configuration_s1").has_value());
}

TEST_F(TaxRepositoryTest, AWronglyTypedAnswerIsRejectedWholeForTheStoredCopy)
{
    struct Case {
        const char *what;
        Json rates;
        Json settings;
    };
    const Case cases[] = {
        {"numeric rate", taxRatesAnswer(7.5), taxSettingsAnswer("true")},
        {"rate without its name",
         Json{{"data", {{"rates", Json::array({Json{{"id", "r1"}, {"rate", "7"}}})}}}},
         Json{{"data", {{"tax_shipping", 1}}}}},
        {"data not an object", Json{{"data", Json::array()}}, Json{{"data", "x"}}},
    };
    putCache("tax_configuration_s1", taxRatesAnswer("5")["data"]);
    putCache("tax_settings_s1", taxSettingsAnswer(false)["data"]);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        backend.onJson("GET", kTaxRatesRoute, c.rates);
        backend.onJson("GET", kTaxSettingsRoute, c.settings);

        EXPECT_EQ(await(repository->getTaxConfiguration(true)).rates().first().rate(), "5");
        clock.advance(1800s);
        EXPECT_FALSE(await(repository->getTaxSettings()).taxesIncluded());
        EXPECT_EQ(json::parse(*cached("tax_configuration_s1"))["rates"][0]["rate"], "5")
            << "the stored copy is not replaced";
    }
}

TEST_F(TaxRepositoryTest, AnAnswerThatLandsAfterAStoreChangeOrAClearIsNotKept)
{
    struct Case {
        const char *what;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"store switched", [this] { storeId = QStringLiteral("s2"); }},
        {"caches cleared", [this] { await(repository->clearAllCache()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        storeId = QStringLiteral("s1");
        await(repository->clearAllCache());
        backend.clearRequests();
        backend.on("GET", kTaxRatesRoute, FakeResponse::json(200, taxRatesAnswer()).withDelay(1s));
        backend.on("GET", kTaxSettingsRoute,
                   FakeResponse::json(200, taxSettingsAnswer()).withDelay(1s));

        auto configuration = repository->getTaxConfiguration();
        auto settings = repository->getTaxSettings();
        ASSERT_TRUE(waitUntil([this] { return taxRequests() == 2; }));
        c.meanwhile();
        clock.advance(1s);

        EXPECT_EQ(await(std::move(configuration)).rates().size(), 1) << "the caller gets it";
        EXPECT_TRUE(await(std::move(settings)).taxesIncluded());
        for (const char *key :
             {"tax_configuration_s1", "tax_configuration_s2", "tax_settings_s1", "tax_settings_s2"})
            EXPECT_FALSE(cached(key).has_value()) << key;
        serveTaxRules();
        await(repository->getTaxConfiguration());
        EXPECT_EQ(backend.count("GET", kTaxRatesRoute), 2) << "nor kept in memory";
    }
}

TEST_F(TaxRepositoryTest, ClearAllCacheEmptiesMemoryAndEveryStoresRows)
{
    serveTaxRules();
    await(repository->getTaxConfiguration());
    for (const QString &key :
         {QStringLiteral("tax_settings_s2"), QStringLiteral("tax_configuration_unknown"),
          cache_keys::taxSettingsLegacy, cache_keys::taxConfigurationLegacy})
        putCache(key, Json::object());
    putCache("persisted_cart", Json::object());

    await(repository->clearAllCache());

    const auto tax = await(database->cacheDao().entriesWithPrefix("tax"));
    EXPECT_TRUE(tax.isEmpty()) << tax.keys().join(",").toStdString();
    EXPECT_TRUE(cached("persisted_cart").has_value());
    await(repository->getTaxConfiguration());
    EXPECT_EQ(backend.count("GET", kTaxRatesRoute), 2);
}

TEST_F(TaxRepositoryTest, SettingsTellTheLogWhereTheyCameFrom)
{
    serveTaxRules();
    LogCapture log("kelvra.TaxRepository");
    await(repository->getTaxSettings());
    await(repository->getTaxSettings());
    backend.onJson("GET", kTaxSettingsRoute, Json{{"data", nullptr}});
    clock.advance(1800s);
    await(repository->getTaxSettings());
    await(repository->clearAllCache());
    takeServerDown();
    await(repository->getTaxSettings());

    EXPECT_EQ(
        log.entries(),
        (QStringList{
            "[TaxRepository] Fetching tax settings from API...",
            R"([TaxRepository] API response data: {"taxes_included":true,"tax_shipping":true})",
            "[TaxRepository] Parsed settings: taxesIncluded=true, taxShipping=true",
            "[TaxRepository] Using in-memory cached settings: taxesIncluded=true",
            "[TaxRepository] Fetching tax settings from API...",
            "[TaxRepository] API response data: null",
            "[TaxRepository] API returned null data, falling back to local cache",
            "[TaxRepository] Loaded settings from local cache: taxesIncluded=true",
            "[TaxRepository] Fetching tax settings from API...",
            "[TaxRepository] API error: down - falling back to local cache",
            "[TaxRepository] No cached settings, returning defaults (taxesIncluded=false)",
        }));
}
