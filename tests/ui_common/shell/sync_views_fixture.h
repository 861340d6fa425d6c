#pragma once
// A retail session on loopback backends with the connectivity service driven by the test
// (network list and backend reachability), the outbox counts pushed by the test, the replay
// triggers counted, and the selling data the preload loads.

// Before any header that declares a kelvra::qHash, which would hide Qt's own from it.
#include "data/models/record_fields.h"

#include "features/sync/state/sync_engine_provider.h"
#include "features/sync/state/sync_failed_items_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "services/sync/sync_status.h"
#include "support/async_test.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <optional>

namespace kelvra::test {

class SyncViewsFixture : public SessionRestoreFixture {
protected:
    SyncViewsFixture()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "M"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        m_style = QApplication::style()->name();
        applyTheme(*qApp, AppTheme::light());
        container.overrideProvider(
            connectivityProbeProvider, [this](Ref &) -> ConnectivityService::Probe {
                return [this]() -> QCoro::Task<bool> { co_return reachable; };
            });
        container.overrideProvider(pendingSyncCountProvider,
                                   [this](Ref &, StreamSink<std::int64_t> sink) {
                                       pendingSink = sink;
                                       if (pending)
                                           sink.add(*pending);
                                   });
        container.overrideProvider(failedSyncCountProvider,
                                   [this](Ref &, StreamSink<std::int64_t> sink) {
                                       failedSink = sink;
                                       sink.add(failed);
                                   });
        container.overrideProvider(triggerSyncProvider,
                                   [this](Ref &) -> std::function<QCoro::Task<>()> {
                                       return [this]() -> QCoro::Task<> {
                                           ++syncRuns;
                                           co_return;
                                       };
                                   });
        container.overrideProvider(retryFailedSyncProvider,
                                   [this](Ref &) -> std::function<QCoro::Task<>()> {
                                       return [this]() -> QCoro::Task<> {
                                           ++retries;
                                           co_return;
                                       };
                                   });
        serveSellingData();
        waitForStatus(ConnectivityStatus::online);
    }

    ~SyncViewsFixture() override
    {
        // Other widget tests see the application's look as it was.
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        if (QApplication::style()->name() != m_style)
            QApplication::setStyle(m_style);
    }

    void serveSellingData()
    {
        Json products = Json::array();
        for (const char *id : {"p1", "p2", "p3"})
            products.push_back(
                Json{{"id", id}, {"title", id}, {"status", "active"}, {"variants", Json::array()}});
        retail.onJson("GET", "/api/v1/products",
                      Json{{"data", products}, {"meta", {{"last_page", 1}}}});
        retail.onJson("GET", "/api/v1/collections",
                      Json{{"data", Json::array({Json{{"id", "c1"}, {"title", "Drinks"}}})}});
        retail.onJson("GET", "/api/v1/customers",
                      Json{{"data", Json::array({Json{{"id", 1}, {"first_name", "Ann"}},
                                                 Json{{"id", 2}, {"first_name", "Bo"}}})}});
        retail.onJson("GET", "/api/v1/inventory/locations",
                      Json{{"data", Json::array({Json{{"id", "L1"}, {"name", "Main"}}})}});
        retail.onJson("GET", "/api/v1/inventory/locations/:id/levels",
                      Json{{"data", Json::array()}, {"meta", {{"last_page", 1}}}});
        retail.onJson("GET", "/api/v1/tax/rates", Json{{"data", {{"rates", Json::array()}}}});
    }

    std::optional<ConnectivityStatus> status()
    {
        const AsyncValue<ConnectivityStatus> value = container.read(connectivityStatusProvider);
        return value.valueOrNull() ? std::optional(*value.valueOrNull()) : std::nullopt;
    }
    void waitForStatus(ConnectivityStatus wanted)
    {
        container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return status() == wanted; }));
    }
    // The network goes and the backends cannot be reached.
    void loseConnection()
    {
        reachable = false;
        network->change({ConnectionKind::none});
        waitForStatus(ConnectivityStatus::offline);
    }
    void regainConnection()
    {
        reachable = true;
        network->change({ConnectionKind::wired});
        waitForStatus(ConnectivityStatus::online);
    }
    void setPending(std::int64_t count)
    {
        pending = count;
        if (pendingSink)
            pendingSink->add(count);
    }
    void setFailed(std::int64_t count)
    {
        failed = count;
        if (failedSink)
            failedSink->add(count);
    }
    std::shared_ptr<SyncStatusNotifier> syncStatus()
    {
        return container.notifier(syncStatusProvider);
    }

    std::shared_ptr<TestAuthNotifier> session;
    bool reachable = true;
    std::optional<std::int64_t> pending = 0;
    std::int64_t failed = 0;
    std::optional<StreamSink<std::int64_t>> pendingSink;
    std::optional<StreamSink<std::int64_t>> failedSink;
    int syncRuns = 0;
    int retries = 0;

private:
    QString m_sheet;
    QPalette m_palette;
    QFont m_font;
    QString m_style;
};

} // namespace kelvra::test
