#pragma once
// A window, a session, a router and stand-ins for everything the account menu calls, so a
// test sees which action ran and where the application went.

#include "ui_common/themed_widget_test.h"

// Before any header that declares a kelvra::qHash, which would hide Qt's own from it.
#include "data/models/record_fields.h"

#include "data/local/database/database_provider.h"
#include "data/repositories/app_config_repository.h"
#include "features/navigation/state/app_router.h"
#include "features/navigation/state/router_provider.h"
#include "features/root/state/app_config_provider.h"
#include "features/root/state/theme_mode_provider.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/current_version_provider.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/test_auth_notifier.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/shell/account_menu_actions.h"
#include "ui_common/snack_bar.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

#include <stdexcept>

namespace kelvra::test {

// A configuration holder whose state the test sets; a fetch only counts.
class StubConfigNotifier : public AppConfigNotifier {
public:
    explicit StubConfigNotifier(int &fetches)
        : AppConfigNotifier(
              [&fetches]() -> std::shared_ptr<AppConfigRepository> {
                  ++fetches;
                  throw NetworkException(QStringLiteral("offline"));
              },
              nullptr, nullptr)
    {}
    void set(AppConfigState state) { setState(std::move(state)); }
};

inline StaffModel staffNamed(const QString &name, const QString &role = QStringLiteral("cashier"))
{
    return StaffModel({.id = "31", .name = name, .role = role});
}

inline StoreModel
reefStore(std::optional<QString> slug = QStringLiteral("reef-mart"),
          std::optional<QString> storefront = QStringLiteral("https://shop.reef.example/"))
{
    return StoreModel({.id = "7",
                       .name = "Reef Mart",
                       .slug = std::move(slug),
                       .storefrontUrl = std::move(storefront)});
}

inline AuthState workingSession(std::optional<StaffModel> staff = staffNamed("mira"),
                                std::optional<StoreModel> store = reefStore())
{
    AuthState::Fields f;
    f.status = staff ? AuthStatus::staffLoggedIn : AuthStatus::storeSelected;
    f.selectedStore = std::move(store);
    f.selectedStoreBackend = StoreBackend::retail;
    f.staff = std::move(staff);
    return AuthState(std::move(f));
}

class AccountMenuFixture : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        // The full menu; what this build leaves out is a test of its own.
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
        auth = overrideAuth(container, workingSession());
        container.overrideProvider(routerProvider, [this](Ref &) { return router; });
        container.overrideProvider(keyValueStoreProvider, [](Ref &) {
            return std::shared_ptr<KeyValueStore>(std::make_shared<InMemoryKeyValueStore>());
        });
        container.overrideProvider(appConfigProvider, [this](Ref &) { return config; });
        container.overrideProvider(currentVersionProvider, [this](Ref &) -> QCoro::Task<QString> {
            if (!installedVersion)
                throw CacheException(QStringLiteral("no package information"));
            co_return *installedVersion;
        });
        container.overrideProvider(envConfigProvider, [](Ref &) {
            EnvConfig env = EnvConfig::current();
            env.storefrontDomain = QStringLiteral("kelvrapos.store");
            env.supportWhatsAppNumber = QStringLiteral("9607771234");
            return env;
        });
        container.overrideProvider(externalUrlOpenerProvider, [this](Ref &) -> ExternalUrlOpener {
            return [this](const QUrl &url) {
                opened.append(url);
                if (browserThrows)
                    throw std::runtime_error("no handler for the address");
                return browserOpens;
            };
        });
        window.resize(900, 640);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w) || qobject_cast<QMenu *>(w))
                delete w;
        }
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    // Every session action records its name; switching store answers with `switchError`.
    AccountMenuActions recordingActions()
    {
        AccountMenuActions a;
        a.logout = [this]() -> QCoro::Task<> {
            calls.append(QStringLiteral("logout"));
            co_return;
        };
        a.lock = [this]() -> QCoro::Task<> {
            calls.append(QStringLiteral("lock"));
            co_return;
        };
        a.switchStore = [this]() -> QCoro::Task<> {
            calls.append(QStringLiteral("switchStore"));
            auth->set(auth->state().copyWith({.errorMessage = switchError}));
            co_return;
        };
        a.unsyncedOfflineSaleCount = [this]() -> QCoro::Task<std::optional<int>> {
            co_return unsynced;
        };
        a.showSyncDataDialog = [this](QWidget *context) -> QCoro::Task<> {
            calls.append(QStringLiteral("syncDialog"));
            EXPECT_TRUE(context);
            co_return;
        };
        a.showStaffSwitchDialog = [this](QWidget *) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("staffSwitchDialog"));
            co_return true;
        };
        return a;
    }

    template<typename T> static T *findDialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    template<typename T> T *openDialog()
    {
        waitUntil(
            [] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (qobject_cast<T *>(w) && w->isVisible())
                        return true;
                return false;
            },
            std::chrono::seconds(2));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    QString snackText() const
    {
        const auto bars = window.findChildren<SnackBar *>();
        for (SnackBar *bar : bars)
            if (bar->isVisible())
                return bar->text();
        return {};
    }
    void settle()
    {
        drainEvents();
        waitUntil([] { return runningBackgroundTasks() == 0; }, std::chrono::seconds(2));
        drainEvents();
    }

    FakeClock clock;
    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<Router> router =
        std::shared_ptr<Router>(makeAppRouter({}, {}, QStringLiteral("/backoffice/dashboard")));
    int fetches = 0;
    std::shared_ptr<StubConfigNotifier> config = std::make_shared<StubConfigNotifier>(fetches);
    std::optional<QString> installedVersion = QStringLiteral("2.1.2");
    QList<QUrl> opened;
    bool browserOpens = true;
    bool browserThrows = false;
    QStringList calls;
    int unsynced = 0;
    std::optional<QString> switchError;
    QWidget window;
};

} // namespace kelvra::test
