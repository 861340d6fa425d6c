// The offline readiness notifier as the application root keeps it: the real offline engine
// and cash drawer holder behind it, the bistro's demo routes on loopback (the drawer and the
// offline configuration), a temporary database, the in-memory secure store and the fake
// clock. Which changes download, which only re-check, what a failed download leaves, and when
// the periodic downloads come.

#include "features/restaurant/offline/state/restaurant_offline_readiness_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "services/connectivity_service.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

using Readiness = RestaurantOfflineReadinessNotifier;

const QString kReadinessTestConfigPath = u"/api/v1/offline-sales/config"_s;
const QString kReadinessTestDrawerConfigPath = u"/api/v1/cash-drawer/configuration"_s;
const QString kReadinessTestDrawerSessionPath = u"/api/v1/cash-drawer/session"_s;

class RestaurantOfflineReadinessTest : public SessionHolderFixture {
protected:
    RestaurantOfflineReadinessTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
    }
    ~RestaurantOfflineReadinessTest() override
    {
        m_history.close();
        waitUntil([] { return runningBackgroundTasks() == 0; });
    }

    static AuthState bistroStaffSession()
    {
        return AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .user = UserModel({.id = "1001", .name = "Demo Owner"}),
             .selectedStore =
                 StoreModel({.id = "21", .name = "Kelvra Demo Bistro", .currency = "MVR"}),
             .staff = StaffModel({.id = demo::bistroStaffId(601), .name = "Fathimath Zahir"}),
             .selectedStoreBackend = StoreBackend::restaurant});
    }

    // Signs in and keeps the notifier alive as the root does, recording every state.
    void signIn(AuthState session = bistroStaffSession())
    {
        start(std::move(session));
        m_history = container.listen(
            restaurantOfflineReadinessProvider,
            [this](const RestaurantOfflineReadiness *, const RestaurantOfflineReadiness &next) {
                history.append(next);
            });
    }
    // Waits for the queued refresh and every run it or a change started.
    void settle()
    {
        drainEvents();
        ASSERT_TRUE(waitUntil([this] { return readiness()->isIdle(); }));
    }
    // Signed in and past the first download.
    void signInReady()
    {
        signIn();
        settle();
        ASSERT_TRUE(state().isReady()) << state().message.value_or(u"?"_s).toStdString();
        ASSERT_EQ(configReads(), 1);
    }

    std::shared_ptr<Readiness> readiness()
    {
        return container.notifier(restaurantOfflineReadinessProvider);
    }
    RestaurantOfflineReadiness state()
    {
        return container.read(restaurantOfflineReadinessProvider);
    }
    int configReads() const { return restaurant.count("GET", kReadinessTestConfigPath); }
    void setOnline(bool online) { container.notifier(forcedOfflineModeProvider)->set(!online); }
    std::optional<Json> storedContext()
    {
        const QString key = container.read(restaurantOfflineSalesProvider)->contextKey();
        const std::optional<QString> text = await(database->cacheDao().get(key));
        if (!text)
            return std::nullopt;
        return json::parse(*text);
    }
    bool sawMessage(const QString &message) const
    {
        return std::any_of(
            history.begin(), history.end(),
            [&message](const RestaurantOfflineReadiness &seen) { return seen.message == message; });
    }
    // The sentence of the RestaurantOfflineStateError requireReady fails with.
    QString requireReadyRefusal()
    {
        try {
            await(readiness()->requireReady());
        } catch (const RestaurantOfflineStateError &refusal) {
            return refusal.message();
        } catch (const std::exception &other) {
            return u"other failure: "_s + QString::fromUtf8(other.what());
        }
        return u"ready"_s;
    }

    QList<RestaurantOfflineReadiness> history;
    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"offline_readiness.sqlite"_s));

private:
    Subscription m_history;
};

} // namespace

TEST_F(RestaurantOfflineReadinessTest, TwoRefreshesInOneTurnShareOneDownload)
{
    signIn();
    auto first = readiness()->refresh();
    auto second = readiness()->refresh();
    await(std::move(first));
    await(std::move(second));
    settle();

    EXPECT_EQ(configReads(), 1) << "the queued refresh of the creation joined the same run";
    const RestaurantOfflineReadiness ready = state();
    EXPECT_TRUE(ready.isReady()) << ready.message.value_or(u"?"_s).toStdString();
    EXPECT_EQ(ready.currency, u"MVR"_s);
    EXPECT_EQ(ready.preparedAt, clock.now());
    EXPECT_EQ(ready.preparedAt->timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(ready.warning);
    EXPECT_FALSE(ready.refreshing);
    ASSERT_TRUE(storedContext());
    EXPECT_EQ((*storedContext())["session_id"], Json("cds-bistro-1"));
    EXPECT_FALSE(readiness()->refreshDue());
}

TEST_F(RestaurantOfflineReadinessTest, OfflineNothingIsSentAndNoDownloadCountsAsStarted)
{
    setOnline(false);
    signIn();
    settle();
    const QString noContext =
        u"Connect online and open the assigned cash drawer to enable offline cash."_s;
    EXPECT_EQ(state().message, noContext);
    EXPECT_TRUE(readiness()->refreshDue());

    await(readiness()->refresh(false));
    await(readiness()->refresh(true));
    clock.advance(60s);
    settle();

    EXPECT_TRUE(restaurant.requests().isEmpty())
        << restaurant.requests().first().path.toStdString();
    EXPECT_TRUE(readiness()->refreshDue()) << "no download was started";
    EXPECT_EQ(state().message, noContext);
    EXPECT_EQ(requireReadyRefusal(), noContext);
}

TEST_F(RestaurantOfflineReadinessTest, AMenuChangeDownloadsAgainOnlyWhileOnline)
{
    signInReady();

    setOnline(false);
    settle();
    history.clear();
    await(container.notifier(menuAdminProvider)->loadAll());
    ASSERT_FALSE(container.read(menuAdminProvider).menus.isEmpty());
    settle();
    EXPECT_EQ(configReads(), 1);
    EXPECT_FALSE(sawMessage(Readiness::invalidatedMessage()));
    EXPECT_TRUE(storedContext()) << "the context stays while offline";
    EXPECT_TRUE(state().isReady());

    setOnline(true);
    settle();
    ASSERT_EQ(configReads(), 2) << "going online downloads at once";

    history.clear();
    clock.advance(1s);
    await(container.notifier(restaurantMenuProvider)->loadMenus());
    settle();
    EXPECT_TRUE(sawMessage(Readiness::invalidatedMessage()));
    EXPECT_EQ(configReads(), 3);
    EXPECT_TRUE(state().isReady());
    EXPECT_EQ(state().preparedAt, clock.now());
}

TEST_F(RestaurantOfflineReadinessTest, ADrawerThatCannotTakeCashRemovesTheContext)
{
    struct Case {
        const char *name;
        QString path;
        Json answer;
        QString message;
    };
    const Case cases[] = {
        {"the shared session closed", kReadinessTestDrawerSessionPath,
         Json{{"data", {{"session", nullptr}, {"summary", Json::object()}}}},
         u"Open the assigned cash drawer session to enable offline cash."_s},
        {"a drawer per terminal and none assigned", kReadinessTestDrawerConfigPath,
         Json{{"data",
               {{"mode", "terminal"},
                {"terminals", Json::array({{{"id", "t-1"}, {"name", "Front"}}})},
                {"currency", "MVR"}}}},
         u"Assign this register to a cash terminal, then open its drawer session."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        registerDemoRestaurantCashDrawerRoutes(restaurant);
        signInReady();
        ASSERT_TRUE(storedContext());

        restaurant.onJson("GET", c.path, c.answer);
        // A screen reloads the drawer; the readiness follows.
        await(container.notifier(cashDrawerProvider)->load());
        settle();

        EXPECT_EQ(state().message, c.message);
        EXPECT_FALSE(state().isReady());
        EXPECT_FALSE(storedContext());
        EXPECT_EQ(configReads(), 1) << "nothing is downloaded for a closed drawer";
        EXPECT_EQ(requireReadyRefusal(), c.message);

        restaurant.clearRequests();
        start(AuthState());
        settle();
    }
}

TEST_F(RestaurantOfflineReadinessTest, AServerFailureKeepsTheLastDownloadWithAWarning)
{
    struct Case {
        const char *name;
        FakeResponse answer;
        QString reason;
    };
    const Case cases[] = {
        {"a 503 with a message",
         FakeResponse::json(503, Json{{"message", "Offline sales are paused for maintenance."}}),
         u"Offline sales are paused for maintenance."_s},
        {"a 503 without one", FakeResponse::raw(503, "<html>busy</html>", "text/html"),
         Readiness::unreachableMessage()},
    };
    signInReady();
    const RestaurantOfflineReadiness before = state();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.on("GET", kReadinessTestConfigPath, c.answer);

        await(readiness()->refresh());
        settle();

        const RestaurantOfflineReadiness after = state();
        EXPECT_TRUE(after.isReady());
        EXPECT_EQ(after.warning, Readiness::staleDownloadWarning() + c.reason);
        EXPECT_EQ(after.preparedAt, before.preparedAt);
        EXPECT_FALSE(after.refreshing);
        EXPECT_TRUE(storedContext());
    }
    EXPECT_EQ(requireReadyRefusal(), u"ready"_s);
}

TEST_F(RestaurantOfflineReadinessTest, ARefusedDownloadRemovesTheContext)
{
    struct Case {
        const char *name;
        FakeResponse answer;
        QString message;
    };
    const Case cases[] = {
        {"a 403 with a message",
         FakeResponse::json(403, Json{{"message", "This register may not sell offline."}}),
         u"This register may not sell offline."_s},
        {"a 409 without one", FakeResponse::json(409, Json::object()),
         Readiness::unreachableMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        registerDemoRestaurantRoutes(restaurant);
        signInReady();
        ASSERT_TRUE(storedContext());
        restaurant.on("GET", kReadinessTestConfigPath, c.answer);

        await(readiness()->refresh());
        settle();

        EXPECT_EQ(state().message, c.message);
        EXPECT_FALSE(state().isReady());
        EXPECT_FALSE(state().preparedAt);
        EXPECT_FALSE(storedContext());

        restaurant.clearRequests();
        start(AuthState());
        settle();
    }
}

TEST_F(RestaurantOfflineReadinessTest, WithoutARestaurantStaffSessionItIsDisabled)
{
    const AuthState staff = bistroStaffSession();
    struct Case {
        const char *name;
        AuthState session;
    };
    const Case cases[] = {
        {"signed out", AuthState()},
        {"a retail store", staff.copyWith({.selectedStoreBackend = StoreBackend::retail})},
        {"no staff member", staff.copyWith({.staff = std::nullopt})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.session);
        settle();
        await(readiness()->refresh());
        clock.advance(300s);
        settle();

        EXPECT_TRUE(readiness()->isDisabled());
        EXPECT_EQ(state().message, Readiness::disabledMessage());
        EXPECT_EQ(requireReadyRefusal(), Readiness::disabledMessage());
        EXPECT_TRUE(restaurant.requests().isEmpty());
    }
}

TEST_F(RestaurantOfflineReadinessTest, OnlineTheTicksDownloadOnlyOnceThreeHundredSecondsHavePassed)
{
    signInReady();
    QList<int> readsAfterTick;
    for (int minute = 1; minute <= 11; ++minute) {
        clock.advance(60s);
        settle();
        readsAfterTick << configReads();
    }
    // Downloads at 300 s and 600 s; every other tick only re-checks.
    EXPECT_EQ(readsAfterTick, (QList<int>{1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}));
    EXPECT_TRUE(state().isReady());

    // A new session disposes the notifier: its ticks end with it.
    start(AuthState());
    settle();
    clock.advance(600s);
    settle();
    EXPECT_EQ(configReads(), 3);
}

TEST_F(RestaurantOfflineReadinessTest, AnInvalidationDuringADownloadDiscardsItAndDownloadsAgain)
{
    signInReady();
    restaurant.on("GET", kReadinessTestConfigPath,
                  FakeResponse::json(200, Json{{"data", demoBistroOfflineConfig(std::nullopt)}})
                      .withDelay(5s));
    auto running = readiness()->refresh();
    ASSERT_TRUE(waitUntil([this] { return configReads() == 2; }));
    EXPECT_TRUE(state().refreshing);

    // The settings screen changed something the download was made from.
    auto invalidating = readiness()->refresh(true, true);
    EXPECT_EQ(state().message, Readiness::invalidatedMessage());
    clock.advance(5s);

    ASSERT_TRUE(waitUntil([this] { return configReads() == 3; }));
    EXPECT_FALSE(state().isReady()) << "the overtaken download was not taken";
    EXPECT_EQ(state().message,
              u"Connect online and open the assigned cash drawer to enable offline cash."_s);
    clock.advance(5s);
    await(std::move(running));
    await(std::move(invalidating));

    EXPECT_TRUE(state().isReady());
    EXPECT_EQ(state().preparedAt, clock.now());
    EXPECT_EQ(configReads(), 3);
}
