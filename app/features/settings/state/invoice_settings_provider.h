#pragma once
// The store's invoice settings on the device: the cached copy under "invoice_settings" first,
// the server's copy when online and at least five minutes old, changes saved one key at a time.

#include "data/models/invoice/invoice_settings_model.h"
#include "data/repositories/store_document_repository.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/fifo_serializer.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class ConnectivityService;
class PosApi;

struct InvoiceSettingsState {
    InvoiceSettingsModel settings = InvoiceSettingsModel::fromJson(Json::object());
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;
    std::optional<QDateTime> lastFetched;

    bool operator==(const InvoiceSettingsState &) const = default;
};

class InvoiceSettingsNotifier : public Notifier<InvoiceSettingsState> {
public:
    InvoiceSettingsNotifier(std::shared_ptr<PosApi> api, std::shared_ptr<AppDatabase> database,
                            std::shared_ptr<ConnectivityService> connectivity, Clock &clock);

    // Completes when the cached copy has been read (or found missing or broken).
    QCoro::Task<> initialized();
    // Never fails; a failure ends in the state's error.
    QCoro::Task<> fetch(bool force = false);
    // Saves and resets run one after another in call order. A 2xx answer that cannot be read
    // reads the settings again: a save then counts as done only when the server's copy holds
    // its changes, a reset never.
    QCoro::Task<bool> update(Json changes);
    QCoro::Task<bool> reset();

private:
    QCoro::Task<> loadCached();
    QCoro::Task<> persist(InvoiceSettingsModel settings);
    // Shows the server's copy (none when it could not be read) with `reason` in the error.
    QCoro::Task<std::optional<InvoiceSettingsModel>> rereadAfterUnreadable(QString reason);
    // After a save: a failed write is only logged.
    QCoro::Task<> persistQuietly(InvoiceSettingsModel settings);

    StoreDocumentRepository<InvoiceSettingsModel> m_documents;
    std::shared_ptr<ConnectivityService> m_connectivity;
    Clock &m_clock;
    std::shared_ptr<SharedResult<void>> m_initialized = std::make_shared<SharedResult<void>>();
    std::shared_ptr<FifoSerializer> m_saves = std::make_shared<FifoSerializer>();
    // Counts the copies saves and resets showed, so a fetch sent before one is dropped.
    quint64 m_savesLanded = 0;
    TaskScope m_tasks;
};

// The key's value as a field shows it: empty for null or missing.
QString invoiceSettingsFieldText(const InvoiceSettingsModel &settings, const QString &key);
// Only the JSON value true.
bool invoiceSettingsFlag(const InvoiceSettingsModel &settings, const QString &key);
// One key's change: the text, or null (clearing the setting) for an empty text.
Json invoiceSettingsTextChange(const QString &key, const QString &text);
Json invoiceSettingsFlagChange(const QString &key, bool on);

// Store-scoped: the clear-all drops it with the store's cache.
extern const NotifierProvider<InvoiceSettingsNotifier> invoiceSettingsProvider;

} // namespace kelvra
