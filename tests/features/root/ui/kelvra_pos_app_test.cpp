// First: the session records must see the global qHash before kelvra::qHash overloads.
#include "support/test_auth_notifier.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/release_policy/app_release_service.h"
#include "features/auth/state/account_session_guard_provider.h"
#include "features/auth/ui/welcome_screen.h"
#include "features/notifications/state/notification_provider.h"
#include "features/root/state/theme_mode_provider.h"
#include "features/root/ui/config_check_wrapper.h"
#include "features/root/ui/kelvra_pos_app.h"
#include "features/settings/state/barcode_settings_provider.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "features/shell/ui/force_update_screen.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/platform/app_lifecycle.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"
#include "services/multi_window/multi_window_service.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/fake_multi_window_service.h"
#include "support/fake_network_state_source.h"
#include "support/in_memory_secure_store.h"
#include "support/started_work.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/router_view.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace kelvra;

namespace {

// Everything the root view starts talks to loopback fakes and in-memory stores.
std::unique_ptr<ProviderContainer> makeContainer(test::FakeBackend &backend, test::FakeClock &clock,
                                                 std::shared_ptr<test::InMemorySecureStore> store)
{
    auto container = std::make_unique<ProviderContainer>();
    container->overrideProvider(keyValueStoreProvider, [](Ref &) -> std::shared_ptr<KeyValueStore> {
        return std::make_shared<InMemoryKeyValueStore>();
    });
    container->overrideProvider(envConfigProvider, [&backend](Ref &) {
        EnvConfig config;
        config.apiBaseUrl = backend.baseUrl().toString();
        config.restaurantApiBaseUrl = backend.baseUrl().toString();
        config.authBaseUrl = backend.baseUrl().toString();
        return config;
    });
    container->overrideProvider(clockProvider, [&clock](Ref &) -> Clock * { return &clock; });
    container->overrideProvider(secureStorageProvider, [store](Ref &) {
        return std::make_shared<SecureStorageService>(store);
    });
    container->overrideProvider(appReleaseServiceProvider, [&backend, &clock](Ref &ref) {
        return std::make_shared<AppReleaseService>(
            ref.read(secureStorageProvider), clock,
            AppReleaseService::buildMirrorUrl(backend.baseUrl().toString(),
                                              QStringLiteral("bucket")));
    });
    return container;
}

class KelvraPosAppTest : public ::testing::Test {
protected:
    KelvraPosAppTest()
        : owned(makeContainer(backend, clock, store))
        , container(*owned)
    {
        backend.setClock(clock);
    }
    // Work the view started (configuration, session checks) ends while the fakes still exist.
    void TearDown() override
    {
        test::settleStartedWork([this] { return store->activeCalls() == 0; });
    }

    test::FakeClock clock;
    test::FakeBackend backend;
    std::shared_ptr<test::InMemorySecureStore> store =
        std::make_shared<test::InMemorySecureStore>();
    std::unique_ptr<ProviderContainer> owned;
    ProviderContainer &container;
};

QCoro::Task<> noExpiry()
{
    co_return;
}

SnackBar *showingSnackBar(QWidget &window)
{
    for (SnackBar *bar : window.findChildren<SnackBar *>())
        if (bar->isVisible())
            return bar;
    return nullptr;
}

} // namespace

TEST_F(KelvraPosAppTest, FollowsTheChosenThemeMode)
{
    ProviderContainer &c = container;
    KelvraPosApp app(std::move(owned));
    app.resize(1280, 720);
    app.show();

    test::await(c.notifier(themeModeProvider)->setThemeMode(ThemeMode::dark));
    EXPECT_EQ(&appliedTheme(), &AppTheme::dark());
    test::saveSnapshot(&app, QStringLiteral("root_dark"));

    test::await(c.notifier(themeModeProvider)->setThemeMode(ThemeMode::light));
    EXPECT_EQ(&appliedTheme(), &AppTheme::light());
    test::saveSnapshot(&app, QStringLiteral("root_light"));
}

// The chosen theme is in effect before the first page is made, so what a page paints in the
// theme's colours (its icons) is in the chosen theme's.
TEST_F(KelvraPosAppTest, TheFirstPageIsMadeInTheChosenTheme)
{
    auto cache = std::make_shared<InMemoryKeyValueStore>();
    test::await(cache->set(ThemeModeNotifier::storageKey, QStringLiteral("dark"), std::nullopt));
    container.overrideProvider(keyValueStoreProvider,
                               [cache](Ref &) -> std::shared_ptr<KeyValueStore> { return cache; });
    applyTheme(*qApp, AppTheme::light());
    {
        KelvraPosApp app(std::move(owned));
        WelcomeScreen *welcome = nullptr;
        test::waitUntil([&] {
            return (welcome = qobject_cast<WelcomeScreen *>(
                        app.findChild<RouterView *>()->currentPage())) != nullptr;
        });
        ASSERT_NE(welcome, nullptr);
        // The sign-in icon is drawn in the primary colour: its most opaque pixel shows which.
        const QImage icon = welcome->signInButton()->icon().pixmap(24, 24).toImage();
        QColor drawn(0, 0, 0, 0);
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QColor pixel = icon.pixelColor(x, y);
                if (pixel.alpha() > drawn.alpha())
                    drawn = pixel;
            }
        }
        EXPECT_EQ(drawn.rgb(), AppTheme::dark().colors().primary.rgb());
    }
    applyTheme(*qApp, AppTheme::light());
}

TEST_F(KelvraPosAppTest, OpensTheRoutedPagesAtWelcome)
{
    KelvraPosApp app(std::move(owned));
    EXPECT_EQ(app.router().location(), QStringLiteral("/welcome"));
    auto *view = app.findChild<RouterView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->currentPage(), nullptr) << "the first page is made after the window is drawn";
    EXPECT_TRUE(test::waitUntil(
        [view] { return qobject_cast<WelcomeScreen *>(view->currentPage()) != nullptr; }));
    app.resize(800, 600);
    test::saveSnapshot(&app, QStringLiteral("root_welcome"));
}

// The root view's router follows the session by itself: no screen navigates here.
TEST_F(KelvraPosAppTest, RouterFollowsTheSession)
{
    auto session = test::overrideAuth(container);
    KelvraPosApp app(std::move(owned));

    app.router().go(QStringLiteral("/backoffice/orders"));
    EXPECT_EQ(app.router().location(), QStringLiteral("/backoffice/orders")); // initial: stays

    session->set(session->state().copyWith({.status = AuthStatus::unauthenticated}));
    EXPECT_EQ(app.router().location(), QStringLiteral("/welcome"));

    session->set(session->state().copyWith({.status = AuthStatus::authenticated}));
    EXPECT_EQ(app.router().location(), QStringLiteral("/create-store"));
}

TEST_F(KelvraPosAppTest, AnnouncesNewNotificationsUntilDismissed)
{
    std::optional<StreamSink<NotificationArrival>> arrivals;
    container.overrideProvider(
        arrivalsProvider,
        [&arrivals](Ref &, StreamSink<NotificationArrival> sink) { arrivals = sink; });
    test::overrideAuth(container); // status initial: the router moves nowhere by itself
    KelvraPosApp app(std::move(owned));
    app.resize(1024, 700);
    app.show();
    ASSERT_TRUE(arrivals);

    struct Case {
        int increase;
        QString text; // empty: nothing shown
    };
    const Case cases[] = {
        {3, QStringLiteral("3 new notifications")},
        {1, QStringLiteral("New notification")},
        {0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.increase);
        arrivals->add(NotificationArrival{c.increase});
        SnackBar *bar = showingSnackBar(app);
        if (c.text.isEmpty()) {
            EXPECT_EQ(bar, nullptr);
            continue;
        }
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), c.text);
        ASSERT_NE(bar->actionButton(), nullptr);
        EXPECT_EQ(bar->actionButton()->text(), QStringLiteral("View"));
        if (c.increase == 3)
            test::saveSnapshot(&app, QStringLiteral("root_new_notifications"));
        // It stays until dismissed, however long that takes.
        clock.advance(std::chrono::minutes(5));
        test::drainEvents();
        ASSERT_EQ(showingSnackBar(app), bar);
        bar->dismiss();
        test::drainEvents();
    }

    // A failed state still carrying the last rise announces it again.
    arrivals->add(NotificationArrival{2});
    ASSERT_NE(showingSnackBar(app), nullptr);
    showingSnackBar(app)->dismiss();
    test::drainEvents();
    arrivals->addError(std::make_exception_ptr(std::runtime_error("poll failed")));
    SnackBar *again = showingSnackBar(app);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), QStringLiteral("2 new notifications"));
    again->actionButton()->click();
    EXPECT_EQ(app.router().location(), QStringLiteral("/backoffice/notifications"));
}

TEST_F(KelvraPosAppTest, ReturningToTheForegroundChecksTheAccountSession)
{
    store->set(StorageKeys::kelvraAccessToken, QStringLiteral("account-token"));
    store->set(StorageKeys::authTokenRetail, QStringLiteral("retail-token"));
    backend.onJson("GET", QStringLiteral("/api/auth/me"),
                   Json{{"success", true}, {"user", {{"id", 1}}}});
    backend.onJson("GET", QStringLiteral("/api/v1/auth/session"), Json{{"active", true}});
    // A signed-in guard that was not started, so only the resume makes it check.
    const auto guard = std::make_shared<AccountSessionGuard>(
        container, clock, true, StoreBackend::retail, [] { return noExpiry(); });
    container.overrideProvider(accountSessionGuardProvider, [guard](Ref &) { return guard; });
    test::overrideAuth(container);
    KelvraPosApp app(std::move(owned));
    const auto lifecycle = app.container().read(appLifecycleProvider);

    for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationHidden})
        lifecycle->notify(state);
    test::drainEvents();
    EXPECT_EQ(backend.count("GET", QStringLiteral("/api/auth/me")), 0);

    lifecycle->notify(Qt::ApplicationActive);
    ASSERT_TRUE(test::waitUntil(
        [&] { return backend.count("GET", QStringLiteral("/api/v1/auth/session")) == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return !guard->isBusy(); }));
    EXPECT_EQ(backend.count("GET", QStringLiteral("/api/auth/me")), 1);
}

TEST_F(KelvraPosAppTest, KeepsTheSessionGuardAliveAndShowsPagesInsideTheGate)
{
    auto session = test::overrideAuth(container);
    KelvraPosApp app(std::move(owned));
    ASSERT_NE(app.configGate(), nullptr);
    EXPECT_NE(app.configGate()->findChild<RouterView *>(), nullptr);
    EXPECT_TRUE(app.container().exists(accountSessionGuardProvider));

    // Rebuilt at once for the new session, without anyone reading it.
    session->set(session->state().copyWith({.status = AuthStatus::authenticated}));
    EXPECT_TRUE(app.container().exists(accountSessionGuardProvider));
}

TEST_F(KelvraPosAppTest, ShowsANewReceiptSettingsErrorInASnackBar)
{
    auto session = test::overrideAuth(container);
    test::await(container.read(databaseProvider)
                    ->cacheDao()
                    .set(QStringLiteral("receipt_settings_retail_S1"), QStringLiteral("not json")));
    ProviderContainer &c = container;
    KelvraPosApp app(std::move(owned));
    app.resize(1280, 720);
    app.show();
    EXPECT_EQ(showingSnackBar(app), nullptr);

    // The new store's holder finds its saved copy broken.
    session->set(session->state().copyWith({.status = AuthStatus::authenticated,
                                            .selectedStore = StoreModel({.id = "S1", .name = "M"}),
                                            .selectedStoreBackend = StoreBackend::retail}));
    ASSERT_TRUE(test::waitUntil([&] { return showingSnackBar(app) != nullptr; }));
    EXPECT_TRUE(showingSnackBar(app)->text().startsWith(
        QStringLiteral("Failed to load saved receipt settings: ")));
    EXPECT_TRUE(c.read(receiptSettingsProvider).error);
}

TEST_F(KelvraPosAppTest, SelectingARetailStoreReadsItsBarcodeLayoutBeforeAnyScan)
{
    auto session = test::overrideAuth(container);
    container.overrideProvider(networkStateSourceProvider,
                               [](Ref &) -> std::shared_ptr<NetworkStateSource> {
                                   return std::make_shared<test::FakeNetworkStateSource>(
                                       QList<ConnectionKind>{ConnectionKind::wired});
                               });
    container.overrideProvider(connectivityProbeProvider, [](Ref &) -> ConnectivityService::Probe {
        return []() -> QCoro::Task<bool> { co_return true; };
    });
    const QString route = QStringLiteral("/api/v1/pos/app-config/barcode-settings");
    backend.onJson("GET", route, Json{{"data", {{"embedded_barcode_prefix", "27"}}}});
    ProviderContainer &c = container;
    KelvraPosApp app(std::move(owned));

    session->set(session->state().copyWith({.status = AuthStatus::storeSelected,
                                            .selectedStore = StoreModel({.id = "S1", .name = "M"}),
                                            .selectedStoreBackend = StoreBackend::retail}));
    ASSERT_TRUE(test::waitUntil(
        [&] { return c.read(effectiveBarcodeSettingsProvider).embeddedBarcodePrefix() == u"27"; }));
    EXPECT_EQ(backend.count("GET", route), 1);
}

// A change of store, backend or staff member blanks an open display for as long as the program
// runs: the sign-out of a cashier leaves the welcome screen, not the last sale.
TEST_F(KelvraPosAppTest, ASignOutBlanksTheOpenCustomerDisplay)
{
    auto display = std::make_shared<test::FakeMultiWindowService>();
    container.overrideProvider(
        multiWindowServiceProvider,
        [display](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
    const StoreModel store({.id = "S1", .name = "M"});
    auto session =
        test::overrideAuth(container, AuthState({.status = AuthStatus::staffLoggedIn,
                                                 .selectedStore = store,
                                                 .staff = StaffModel({.id = "7", .name = "Ali"}),
                                                 .selectedStoreBackend = StoreBackend::retail}));
    KelvraPosApp app(std::move(owned));
    const auto modes = [&] {
        QStringList out;
        for (const test::FakeMultiWindowService::Sent &sent : display->sentMessages)
            if (sent.method == QStringLiteral("setDisplayMode"))
                out << json::toQString(sent.argument);
        return out;
    };

    // Closed: nothing is sent.
    session->set(session->state().copyWith({.staff = StaffModel({.id = "8", .name = "Sara"})}));
    test::drainEvents();
    EXPECT_TRUE(display->sentMessages.isEmpty());

    display->open = true;
    session->set(AuthState({.status = AuthStatus::storeSelected,
                            .selectedStore = store,
                            .selectedStoreBackend = StoreBackend::retail}));
    ASSERT_TRUE(test::waitUntil([&] { return modes() == QStringList{QStringLiteral("idle")}; }))
        << modes().join(u',').toStdString();
    ASSERT_FALSE(display->cartMessages.isEmpty());
    EXPECT_EQ(display->cartMessages.last()["items"], Json::array());

    // Nothing changed of the three: nothing more.
    session->set(
        session->state().copyWith({.permissions = QStringList{QStringLiteral("orders:read")}}));
    test::drainEvents();
    EXPECT_EQ(modes(), QStringList{QStringLiteral("idle")});
}
