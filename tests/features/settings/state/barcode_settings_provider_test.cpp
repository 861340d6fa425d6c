// The store's barcode layout on the device: fetched once a retail store is selected, the
// cached copies never over a newer server copy or a device edit, overrides stored as edited.

#include "features/settings/state/barcode_settings_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/auth/state/auth_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "services/connectivity_service.h"
#include "services/embedded_barcode_parser.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kBarcodeSettingsRoute = QStringLiteral("/api/v1/pos/app-config/barcode-settings");

AuthState barcodeSettingsSession(AuthStatus status, const char *storeId = nullptr,
                                 StoreBackend backend = StoreBackend::retail)
{
    AuthState::Fields fields{.status = status};
    if (storeId) {
        fields.selectedStore = StoreModel({.id = storeId, .name = "M"});
        fields.selectedStoreBackend = backend;
    }
    return AuthState(std::move(fields));
}

// A weighing layout unlike the defaults in every field the till decodes with.
Json barcodeSettingsWeightLayout()
{
    return Json{{"embedded_barcode_type", "weight"},
                {"embedded_barcode_prefix", "21"},
                {"value_decimal_places", "3"},
                {"validate_check_digit", "0"},
                {"weight_unit", "kg"}};
}

class BarcodeSettingsProviderTest : public SessionRestoreFixture {
protected:
    BarcodeSettingsProviderTest()
        : session(overrideAuth(container, barcodeSettingsSession(AuthStatus::authenticated)))
    {}

    CacheDao &cache() { return container.read(databaseProvider)->cacheDao(); }
    int gets() { return retail.count("GET", kBarcodeSettingsRoute); }

    std::shared_ptr<BarcodeSettingsNotifier> onlineHolder()
    {
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        return container.notifier(barcodeSettingsProvider);
    }

    std::shared_ptr<TestAuthNotifier> session;
};

} // namespace

TEST_F(BarcodeSettingsProviderTest, SelectingARetailStoreFetchesItsLayoutOnce)
{
    retail.onJson("GET", kBarcodeSettingsRoute, Json{{"data", barcodeSettingsWeightLayout()}});
    auto connectivity = container.read(connectivityServiceProvider);
    ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    Subscription init = container.listen(barcodeSettingsInitProvider,
                                         [](const AsyncValue<bool> *, const AsyncValue<bool> &) {});
    drainEvents();
    EXPECT_EQ(gets(), 0) << "no store yet";

    session->set(barcodeSettingsSession(AuthStatus::storeSelected, "S1"));
    ASSERT_TRUE(waitUntil([&] {
        return container.read(effectiveBarcodeSettingsProvider).embeddedBarcodePrefix() == u"21";
    }));
    // The staff sign-in that follows reads no second copy.
    session->set(barcodeSettingsSession(AuthStatus::staffLoggedIn, "S1"));
    drainEvents(10);
    EXPECT_EQ(gets(), 1);

    // The first scan decodes with the store's layout.
    const auto decoded = EmbeddedBarcodeParser::parseWithSettings(
        QStringLiteral("2100012012508"), container.read(effectiveBarcodeSettingsProvider));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->dataType, EmbeddedDataType::weight);
    EXPECT_DOUBLE_EQ(*decoded->weight, 1.25);

    const auto cached = await(cache().get("barcode_settings"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(BarcodeSettingsModel::fromJson(json::parse(*cached)),
              *container.read(barcodeSettingsProvider).apiSettings);

    // A restaurant has no retail barcode layout to fetch.
    session->set(barcodeSettingsSession(AuthStatus::storeSelected, "R1", StoreBackend::restaurant));
    drainEvents(10);
    EXPECT_EQ(gets(), 1);
}

TEST_F(BarcodeSettingsProviderTest, CachedCopiesNeverReplaceTheServerCopyOrAnEdit)
{
    session->set(barcodeSettingsSession(AuthStatus::staffLoggedIn, "S1"));
    await(cache().set("barcode_settings", QStringLiteral(R"({"embedded_barcode_prefix": "02"})")));
    await(cache().set(
        "barcode_settings_overrides",
        QStringLiteral(R"({"weight_unit": "lb", "additional_price_prefixes": ["22"]})")));
    retail.onJson("GET", kBarcodeSettingsRoute, Json{{"data", barcodeSettingsWeightLayout()}});

    auto holder = onlineHolder();
    // Both start before the cached read has had a turn.
    auto fetching = holder->fetchFromApi();
    auto editing = holder->addWeightPrefix(QStringLiteral("29"));
    await(std::move(fetching));
    await(std::move(editing));

    const EffectiveBarcodeSettings effective = holder->state().effectiveSettings();
    EXPECT_EQ(effective.embeddedBarcodePrefix(), u"21") << "the server copy stays";
    EXPECT_EQ(effective.weightUnit(), u"lb") << "the edit built on the cached overrides";
    EXPECT_EQ(effective.additionalPricePrefixes(), QStringList{QStringLiteral("22")});
    EXPECT_EQ(effective.additionalWeightPrefixes(), QStringList{QStringLiteral("29")});
    const auto stored = await(cache().get("barcode_settings_overrides"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(LocalBarcodeOverrides::fromJson(json::parse(*stored)),
              *holder->state().localOverrides);
}

TEST_F(BarcodeSettingsProviderTest, AnswersWithoutSettingsAndOfflineReadsLeaveTheCopy)
{
    session->set(barcodeSettingsSession(AuthStatus::staffLoggedIn, "S1"));
    retail.onJson("GET", kBarcodeSettingsRoute, Json{{"data", nullptr}});
    auto holder = onlineHolder();
    await(holder->fetchFromApi());
    EXPECT_EQ(gets(), 1);
    EXPECT_FALSE(holder->state().error);
    EXPECT_FALSE(holder->state().lastFetched);
    EXPECT_FALSE(holder->state().isLoading);

    retail.onJson("GET", kBarcodeSettingsRoute, Json{{"data", barcodeSettingsWeightLayout()}});
    await(holder->fetchFromApi());
    EXPECT_EQ(gets(), 2) << "an empty answer does not count as fetched";
    EXPECT_TRUE(holder->state().lastFetched);
    await(holder->fetchFromApi());
    EXPECT_EQ(gets(), 2) << "fresh for five minutes";

    retail.onJson("GET", kBarcodeSettingsRoute, Json{{"data", Json::array()}});
    await(holder->fetchFromApi(true));
    ASSERT_TRUE(holder->state().error);
    EXPECT_TRUE(holder->state().error->startsWith(u"Failed to fetch settings: "));
    EXPECT_EQ(holder->state().effectiveSettings().embeddedBarcodePrefix(), u"21");
    EXPECT_FALSE(holder->state().isLoading);

    container.read(connectivityServiceProvider)->setForcedOffline(true);
    await(holder->fetchFromApi(true));
    EXPECT_EQ(gets(), 3);
    EXPECT_EQ(holder->state().effectiveSettings().embeddedBarcodePrefix(), u"21");
}

TEST_F(BarcodeSettingsProviderTest, OverridesAreStoredAsEditedAndClearedTogether)
{
    session->set(barcodeSettingsSession(AuthStatus::staffLoggedIn, "S1"));
    auto holder = container.notifier(barcodeSettingsProvider);
    await(holder->setPrefix(QStringLiteral("20")));
    EXPECT_TRUE(holder->state().localOverrides->hasOverrides())
        << "equal to the store still counts";
    await(holder->addPricePrefix(QStringLiteral("22")));
    await(holder->addPricePrefix(QStringLiteral("22")));
    await(holder->setEmbeddedBarcodeType(EmbeddedBarcodeType::weight));
    EXPECT_EQ(holder->state().localOverrides->additionalPricePrefixes(),
              QStringList{QStringLiteral("22")});
    EXPECT_EQ(container.read(effectiveBarcodeSettingsProvider).embeddedBarcodeType(),
              EmbeddedBarcodeType::weight);
    const auto stored = await(cache().get("barcode_settings_overrides"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(LocalBarcodeOverrides::fromJson(json::parse(*stored)),
              *holder->state().localOverrides);

    await(holder->clearLocalOverrides());
    EXPECT_FALSE(holder->state().localOverrides);
    EXPECT_EQ(container.read(effectiveBarcodeSettingsProvider), EffectiveBarcodeSettings());
    EXPECT_FALSE(await(cache().get("barcode_settings_overrides")));

    // Removing a prefix that is not there still writes an (empty) override record.
    await(holder->removeWeightPrefix(QStringLiteral("29")));
    ASSERT_TRUE(holder->state().localOverrides);
    EXPECT_FALSE(holder->state().localOverrides->hasOverrides());
    EXPECT_TRUE(await(cache().get("barcode_settings_overrides")));
}

TEST_F(BarcodeSettingsProviderTest, EditsKeepTheirCallOrderAcrossTheEndOfTheCachedLoad)
{
    session->set(barcodeSettingsSession(AuthStatus::staffLoggedIn, "S1"));
    await(cache().set("barcode_settings_overrides",
                      QStringLiteral(R"({"additional_price_prefixes": ["22"]})")));
    auto holder = container.notifier(barcodeSettingsProvider);
    // A caller that waits for the load ahead of the first edit and edits once resumed: its
    // edit is the later one and must win, in the state and in the cache.
    auto later = [](std::shared_ptr<BarcodeSettingsNotifier> notifier) -> QCoro::Task<> {
        co_await notifier->initialized();
        co_await notifier->setPrefix(QStringLiteral("24"));
    }(holder);
    auto first = holder->setPrefix(QStringLiteral("23"));
    await(std::move(first));
    await(std::move(later));

    EXPECT_EQ(holder->state().effectiveSettings().embeddedBarcodePrefix(), u"24");
    EXPECT_EQ(holder->state().effectiveSettings().additionalPricePrefixes(),
              QStringList{QStringLiteral("22")});
    const auto stored = await(cache().get("barcode_settings_overrides"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(LocalBarcodeOverrides::fromJson(json::parse(*stored)),
              *holder->state().localOverrides);

    // A clear and the edit after it stay in order too.
    auto clearing = holder->clearLocalOverrides();
    auto adding = holder->addWeightPrefix(QStringLiteral("29"));
    await(std::move(clearing));
    await(std::move(adding));
    EXPECT_EQ(holder->state().localOverrides->additionalWeightPrefixes(),
              QStringList{QStringLiteral("29")});
    EXPECT_EQ(holder->state().effectiveSettings().embeddedBarcodePrefix(), u"20");
    const auto afterClear = await(cache().get("barcode_settings_overrides"));
    ASSERT_TRUE(afterClear);
    EXPECT_EQ(LocalBarcodeOverrides::fromJson(json::parse(*afterClear)),
              *holder->state().localOverrides);
}

TEST_F(BarcodeSettingsProviderTest, AGarbledAnswerIsAFailedReadAndTheNextOpeningReadsAgain)
{
    session->set(barcodeSettingsSession(AuthStatus::staffLoggedIn, "S1"));
    await(cache().set("barcode_settings", QStringLiteral(R"({"embedded_barcode_prefix": "02"})")));
    retail.on("GET", kBarcodeSettingsRoute, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::raw(200, QByteArrayLiteral("{\"data\": {\"embedded_bar"),
                                 QByteArrayLiteral("application/json"));
    });
    auto holder = onlineHolder();
    await(holder->fetchFromApi());
    EXPECT_EQ(gets(), 1);
    ASSERT_TRUE(holder->state().error);
    EXPECT_TRUE(holder->state().error->startsWith(u"Failed to fetch settings: "));
    EXPECT_FALSE(holder->state().isLoading);
    EXPECT_FALSE(holder->state().lastFetched) << "a garbled answer is not a fetch";
    EXPECT_EQ(holder->state().effectiveSettings().embeddedBarcodePrefix(), u"02");
    EXPECT_EQ(await(cache().get("barcode_settings")),
              QStringLiteral(R"({"embedded_barcode_prefix": "02"})"));

    retail.onJson("GET", kBarcodeSettingsRoute, Json{{"data", barcodeSettingsWeightLayout()}});
    await(holder->fetchFromApi());
    EXPECT_EQ(gets(), 2);
    EXPECT_FALSE(holder->state().error);
    EXPECT_EQ(holder->state().effectiveSettings().embeddedBarcodePrefix(), u"21");
}
