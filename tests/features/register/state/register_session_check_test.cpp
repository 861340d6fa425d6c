// The register's start-up check through the real session holder, location and product
// repositories against the loopback backend and a real SQLite file: its log lines, the
// location it locks to, and that the catalogue is refreshed in stages, never emptied.

// First: the session records must see the global qHash before kelvra::qHash overloads.
#include "data/models/record_fields.h"

#include "features/register/state/register_session_check.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "data/repositories/product_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "session/entries/product_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/log_capture.h"
#include "support/session_holder_fixture.h"
#include "support/stored_catalogue.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kCheckSessionsCurrent = QStringLiteral("/api/v1/pos/sessions/current");
const QString kCheckLocations = QStringLiteral("/api/v1/inventory/locations");
const QString kCheckProducts = QStringLiteral("/api/v1/products");

AuthState registerCheckAuth(const char *storeId)
{
    StoreModel::Fields store;
    store.id = QString::fromLatin1(storeId);
    store.name = QStringLiteral("Male Mart");
    store.currency = QStringLiteral("MVR");
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    fields.selectedStore = StoreModel(store);
    return AuthState(fields);
}

Json registerCheckSession(const char *locationId)
{
    return Json{{"id", "S1"},
                {"status", "open"},
                {"opening_float", 50},
                {"expected_cash", 50},
                {"location_id", locationId ? Json(locationId) : Json(nullptr)},
                {"opened_at", "2026-01-05T09:00:00Z"}};
}

Json registerCheckPage(std::initializer_list<const char *> ids)
{
    Json data = Json::array();
    for (const char *id : ids)
        data.push_back(demoCatalogueProduct(QString::fromLatin1(id)));
    return Json{{"data", std::move(data)},
                {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 50}}}};
}

class RegisterSessionCheckTest : public SessionHolderFixture {
protected:
    RegisterSessionCheckTest()
    {
        RegisterSessionCheck::forgetLastRefreshed();
        retail.onJson("GET", kCheckSessionsCurrent, Json{{"data", nullptr}});
        retail.onJson("GET", kCheckLocations,
                      Json{{"data", Json::array({Json{{"id", "L1"}, {"name", "Front Till"}},
                                                 Json{{"id", "L2"}, {"name", "Back Store"}}})}});
        retail.onJson("GET", kCheckProducts, registerCheckPage({"p-1", "p-2"}));
        auth = overrideAuth(container, registerCheckAuth("4"));
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~RegisterSessionCheckTest() override { RegisterSessionCheck::forgetLastRefreshed(); }

    // The check's lines, and whether it went to its end.
    QStringList runCheck(
        bool *finished = nullptr, std::function<bool()> mounted = [] { return true; })
    {
        LogCapture log("kelvra.POS");
        RegisterSessionCheck check(container);
        const bool done = await(check.run(std::move(mounted)));
        if (finished)
            *finished = done;
        return log.entries();
    }
    std::optional<QString> selectedId() { return container.read(selectedLocationIdProvider); }
    void expectLockedTo(const char *sessionLocation, const char *expectedLine, const char *selected)
    {
        retail.onJson("GET", kCheckSessionsCurrent,
                      Json{{"data", registerCheckSession(sessionLocation)}});
        const QStringList lines = runCheck();
        const std::string all = lines.join(u'\n').toStdString();
        const QString location = QString::fromLatin1(sessionLocation);
        EXPECT_TRUE(lines.contains(
            QStringLiteral("[POS] Session state: hasOpenSession=true, locationId=") + location))
            << all;
        EXPECT_TRUE(lines.contains(QStringLiteral("[POS] Session has locationId: ") + location +
                                   QStringLiteral(", syncing to selectedLocationProvider")))
            << all;
        EXPECT_TRUE(lines.contains(
            QStringLiteral("[POS] Available locations (fresh): L1: Front Till, L2: Back Store")))
            << all;
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expectedLine))) << all;
        EXPECT_EQ(selectedId(), QString::fromLatin1(selected));
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ConnectivityService> connectivity;
};

} // namespace

TEST_F(RegisterSessionCheckTest, FirstOpenRefreshesThenTheSameStoreUsesTheCachedCatalogue)
{
    bool finished = false;
    EXPECT_EQ(runCheck(&finished),
              (QStringList{
                  QStringLiteral("[POS] _checkSession starting..."),
                  QStringLiteral("[POS] Session state: hasOpenSession=false, locationId=null"),
                  QStringLiteral("[POS] No open session - cash sales will require opening one"),
                  QStringLiteral("[POS] Store/location changed — refreshing products (store=4, "
                                 "location=null)"),
                  QStringLiteral("[POS] Loaded 2 products for current store"),
              }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(RegisterSessionCheck::lastRefreshedStoreId(), QStringLiteral("4"));
    EXPECT_EQ(retail.count("GET", kCheckProducts), 1);

    // Reopened for the same store and location: nothing is cleared or fetched again.
    const QStringList again = runCheck(&finished);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(again.contains(QStringLiteral("[POS] Same store/location — using cached catalog")))
        << again.join(u'\n').toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("[POS] Loaded 2 products for current store")));
    EXPECT_EQ(retail.count("GET", kCheckProducts), 1);
}

TEST_F(RegisterSessionCheckTest, ALocationChangeKeepsTheOfflineCopyWhenTheFetchFails)
{
    runCheck();
    auto database = container.read(databaseProvider);
    ASSERT_FALSE(storedCatalogueIds(*database).isEmpty());

    // Another location, and the server fails: the staged refresh keeps what the device holds.
    retail.on("GET", kCheckProducts, FakeResponse::json(500, Json{{"message", "Down"}}));
    await(
        container.notifier(selectedLocationProvider)
            ->selectLocation(LocationModel::fromJson(Json{{"id", "L2"}, {"name", "Back Store"}})));
    const QStringList lines = runCheck();
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "[POS] Store/location changed — refreshing products (store=4, location=L2)")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("[POS] Loaded 2 products for current store")))
        << lines.join(u'\n').toStdString();
    QStringList titles;
    for (const QString &id : storedCatalogueIds(*database))
        titles << QString::fromUtf8(storedCatalogueProduct(*database, id));
    EXPECT_TRUE(titles.join(u'\n').contains(QStringLiteral("Coconut water")));
}

TEST_F(RegisterSessionCheckTest, OfflineSkipsTheRefreshAndKeepsTheLastValues)
{
    connectivity->setForcedOffline(true);
    const QStringList lines = runCheck();
    EXPECT_TRUE(lines.contains(QStringLiteral("[POS] Offline - skipping product cache refresh")))
        << lines.join(u'\n').toStdString();
    EXPECT_FALSE(RegisterSessionCheck::lastRefreshedStoreId().has_value());
    EXPECT_EQ(retail.count("GET", kCheckProducts), 0);
}

TEST_F(RegisterSessionCheckTest, AnOpenSessionLocksTheSelectedLocationToItsOwn)
{
    expectLockedTo("L2", "[POS] Found matching location: Back Store", "L2");
}

TEST_F(RegisterSessionCheckTest, ASessionAtAVanishedLocationSelectsTheFirst)
{
    expectLockedTo("L9", "[POS] Session location NOT FOUND - defaulting to first location", "L1");
}

TEST_F(RegisterSessionCheckTest, WithoutLocationsTheCheckStopsBeforeTheCatalogue)
{
    retail.onJson("GET", kCheckSessionsCurrent, Json{{"data", registerCheckSession("L2")}});
    retail.on("GET", kCheckLocations, FakeResponse::json(500, Json{{"message", "Down"}}));
    bool finished = true;
    const QStringList lines = runCheck(&finished);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("products")))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(retail.count("GET", kCheckProducts), 0);
}

TEST_F(RegisterSessionCheckTest, ACartOfThisStoreIsNeverCleared)
{
    auto cart = container.notifier(cartProvider);
    await(cart->hydrated());
    cart->addCustomItem(std::nullopt, 1, false, std::nullopt, true, Money::fromReal(5.0),
                        QStringLiteral("Fee"));
    // A product of this store that is not on the first catalogue page.
    const ProductModel beyond = ProductModel::fromJson(demoCatalogueProduct(QStringLiteral("p-8")));
    cart->addVariant(beyond.variants().front(), beyond.title());
    ASSERT_EQ(cart->state().items().size(), 2);
    runCheck();
    EXPECT_EQ(cart->state().items().size(), 2);
}

TEST_F(RegisterSessionCheckTest, AClosedScreenEndsTheCheckAfterTheSession)
{
    bool finished = true;
    const QStringList lines = runCheck(&finished, [] { return false; });
    EXPECT_FALSE(finished);
    EXPECT_EQ(lines, QStringList{QStringLiteral("[POS] _checkSession starting...")});
    EXPECT_EQ(retail.count("GET", kCheckProducts), 0);
}
