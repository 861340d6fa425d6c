// Speed of offline selling and of its replay: one 10-line cash sale written durably (sale,
// lines and outbox row in one transaction), and 500 queued 3-line sales replayed by one
// syncNow against the fake backend on loopback (one batch request, every sale completed).

#include "data/api/http_providers.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/sync_queue_constants.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "features/sync/state/sync_engine_provider.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "services/connectivity_service.h"
#include "services/sync/offline_order_service.h"
#include "services/sync/sync_engine.h"
#include "session/entries/offline_order_service_provider.h"
#include "storage/secure_storage_provider.h"
#include "support/fake_backend.h"
#include "support/fake_network_state_source.h"
#include "support/fake_pos_sync.h"
#include "support/in_memory_secure_store.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace {

using namespace kelvra;

// The application's parts on a database file in a temporary folder, a register "11" /
// "u7:st3" and the given retail origin; the network is up when `online`.
struct SyncBenchApp {
    SyncBenchApp(const QString &retail, bool online)
    {
        container.overrideProvider(envConfigProvider, [retail](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = retail;
            config.restaurantApiBaseUrl = retail;
            config.authBaseUrl = retail;
            return config;
        });
        container.overrideProvider(requestLogEnabledProvider, [](Ref &) { return false; });
        container.overrideProvider(secureStorageProvider, [](Ref &) {
            return std::make_shared<SecureStorageService>(
                std::make_shared<test::InMemorySecureStore>());
        });
        container.overrideProvider(
            networkStateSourceProvider, [online](Ref &) -> std::shared_ptr<NetworkStateSource> {
                return std::make_shared<test::FakeNetworkStateSource>(
                    QList<ConnectionKind>{online ? ConnectionKind::wired : ConnectionKind::none});
            });
        container.overrideProvider(connectivityProbeProvider,
                                   [online](Ref &) -> ConnectivityService::Probe {
                                       return [online]() -> QCoro::Task<bool> { co_return online; };
                                   });
        const QString path = dir.path() + QStringLiteral("/bench.sqlite");
        container.overrideProvider(databaseProvider,
                                   [path](Ref &) { return std::make_shared<AppDatabase>(path); });
        container.overrideProvider(refreshInventoryProvider,
                                   [](Ref &) -> std::function<QCoro::Task<>()> {
                                       return []() -> QCoro::Task<> { co_return; };
                                   });
        test::overrideAuth(container,
                           AuthState({.status = AuthStatus::staffLoggedIn,
                                      .user = UserModel({.id = "u7", .name = "Mina"}),
                                      .selectedStore = StoreModel({.id = "11", .name = "Mart"}),
                                      .staff = StaffModel({.id = "st3", .name = "Ali"}),
                                      .selectedStoreBackend = StoreBackend::retail}));
    }

    QTemporaryDir dir;
    ProviderContainer container;
};

OfflineOrderRequest syncBenchSale(int lines)
{
    OfflineOrderRequest request;
    request.actor = QStringLiteral("u7:st3");
    request.storeId = QStringLiteral("11");
    double total = 0;
    for (int line = 0; line < lines; ++line) {
        const double price = 2.5 + line;
        request.items.append(CartItem({.id = QString::number(line),
                                       .variantId = QStringLiteral("v%1").arg(line),
                                       .productId = QString::number(100 + line),
                                       .title = QStringLiteral("Item %1").arg(line),
                                       .sku = QStringLiteral("SKU%1").arg(line),
                                       .priceCents = toCents(price),
                                       .quantity = 1}));
        total += price;
    }
    request.amountPaid = Money::fromReal(total + 10);
    request.payments = {SplitPaymentEntry(SplitPaymentMethod::cash, request.amountPaid)};
    request.change = Money::fromReal(10);
    request.subtotal = Money::fromReal(total);
    request.total = Money::fromReal(total);
    return request;
}

void BM_OfflineSaleCommit(benchmark::State &state)
{
    SyncBenchApp app(QStringLiteral("http://127.0.0.1:9"), false);
    auto service = app.container.read(offlineOrderServiceProvider);
    const OfflineOrderRequest sale = syncBenchSale(10);
    for (auto _ : state) {
        const OfflineOrderResult result = QCoro::waitFor(service->createOfflineOrder(sale));
        if (!result.success()) {
            state.SkipWithError(result.error().value_or(QString()).toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OfflineSaleCommit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplayQueuedSales(benchmark::State &state)
{
    constexpr int kSales = 500;
    double completed = 0;
    double requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto backend = std::make_unique<test::FakeBackend>();
        auto sync = std::make_unique<test::FakePosSync>(*backend);
        auto app = std::make_unique<SyncBenchApp>(backend->baseUrl().toString(), true);
        // Built first: its start finds an empty outbox.
        auto engine = app->container.read(syncEngineProvider);
        QCoro::waitFor(engine->syncNow());
        auto service = app->container.read(offlineOrderServiceProvider);
        const OfflineOrderRequest sale = syncBenchSale(3);
        for (int i = 0; i < kSales; ++i)
            QCoro::waitFor(service->createOfflineOrder(sale));
        state.ResumeTiming();

        QCoro::waitFor(engine->syncNow());

        state.PauseTiming();
        auto database = app->container.read(databaseProvider);
        completed = static_cast<double>(QCoro::waitFor(database->run([](SqliteConnection &c) {
            return std::get<std::int64_t>(c.queryValue(
                QStringLiteral("SELECT COUNT(*) FROM sync_queue WHERE entity_type = 'order' AND "
                               "status = 'completed'")));
        })));
        requests = sync->batches();
        app.reset();
        sync.reset();
        backend.reset();
        state.ResumeTiming();
    }
    state.counters["sales"] = kSales;
    state.counters["completed"] = completed;
    state.counters["sync_requests"] = requests;
}
BENCHMARK(BM_ReplayQueuedSales)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
