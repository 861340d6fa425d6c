#pragma once
// The outbox replay: sends the writes queued while offline, in a fixed order of kinds, one
// run at a time, when the connection comes back, every 30 s and on demand. A restaurant store
// hands the run to its offline cash-sale upload instead.
//
// Every request carries the id it was queued under, so a write whose answer was lost is
// applied once: the row's entity local id as "Idempotency-Key", the sale's local id as the
// batch entry's offline_id. An uncertain outcome (no answer, a time-out, 401, 408, 429, 5xx,
// a 2xx answer that cannot be read) puts the row back as it was; only a definite refusal
// counts an attempt. A sales batch refused as a whole is split until the refused sales stand
// alone, so the others go through.

#include "data/local/tables/sync_queue_table.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "services/connectivity_service.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace kelvra {

class AppDatabase;
class Clock;
class ClockTimer;
class CustomersApi;
class OrderApi;
class SessionApi;
class SyncStatusNotifier;
class TransferMonitorApi;

// The register the queued sales and e-receipts were made for (store and actor); only its own
// rows are replayed, and its e-receipts are sent through it.
class SyncRegisterContext {
public:
    virtual ~SyncRegisterContext() = default;
    // The signed-in user, staff member and selected retail store are still those it was made
    // for.
    virtual bool isCurrent() const = 0;
    // Current, and the payload's "store_id" and "actor" are its own.
    virtual bool owns(const Json &payload) const = 0;
    // False while no receipt service can send: the e-receipts then wait untouched.
    virtual bool canSubmit() const { return true; }
    // Posts the queued e-receipt of a synchronised order; failures propagate.
    virtual QCoro::Task<> submit(SyncQueueData row) = 0;
};

// The restaurant store's whole replay (its offline cash sales).
class RestaurantOfflineSync {
public:
    virtual ~RestaurantOfflineSync() = default;
    virtual QCoro::Task<> syncPending() = 0;
};

// Everything the engine uses, read at the moment of use.
class SyncEngineEnvironment {
public:
    virtual ~SyncEngineEnvironment() = default;
    virtual bool isOnline() = 0;
    virtual bool isRestaurantStore() = 0;
    virtual std::shared_ptr<AppDatabase> database() = 0;
    virtual std::shared_ptr<SessionApi> sessionApi() = 0;
    virtual std::shared_ptr<CustomersApi> customersApi() = 0;
    virtual std::shared_ptr<OrderApi> orderApi() = 0;
    // The calls that link a captured transfer to its order; none leaves those rows waiting.
    virtual std::shared_ptr<TransferMonitorApi> transferMonitorApi() { return nullptr; }
    // None while nothing can own a row (no retail store signed in).
    virtual std::shared_ptr<SyncRegisterContext> registerContext() = 0;
    // The restaurant store's offline cash engine; none makes the restaurant run do nothing.
    virtual std::shared_ptr<RestaurantOfflineSync> restaurantSync() = 0;
    // The customer's server id replaces the offline one in the device's customer copies.
    virtual QCoro::Task<> customerSynchronised(QString localId, QString serverId) = 0;
    // Reloads the selected location's stock from the server.
    virtual QCoro::Task<> refreshInventory() = 0;
    virtual std::shared_ptr<SyncStatusNotifier> status() = 0;
    [[nodiscard]] virtual ConnectivityListening
    listenConnectivity(ConnectivityService::Listener listener) = 0;
};

class SyncEngine {
public:
    static constexpr std::chrono::milliseconds kSyncInterval{30'000};

    // Subscribes to the connectivity status and starts the periodic timer.
    SyncEngine(std::shared_ptr<SyncEngineEnvironment> environment, Clock &clock,
               std::chrono::milliseconds interval = kSyncInterval);
    ~SyncEngine();
    SyncEngine(const SyncEngine &) = delete;
    SyncEngine &operator=(const SyncEngine &) = delete;

    // One replay; returns at once while one runs or while offline. Never throws: a failed run
    // is recorded in the status.
    QCoro::Task<> syncNow();
    bool isRunning() const { return m_inProgress; }
    // Runs begun since the engine was made.
    int runsStarted() const { return m_runsStarted; }
    // Runs the triggers started; tests wait on it.
    const TaskScope &tasks() const { return m_tasks; }

    // Stops the timer and the status subscription.
    void dispose();

private:
    struct Run;
    enum class RowOutcome { completed, refused, waiting };

    void startRun(const QString &origin);
    QCoro::Task<> replay(std::shared_ptr<Run> run);
    QCoro::Task<> replayRetail(std::shared_ptr<Run> run);
    QCoro::Task<> releaseInterrupted(std::shared_ptr<Run> run);
    // Steps 1 to 4, 6 and 7: one row per request, stopping the step when offline.
    QCoro::Task<> replayRows(std::shared_ptr<Run> run, std::vector<SyncQueueData> rows,
                             QString progress, QString refusal);
    QCoro::Task<RowOutcome> handleRow(std::shared_ptr<Run> run, SyncQueueData row);
    QCoro::Task<RowOutcome> closeSession(std::shared_ptr<Run> run, SyncQueueData row);
    QCoro::Task<RowOutcome> openSession(std::shared_ptr<Run> run, SyncQueueData row);
    QCoro::Task<RowOutcome> recordCashMovement(std::shared_ptr<Run> run, SyncQueueData row);
    QCoro::Task<RowOutcome> createCustomer(std::shared_ptr<Run> run, SyncQueueData row);
    QCoro::Task<> replaySales(std::shared_ptr<Run> run);
    // Sends one batch and records its answer; a batch refused as a whole goes again in halves.
    QCoro::Task<> sendSales(std::shared_ptr<Run> run, std::vector<SyncQueueData> rows,
                            Json entries);

    std::shared_ptr<SyncEngineEnvironment> m_environment;
    Clock &m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    ConnectivityListening m_listening;
    bool m_inProgress = false;
    int m_runsStarted = 0;
    bool m_disposed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

} // namespace kelvra
