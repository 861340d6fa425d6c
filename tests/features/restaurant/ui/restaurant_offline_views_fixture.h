#pragma once
// A restaurant staff session with the connection driven by the test (network list and
// backend reachability through the real connectivity service and forced offline switch), the
// offline readiness as the test sets it, the journal as the test lists it (recomputed on every
// revision bump, like the real one) and the panel's calls recorded.

#include "ui_common/shell/account_menu_fixture.h"

#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/offline/state/restaurant_offline_panel_controller.h"
#include "features/restaurant/offline/state/restaurant_offline_readiness_provider.h"
#include "features/restaurant/offline/state/restaurant_offline_views_model.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/ref.h"
#include "services/connectivity_service.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "support/fake_network_state_source.h"
#include "support/release_gate.h"
#include "support/restaurant_offline_records.h"

#include <QtWidgets/QApplication>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvra::test {

// The readiness as a test sets it.
class OfflineReadinessStandIn final : public Notifier<RestaurantOfflineReadiness> {
public:
    OfflineReadinessStandIn()
        : Notifier<RestaurantOfflineReadiness>(RestaurantOfflineReadiness{})
    {}
    void set(RestaurantOfflineReadiness next) { setState(std::move(next)); }
};

inline const NotifierProvider<OfflineReadinessStandIn> offlineReadinessStandInProvider(
    [](Ref &) { return std::make_shared<OfflineReadinessStandIn>(); },
    ProviderOptions{QStringLiteral("offlineReadinessStandInProvider")});

inline AuthState restaurantOfflineSession()
{
    AuthState::Fields f;
    f.status = AuthStatus::staffLoggedIn;
    f.selectedStore = StoreModel({.id = "21", .name = "Reef Grill", .currency = "MVR"});
    f.selectedStoreBackend = StoreBackend::restaurant;
    f.staff = StaffModel({.id = "31", .name = "Aisha Nazeer", .role = "cashier"});
    return AuthState(std::move(f));
}

class RestaurantOfflineViewsFixture : public AccountMenuFixture {
protected:
    void SetUp() override
    {
        AccountMenuFixture::SetUp();
        auth->set(restaurantOfflineSession());
        container.overrideProvider(networkStateSourceProvider, [this](Ref &) {
            return std::shared_ptr<NetworkStateSource>(network);
        });
        container.overrideProvider(
            connectivityProbeProvider, [this](Ref &) -> ConnectivityService::Probe {
                return [this]() -> QCoro::Task<bool> { co_return reachable; };
            });
        container.overrideProvider(
            restaurantOfflineJobsProvider,
            [this](Ref &ref) -> QCoro::Task<QList<RestaurantOfflineJournalEntry>> {
                ref.watch(restaurantOfflineRevisionProvider);
                ++journalLoads;
                if (holdJournal)
                    co_await journalGate.wait();
                if (journalFailure)
                    throw CacheException(*journalFailure);
                co_return readRestaurantOfflineJournal(records);
            });
        container.overrideProvider(restaurantOfflineViewsProvider, [](Ref &ref) {
            RestaurantOfflineViews views;
            views.online = ref.watch(isOnlineProvider);
            views.forcedOffline = ref.watch(forcedOfflineModeProvider);
            views.readiness = ref.watch(offlineReadinessStandInProvider);
            views.jobs = ref.watch(restaurantOfflineJobsProvider);
            return views;
        });
        container.overrideProvider(restaurantOfflinePanelCallsProvider,
                                   [this](Ref &) { return recordingPanelCalls(); });
        waitForOnline(true);
    }

    // Each call is recorded; requireReady fails as the readiness does while it is not ready.
    RestaurantOfflinePanelCalls recordingPanelCalls()
    {
        RestaurantOfflinePanelCalls c;
        c.refreshReadiness = [this]() -> QCoro::Task<> {
            panelCalls << QStringLiteral("refresh");
            co_return;
        };
        c.requireReady = [this]() -> QCoro::Task<> {
            panelCalls << QStringLiteral("requireReady");
            const RestaurantOfflineReadiness now = container.read(offlineReadinessStandInProvider);
            if (!now.isReady())
                throw RestaurantOfflineStateError(now.message.value_or(QString()));
            co_return;
        };
        c.syncPending = [this]() -> QCoro::Task<> {
            panelCalls << QStringLiteral("sync");
            co_return;
        };
        c.retry = [this](QString orderId) -> QCoro::Task<> {
            panelCalls << QStringLiteral("retry ") + orderId;
            container.notifier(restaurantOfflineRevisionProvider)->bump();
            co_return;
        };
        c.checkConnectivity = [this]() -> QCoro::Task<> {
            panelCalls << QStringLiteral("check");
            auto task = container.read(connectivityServiceProvider)->checkConnectivity();
            co_await std::move(task);
        };
        return c;
    }

    void setReadiness(RestaurantOfflineReadiness readiness)
    {
        container.notifier(offlineReadinessStandInProvider)->set(std::move(readiness));
        drainEvents();
    }
    static RestaurantOfflineReadiness readyAt(QDateTime preparedAt)
    {
        RestaurantOfflineReadiness readiness;
        readiness.preparedAt = std::move(preparedAt);
        readiness.currency = QStringLiteral("MVR");
        return readiness;
    }
    static RestaurantOfflineReadiness notReady(const QString &why)
    {
        RestaurantOfflineReadiness readiness;
        readiness.message = why;
        return readiness;
    }
    // The journal lists `next` from the next revision on.
    void setRecords(QList<Json> next, std::optional<QString> failure = std::nullopt)
    {
        records = std::move(next);
        journalFailure = std::move(failure);
        container.notifier(restaurantOfflineRevisionProvider)->bump();
        settleJournal();
    }
    void settleJournal()
    {
        waitUntil([this] { return !container.read(restaurantOfflineJobsProvider).isLoading(); });
        drainEvents();
    }

    bool online() { return container.read(isOnlineProvider); }
    void waitForOnline(bool wanted)
    {
        container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return online() == wanted; }));
        drainEvents();
    }
    void loseConnection()
    {
        reachable = false;
        network->change({ConnectionKind::none});
        waitForOnline(false);
    }
    void regainConnection()
    {
        reachable = true;
        network->change({ConnectionKind::wired});
        waitForOnline(true);
    }

    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
    bool reachable = true;
    QList<Json> records;
    std::optional<QString> journalFailure;
    int journalLoads = 0;
    // Set before the first listing: it waits for the gate.
    bool holdJournal = false;
    ReleaseGate journalGate;
    QStringList panelCalls;
};

} // namespace kelvra::test
