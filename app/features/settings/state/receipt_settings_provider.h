#pragma once
// The selected store's receipt settings on the device: shown from the store's cache entry at
// once, refreshed from the server when stale and online, changed and reset on the server.
// One holder per (backend, store); a store switch builds a new one, and the old holder's late
// answers are dropped.

#include "data/models/receipt/receipt_settings_response.h"
#include "data/repositories/store_document_repository.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/fifo_serializer.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/single_flight.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class ConnectivityService;
class PosApi;

struct ReceiptSettingsState {
    ReceiptSettingsModel receipt = ReceiptSettingsModel::fromJson(Json::object());
    ReceiptResolvedBranding resolved;
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;
    // When the settings last came from the server; none after a cache load.
    std::optional<QDateTime> lastFetched;

    bool operator==(const ReceiptSettingsState &) const = default;
};

class ReceiptSettingsNotifier : public Notifier<ReceiptSettingsState> {
public:
    // Starts loading the cache entry under `cacheKey` (none: nothing is cached).
    ReceiptSettingsNotifier(std::shared_ptr<PosApi> api, std::shared_ptr<AppDatabase> database,
                            std::shared_ptr<ConnectivityService> connectivity, Clock &clock,
                            std::optional<QString> cacheKey);

    const std::optional<QString> &cacheKey() const { return m_documents.cacheKey(); }
    // Completes when the cache load has ended; never fails.
    QCoro::Task<> initialized();

    // Never fails: a failure ends in the state's error. Callers during a read share it.
    QCoro::Task<> fetchFromApi(bool force = false);
    // `changes` is an object of receipt setting keys; only those keys are sent. Saves and
    // resets run one after another in call order, so each answer lands in that order. A 2xx
    // that cannot be read is settled by reading the settings again: true only when the
    // server's copy then holds the change.
    QCoro::Task<bool> updateSettings(Json changes);
    QCoro::Task<bool> resetToDefaults();

    static constexpr int kFreshMinutes = 5;

private:
    QCoro::Task<> loadCached();
    QCoro::Task<> readFromServer(bool force);
    enum class SaveKind { update, reset };
    QCoro::Task<bool> save(SaveKind kind, Json changes);
    // After a 2xx that could not be read: the server's copy decides what the save did.
    QCoro::Task<bool> settleUnreadableSave(SaveKind kind, Json changes, std::exception_ptr error);
    QCoro::Task<> persistCurrent();

    StoreDocumentRepository<ReceiptSettingsResponse, ReceiptSettingsModel> m_documents;
    std::shared_ptr<ConnectivityService> m_connectivity;
    Clock &m_clock;
    std::shared_ptr<SharedResult<void>> m_initialized = std::make_shared<SharedResult<void>>();
    SingleFlight<> m_read;
    std::shared_ptr<FifoSerializer> m_saves = std::make_shared<FifoSerializer>();
    TaskScope m_tasks;
};

// Store-scoped; rebuilt when the selected store or its backend changes.
extern const NotifierProvider<ReceiptSettingsNotifier> receiptSettingsProvider;
// The receipt settings of the current state.
extern const Provider<ReceiptSettingsModel> effectiveReceiptSettingsProvider;
// The first load and the refresh on every session or connectivity change; the root view keeps
// it alive.
extern const FutureProvider<bool> receiptSettingsInitProvider;

} // namespace kelvra
