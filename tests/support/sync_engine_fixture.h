#pragma once
// The replay as the container builds it: a signed-in retail register (store "11", user "u7",
// staff "st3") on the loopback retail fake, the database in the test's home on the fake clock,
// a network that is up, and the offline-sales batch of a server that honours offline ids.

#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/sync_queue_constants.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "features/sync/state/sync_engine_provider.h"
#include "foundation/state/ref.h"
#include "services/sync/offline_order_service.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_status.h"
#include "session/entries/offline_order_service_provider.h"
#include "support/fake_pos_sync.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

namespace kelvra::test {

inline AuthState syncTestSession(const char *storeId = "11")
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .user = UserModel({.id = "u7", .name = "Mina"}),
                      .selectedStore = StoreModel({.id = storeId, .name = "Mart"}),
                      .staff = StaffModel({.id = "st3", .name = "Ali"}),
                      .selectedStoreBackend = StoreBackend::retail});
}

class SyncEngineFixture : public SessionRestoreFixture {
protected:
    SyncEngineFixture()
        : session(overrideAuth(container, syncTestSession()))
        , sync(retail)
    {
        container.overrideProvider(databaseProvider, [this](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(AppDatabase::defaultPath());
            database->setClock(clock);
            ref.onDispose([database] { database->close(); });
            return database;
        });
        container.overrideProvider(refreshInventoryProvider,
                                   [this](Ref &) -> std::function<QCoro::Task<>()> {
                                       return [this]() -> QCoro::Task<> {
                                           ++inventoryRefreshes;
                                           co_return;
                                       };
                                   });
    }

    SyncQueueDao &outbox() { return container.read(databaseProvider)->syncQueueDao(); }
    std::int64_t enqueue(const QString &type, const QString &localId, const QString &operation,
                         const Json &payload, std::int64_t priority)
    {
        return await(outbox().enqueue(type, localId, operation,
                                      QString::fromUtf8(json::dump(payload)), priority));
    }
    SyncQueueData row(std::int64_t id) { return *await(outbox().getById(id)); }
    Json payloadOf(std::int64_t id) { return json::parse(row(id).payload()); }

    // A cash sale through the offline sale service, of this register unless told otherwise;
    // gives its local id.
    QString sell(double amount, std::optional<QString> customerId = std::nullopt,
                 std::optional<QString> sessionId = std::nullopt, QString storeId = "11",
                 QString actor = "u7:st3")
    {
        OfflineOrderRequest request;
        request.actor = std::move(actor);
        request.storeId = storeId;
        request.customerId = std::move(customerId);
        request.sessionId = std::move(sessionId);
        request.items = {CartItem({.id = "l1",
                                   .variantId = "v1",
                                   .productId = "p1",
                                   .title = "Tea",
                                   .priceCents = toCents(amount),
                                   .quantity = 1})};
        request.amountPaid = Money::fromReal(amount);
        request.payments = {SplitPaymentEntry(SplitPaymentMethod::cash, request.amountPaid)};
        request.subtotal = Money::fromReal(amount);
        request.total = Money::fromReal(amount);
        const OfflineOrderResult result =
            await(container.read(offlineOrderServiceProvider)->createOfflineOrder(request));
        EXPECT_TRUE(result.success()) << result.error().value_or(QString()).toStdString();
        return result.localId().value_or(QString());
    }
    std::int64_t outboxIdOf(const QString &localId)
    {
        const auto rows = await(outbox().getByEntityLocalId(localId));
        return rows.empty() ? 0 : rows.front().id();
    }

    // Builds the engine (its start runs once while online) and waits for that run.
    std::shared_ptr<SyncEngine> engine()
    {
        auto built = container.read(syncEngineProvider);
        EXPECT_TRUE(waitUntil([&] {
            return built->runsStarted() > 0 && built->tasks().isIdle() && !built->isRunning();
        }));
        return built;
    }
    void runOnce()
    {
        auto built = engine();
        await(built->syncNow());
    }
    SyncStatus status() { return container.read(syncStatusProvider); }

    std::shared_ptr<TestAuthNotifier> session;
    FakePosSync sync;
    int inventoryRefreshes = 0;
};

} // namespace kelvra::test
