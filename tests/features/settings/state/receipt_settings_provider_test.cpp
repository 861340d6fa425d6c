// The store's receipt settings holder: the cached copy first, one shared read at a time, a
// five-minute freshness on the clock, saves in call order, and a store switch that drops the
// old holder's answer.

#include "features/settings/state/receipt_settings_provider.h"

#include "features/auth/state/auth_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kReceiptSettingsRoute = QStringLiteral("/api/v1/pos/app-config/receipt-settings");

AuthState receiptSettingsSession(const char *storeId)
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .selectedStore = StoreModel({.id = storeId, .name = "M"}),
                      .selectedStoreBackend = StoreBackend::retail});
}

Json receiptSettingsAnswer(const char *paperSize, const char *storeName = "Corner Shop")
{
    return Json{{"data",
                 {{"receipt", {{"paper_size", paperSize}}},
                  {"resolved", {{"store_name", storeName}, {"address", {"1 Main St"}}}}}}};
}

class ReceiptSettingsProviderTest : public SessionRestoreFixture {
protected:
    ReceiptSettingsProviderTest()
        : session(overrideAuth(container, receiptSettingsSession("S1")))
    {}

    CacheDao &cache() { return container.read(databaseProvider)->cacheDao(); }

    std::shared_ptr<ReceiptSettingsNotifier> onlineHolder()
    {
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        return container.notifier(receiptSettingsProvider);
    }

    int gets() { return retail.count("GET", kReceiptSettingsRoute); }

    std::shared_ptr<TestAuthNotifier> session;
};

} // namespace

TEST_F(ReceiptSettingsProviderTest, CachedCopyShowsOfflineWithoutARequest)
{
    await(cache().set("receipt_settings_retail_S1",
                      QString::fromUtf8(json::dump(receiptSettingsAnswer("58mm")["data"]))));
    container.read(connectivityServiceProvider)->setForcedOffline(true);
    retail.onJson("GET", kReceiptSettingsRoute, receiptSettingsAnswer("a4"));

    auto holder = container.notifier(receiptSettingsProvider);
    await(holder->fetchFromApi());

    EXPECT_EQ(gets(), 0);
    EXPECT_EQ(holder->state().receipt.paperSize(), "58mm");
    EXPECT_EQ(holder->state().resolved.storeName(), "Corner Shop");
    EXPECT_EQ(container.read(effectiveReceiptSettingsProvider).paperSize(), "58mm");
    EXPECT_FALSE(holder->state().error);
    EXPECT_FALSE(holder->state().lastFetched);
}

TEST_F(ReceiptSettingsProviderTest, ReadsAreSharedAndFreshForFiveWholeMinutes)
{
    retail.on("GET", kReceiptSettingsRoute,
              FakeResponse::json(200, receiptSettingsAnswer("a4"))
                  .withDelay(std::chrono::milliseconds(10)));
    auto holder = onlineHolder();

    auto first = holder->fetchFromApi();
    auto second = holder->fetchFromApi(true);
    ASSERT_TRUE(waitUntil([this] { return gets() == 1; }));
    clock.advance(std::chrono::milliseconds(10));
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(gets(), 1);
    EXPECT_EQ(holder->state().receipt.paperSize(), "a4");
    EXPECT_FALSE(holder->state().isLoading);
    const auto cached = await(cache().get("receipt_settings_retail_S1"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(ReceiptSettingsResponse::fromJson(json::parse(*cached)).resolved.address(),
              QStringList{"1 Main St"});

    retail.onJson("GET", kReceiptSettingsRoute, receiptSettingsAnswer("a4"));
    clock.advance(std::chrono::minutes(4) + std::chrono::seconds(59));
    await(holder->fetchFromApi());
    EXPECT_EQ(gets(), 1) << "4:59 is still fresh";
    clock.advance(std::chrono::seconds(1));
    await(holder->fetchFromApi());
    EXPECT_EQ(gets(), 2) << "5:00 reads again";
}

TEST_F(ReceiptSettingsProviderTest, AnAnswerWithoutAnObjectKeepsTheSettingsAndSetsTheError)
{
    retail.onJson("GET", kReceiptSettingsRoute, receiptSettingsAnswer("58mm"));
    auto holder = onlineHolder();
    await(holder->fetchFromApi());

    retail.onJson("GET", kReceiptSettingsRoute, Json{{"data", Json::array()}});
    await(holder->fetchFromApi(true));

    ASSERT_TRUE(holder->state().error);
    EXPECT_EQ(*holder->state().error,
              "Failed to fetch receipt settings: Invalid receipt settings response");
    EXPECT_EQ(holder->state().receipt.paperSize(), "58mm");
    EXPECT_EQ(holder->state().resolved.storeName(), "Corner Shop");
    EXPECT_FALSE(holder->state().isLoading);
}

TEST_F(ReceiptSettingsProviderTest, SavesRunInCallOrderSoTheLaterChangeWins)
{
    auto holder = onlineHolder();
    EXPECT_TRUE(await(holder->updateSettings(Json::object())));
    EXPECT_EQ(retail.count("PUT", kReceiptSettingsRoute), 0);

    // The first answer is slow; were both in flight, it would land last and undo the second.
    retail.on("PUT", kReceiptSettingsRoute,
              [](const RecordedRequest &request, const RouteParams &) {
                  const Json body = request.json();
                  const bool slow = fieldOf(body, "paper_size") == "58mm";
                  return FakeResponse::json(200, Json{{"data", {{"receipt", body}}}})
                      .withDelay(std::chrono::milliseconds(slow ? 50 : 1));
              });
    auto earlier = holder->updateSettings(Json{{"paper_size", "58mm"}});
    auto later = holder->updateSettings(Json{{"paper_size", "a4"}});
    ASSERT_TRUE(waitUntil([this] { return retail.count("PUT", kReceiptSettingsRoute) == 1; }));
    clock.advance(std::chrono::milliseconds(50));
    EXPECT_TRUE(await(std::move(earlier)));
    ASSERT_TRUE(waitUntil([this] { return retail.count("PUT", kReceiptSettingsRoute) == 2; }));
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(await(std::move(later)));

    const auto puts = retail.requests("PUT", kReceiptSettingsRoute);
    EXPECT_EQ(puts[0].json(), (Json{{"paper_size", "58mm"}}));
    EXPECT_EQ(puts[1].json(), (Json{{"paper_size", "a4"}}));
    EXPECT_EQ(holder->state().receipt.paperSize(), "a4");
    EXPECT_FALSE(holder->state().isSaving);
    const auto cached = await(cache().get("receipt_settings_retail_S1"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(ReceiptSettingsResponse::fromJson(json::parse(*cached)).receipt.paperSize(), "a4");

    retail.onJson("PUT", kReceiptSettingsRoute, Json{{"message", "Nope"}}, 422);
    EXPECT_FALSE(await(holder->updateSettings(Json{{"paper_size", "58mm"}})));
    ASSERT_TRUE(holder->state().error);
    EXPECT_TRUE(holder->state().error->startsWith("Failed to save: "));
    EXPECT_EQ(holder->state().receipt.paperSize(), "a4");
}

TEST_F(ReceiptSettingsProviderTest, AStoreSwitchDuringAReadDropsTheAnswer)
{
    await(
        cache().set("receipt_settings_retail_S2",
                    QString::fromUtf8(json::dump(receiptSettingsAnswer("58mm", "Other")["data"]))));
    retail.on(
        "GET", kReceiptSettingsRoute,
        FakeResponse::json(200, receiptSettingsAnswer("a4")).withDelay(std::chrono::seconds(1)));
    auto old = onlineHolder();
    auto reading = old->fetchFromApi();
    ASSERT_TRUE(waitUntil([this] { return gets() == 1; }));

    session->set(receiptSettingsSession("S2"));
    auto current = container.notifier(receiptSettingsProvider);
    ASSERT_NE(current, old);
    clock.advance(std::chrono::seconds(1));
    await(std::move(reading));

    EXPECT_EQ(old->state().receipt.paperSize(), "80mm") << "the old holder took no answer";
    EXPECT_FALSE(await(cache().get("receipt_settings_retail_S1")));
    await(current->initialized());
    EXPECT_EQ(current->state().receipt.paperSize(), "58mm");
    EXPECT_EQ(current->state().resolved.storeName(), "Other");
}

// A 2xx whose body cannot be read may or may not have changed the settings: the holder reads
// them again and reports a save only when the server's copy holds it.
TEST_F(ReceiptSettingsProviderTest, AGarbledSaveAnswerIsSettledByReadingTheSettingsAgain)
{
    retail.onJson("GET", kReceiptSettingsRoute, receiptSettingsAnswer("80mm"));
    auto holder = onlineHolder();
    await(holder->fetchFromApi());
    ASSERT_EQ(gets(), 1);

    const QByteArray garbled = R"({"data": {"receipt": {"paper_size": "58)";
    retail.on("PUT", kReceiptSettingsRoute, FakeResponse::raw(200, garbled, "application/json"));
    retail.onJson("GET", kReceiptSettingsRoute, receiptSettingsAnswer("58mm"));
    EXPECT_TRUE(await(holder->updateSettings(Json{{"paper_size", "58mm"}})))
        << "the server's copy shows the change";
    EXPECT_EQ(gets(), 2);
    EXPECT_EQ(holder->state().receipt.paperSize(), "58mm");
    EXPECT_FALSE(holder->state().error);
    EXPECT_FALSE(holder->state().isSaving);
    const auto cached = await(cache().get("receipt_settings_retail_S1"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(ReceiptSettingsResponse::fromJson(json::parse(*cached)).receipt.paperSize(), "58mm");

    // The server kept its copy: no success, and the screen shows what the server holds.
    EXPECT_FALSE(await(holder->updateSettings(Json{{"paper_size", "a4"}})));
    EXPECT_EQ(gets(), 3);
    EXPECT_EQ(holder->state().receipt.paperSize(), "58mm");
    ASSERT_TRUE(holder->state().error);
    EXPECT_TRUE(
        holder->state().error->startsWith("Failed to save: The server's answer could not be read"))
        << holder->state().error->toStdString();

    retail.on("POST", kReceiptSettingsRoute + "/reset",
              FakeResponse::raw(200, "<html>portal</html>", "text/html"));
    EXPECT_FALSE(await(holder->resetToDefaults()));
    EXPECT_EQ(gets(), 4);
    ASSERT_TRUE(holder->state().error);
    EXPECT_TRUE(holder->state().error->startsWith("Failed to reset: "));
    EXPECT_FALSE(holder->state().isSaving);
}
