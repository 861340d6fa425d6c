#pragma once
// The selected store's embedded-barcode layout on this device: the store's copy (from the
// cache, then from the server), the device's overrides and their merge, which the till hands
// to the decoder for every scanned code. The store's copy is fetched as soon as a retail store
// is selected, so the first scan already decodes with that store's layout.

#include "data/models/barcode_settings_model.h"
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
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class ConnectivityService;
class PosApi;

struct BarcodeSettingsState {
    std::optional<BarcodeSettingsModel> apiSettings;
    std::optional<LocalBarcodeOverrides> localOverrides;
    bool isLoading = false;
    std::optional<QString> error;
    // When the server's copy last arrived in this run; a cached copy does not count.
    std::optional<QDateTime> lastFetched;

    // The overrides over the store's copy, or over the defaults while none is loaded.
    EffectiveBarcodeSettings effectiveSettings() const;

    bool operator==(const BarcodeSettingsState &) const = default;
};

class BarcodeSettingsNotifier : public Notifier<BarcodeSettingsState> {
public:
    // Starts loading the cached copies at once.
    BarcodeSettingsNotifier(std::shared_ptr<PosApi> api, std::shared_ptr<AppDatabase> database,
                            std::shared_ptr<ConnectivityService> connectivity, Clock &clock);

    // Completes when the cached load has ended; never fails.
    QCoro::Task<> initialized();

    // None of these fail: failures end in the state's error or the debug log.
    // Reads the server when forced, never fetched, or fetched five or more minutes ago, and
    // only online. Callers during a read share it.
    QCoro::Task<> fetchFromApi(bool force = false);
    // The given fields replace the current overrides; the others stay.
    QCoro::Task<> updateOverride(LocalBarcodeOverrides::Changes changes);
    QCoro::Task<> updateLocalOverrides(LocalBarcodeOverrides overrides);
    QCoro::Task<> toggleEmbeddedBarcodes(bool enabled);
    QCoro::Task<> setEmbeddedBarcodeType(EmbeddedBarcodeType type);
    QCoro::Task<> setPrefix(QString prefix);
    QCoro::Task<> addPricePrefix(QString prefix);
    QCoro::Task<> removePricePrefix(QString prefix);
    QCoro::Task<> addWeightPrefix(QString prefix);
    QCoro::Task<> removeWeightPrefix(QString prefix);
    QCoro::Task<> clearLocalOverrides();

    static constexpr int kBarcodeSettingsFreshMinutes = 5;

private:
    QCoro::Task<> loadCached();
    QCoro::Task<> readFromServer(bool force);
    // The next overrides from the current ones (empty ones when there are none): none leaves
    // everything as it is, an empty inner value drops the overrides.
    using OverridesEdit = std::function<std::optional<std::optional<LocalBarcodeOverrides>>(
        const LocalBarcodeOverrides &current)>;
    // Edits run one at a time in call order, each on the state the previous one left, and
    // their writes reach the cache in that order, so the cache ends as the state does.
    // Completes once the edit is written.
    QCoro::Task<> editOverrides(OverridesEdit edit);
    // Adds (once) or removes `prefix` in the extra weight or price prefixes.
    QCoro::Task<> editPrefixList(bool weight, QString prefix, bool add);

    StoreDocumentRepository<BarcodeSettingsModel> m_documents;
    // The device's own overrides, kept only in the cache.
    StoreDocumentRepository<LocalBarcodeOverrides> m_overrides;
    std::shared_ptr<ConnectivityService> m_connectivity;
    Clock &m_clock;
    // Set once a server copy or a device edit is in the state: the cached copies are older
    // and must not replace them.
    bool m_serverCopyApplied = false;
    bool m_overridesEdited = false;
    std::shared_ptr<SharedResult<void>> m_initialized = std::make_shared<SharedResult<void>>();
    SingleFlight<> m_read;
    std::shared_ptr<FifoSerializer> m_edits = std::make_shared<FifoSerializer>();
    TaskScope m_tasks;
};

// Store-scoped; a new holder for every selected store.
extern const NotifierProvider<BarcodeSettingsNotifier> barcodeSettingsProvider;
extern const Provider<EffectiveBarcodeSettings> effectiveBarcodeSettingsProvider;
// Fetches the store's copy once a retail store is selected, and again after a connectivity
// change when it has gone stale; the root view keeps it alive.
extern const FutureProvider<bool> barcodeSettingsInitProvider;

} // namespace kelvra
