// The invoice settings holder: the cached copy, a fetch at most every five minutes when online,
// saves and resets that write the whole record to "invoice_settings".

#include "features/settings/state/invoice_settings_provider.h"

#include "features/auth/state/auth_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kInvoiceSettingsRoute = QStringLiteral("/api/v1/pos/app-config/invoice-settings");

class InvoiceSettingsProviderTest : public SessionRestoreFixture {
protected:
    CacheDao &cache() { return container.read(databaseProvider)->cacheDao(); }
    std::shared_ptr<InvoiceSettingsNotifier> onlineHolder()
    {
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        return container.notifier(invoiceSettingsProvider);
    }
    Json cachedInvoiceSettings()
    {
        const auto stored = await(cache().get("invoice_settings"));
        return stored ? json::parse(*stored) : Json();
    }
};

} // namespace

TEST_F(InvoiceSettingsProviderTest, CachedCopyOfflineThenFetchedAndCachedWithAllKeys)
{
    await(cache().set("invoice_settings", R"({"title":"BILL","show_tax":"TRUE"})"));
    container.read(connectivityServiceProvider)->setForcedOffline(true);
    auto holder = container.notifier(invoiceSettingsProvider);
    retail.onJson("GET", kInvoiceSettingsRoute,
                  Json{{"data", {{"invoice", {{"paper_size", "letter"}}}}}});
    await(holder->fetch());
    EXPECT_EQ(holder->state().settings.title(), "BILL");
    EXPECT_TRUE(holder->state().settings.showTax());
    EXPECT_FALSE(holder->state().error);
    EXPECT_EQ(retail.count("GET", kInvoiceSettingsRoute), 0);

    container.read(connectivityServiceProvider)->setForcedOffline(false);
    await(holder->fetch());
    EXPECT_EQ(retail.count("GET", kInvoiceSettingsRoute), 1);
    EXPECT_EQ(holder->state().settings.paperSize(), "letter");
    EXPECT_EQ(holder->state().settings.title(), "INVOICE");
    const Json cached = cachedInvoiceSettings();
    EXPECT_EQ(cached.size(), 23u);
    EXPECT_EQ(cached.begin().key(), "paper_size");
    EXPECT_EQ(fieldOf(cached, "paper_size"), "letter");

    clock.advance(std::chrono::minutes(4) + std::chrono::seconds(59));
    await(holder->fetch());
    EXPECT_EQ(retail.count("GET", kInvoiceSettingsRoute), 1);
    await(holder->fetch(true));
    EXPECT_EQ(retail.count("GET", kInvoiceSettingsRoute), 2);
}

TEST_F(InvoiceSettingsProviderTest, SavesAndResets)
{
    auto holder = onlineHolder();
    EXPECT_TRUE(await(holder->update(Json::object())));
    EXPECT_EQ(retail.count("PUT", kInvoiceSettingsRoute), 0);

    retail.onJson("PUT", kInvoiceSettingsRoute,
                  Json{{"data", {{"invoice", {{"business_name", nullptr}, {"show_sku", 0}}}}}});
    EXPECT_TRUE(await(holder->update(Json{{"business_name", nullptr}})));
    EXPECT_EQ(retail.requests("PUT", kInvoiceSettingsRoute)[0].json(),
              (Json{{"business_name", nullptr}}));
    EXPECT_FALSE(holder->state().settings.showSku());
    EXPECT_FALSE(holder->state().isSaving);
    EXPECT_EQ(cachedInvoiceSettings()["show_sku"], false);

    // No "invoice" object: still saved, the shown settings stay.
    retail.onJson("PUT", kInvoiceSettingsRoute, Json{{"data", Json::object()}});
    EXPECT_TRUE(await(holder->update(Json{{"show_sku", true}})));
    EXPECT_FALSE(holder->state().settings.showSku());

    retail.onJson("POST", kInvoiceSettingsRoute + "/reset", Json{{"data", Json::object()}});
    EXPECT_FALSE(await(holder->reset()));
    ASSERT_TRUE(holder->state().error);
    EXPECT_TRUE(holder->state().error->startsWith("Unable to reset: "))
        << holder->state().error->toStdString();

    retail.onJson("POST", kInvoiceSettingsRoute + "/reset",
                  Json{{"data", {{"invoice", Json::object()}}}});
    EXPECT_TRUE(await(holder->reset()));
    EXPECT_TRUE(holder->state().settings.showSku());
    EXPECT_FALSE(holder->state().error);

    retail.onJson("PUT", kInvoiceSettingsRoute, Json{{"message", "Nope"}}, 500);
    EXPECT_FALSE(await(holder->update(Json{{"title", "X"}})));
    EXPECT_TRUE(holder->state().error->startsWith("Unable to save: "));
}

TEST_F(InvoiceSettingsProviderTest, UnreadableSaveAnswerReadsTheServerCopyAgain)
{
    auto holder = onlineHolder();
    // The server stores the title but its answer is a captive portal's page.
    auto held = std::make_shared<Json>(Json{{"title", "BILL"}});
    retail.on("PUT", kInvoiceSettingsRoute, FakeResponse::raw(200, "<html>Sign in", "text/html"));
    retail.on("GET", kInvoiceSettingsRoute, [held](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::json(200, Json{{"data", {{"invoice", *held}}}});
    });

    EXPECT_TRUE(await(holder->update(Json{{"title", "BILL"}})));
    EXPECT_EQ(retail.count("GET", kInvoiceSettingsRoute), 1);
    EXPECT_EQ(holder->state().settings.title(), "BILL");
    EXPECT_FALSE(holder->state().isSaving);
    EXPECT_EQ(cachedInvoiceSettings()["title"], "BILL");
    ASSERT_TRUE(holder->state().error);
    EXPECT_TRUE(holder->state().error->startsWith("Unable to save: "));

    // The change did not land: not saved, and the screen shows the server's title.
    EXPECT_FALSE(await(holder->update(Json{{"title", "RECEIPT"}, {"show_sku", "1"}})));
    EXPECT_EQ(retail.count("GET", kInvoiceSettingsRoute), 2);
    EXPECT_EQ(holder->state().settings.title(), "BILL");

    // A reset whose outcome cannot be read never counts as done.
    retail.on("POST", kInvoiceSettingsRoute + "/reset",
              FakeResponse::raw(200, "{\"da", "text/plain"));
    EXPECT_FALSE(await(holder->reset()));
    EXPECT_EQ(retail.count("GET", kInvoiceSettingsRoute), 3);
    EXPECT_TRUE(holder->state().error->startsWith("Unable to reset: "));

    // Re-reading fails too: the previous settings stay and the banner says both.
    retail.onJson("GET", kInvoiceSettingsRoute, Json{{"message", "Down"}}, 503);
    EXPECT_FALSE(await(holder->update(Json{{"title", "BILL"}})));
    EXPECT_EQ(holder->state().settings.title(), "BILL");
    EXPECT_TRUE(holder->state().error->contains("Reading the settings again failed"));
}

TEST_F(InvoiceSettingsProviderTest, SavesRunInTurnAndAFetchSentBeforeASaveIsDropped)
{
    auto holder = onlineHolder();
    FakeResponse late = FakeResponse::json(200, Json{{"data", {{"invoice", {{"title", "OLD"}}}}}});
    late.delay = std::chrono::milliseconds(300);
    retail.on("GET", kInvoiceSettingsRoute, late);
    auto stored = std::make_shared<Json>(Json::object());
    retail.on("PUT", kInvoiceSettingsRoute,
              [stored](const RecordedRequest &request, const RouteParams &) {
                  const Json changes = request.json();
                  for (const auto &[key, value] : changes.items())
                      (*stored)[key] = value;
                  return FakeResponse::json(200, Json{{"data", {{"invoice", *stored}}}});
              });

    await(holder->initialized());
    auto fetching = holder->fetch(true);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kInvoiceSettingsRoute) == 1; }));
    auto first = holder->update(Json{{"title", "NEW"}});
    auto second = holder->update(Json{{"footer_text", "Bye"}});
    EXPECT_TRUE(await(std::move(second)));
    EXPECT_TRUE(await(std::move(first)));
    clock.advance(std::chrono::milliseconds(300));
    await(std::move(fetching));

    const QList<RecordedRequest> puts = retail.requests("PUT", kInvoiceSettingsRoute);
    ASSERT_EQ(puts.size(), 2);
    EXPECT_EQ(puts[0].json(), (Json{{"title", "NEW"}}));
    EXPECT_EQ(puts[1].json(), (Json{{"footer_text", "Bye"}}));
    EXPECT_EQ(holder->state().settings.title(), "NEW");
    EXPECT_EQ(holder->state().settings.footerText(), "Bye");
    EXPECT_FALSE(holder->state().isLoading);
}
