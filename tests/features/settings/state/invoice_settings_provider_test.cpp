// The invoice settings holder: the cached copy, a fetch at most every five minutes when online,
// saves and resets that write the whole record to "invoice_settings".

#include "features/settings/state/invoice_settings_provider.h"

#include "features/auth/state/auth_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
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
    EXPECT_EQ(cached["paper_size"], "letter");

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
