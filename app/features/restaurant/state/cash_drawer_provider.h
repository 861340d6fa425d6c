#pragma once
// The selected restaurant's cash drawer as this terminal sees it: the drawer configuration,
// the bills and coins, the cash terminal this device is assigned to (kept in secure storage
// under StorageKeys::restaurantCashTerminal) and the current drawer session with its
// reconciliation summary and movements. Nothing of the drawer is kept on the device but the
// terminal assignment: every view is loaded from the server.
//
// Two modes come from the configuration's "mode": "shared", one drawer session for the whole
// restaurant and no terminal assignment; "terminal", a session per registered cash terminal,
// fetched under the terminal this device is assigned to. A load generation lets the newest
// load alone change the state; a discarded holder changes nothing.

#include "data/models/restaurant/cash_drawer_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

class CashDrawerApi;
class SecureStorageService;

struct CashDrawerState {
    // None when no session is open for the restaurant or terminal, or none was fetched.
    std::optional<Json> session;
    // The session's movements, newest first (the reverse of the server's order).
    QList<Json> transactions;
    Json summary = Json::object();
    Json configuration = Json::object();
    std::optional<DenominationPreset> denominations;
    // The registered terminal this device is assigned to.
    std::optional<QString> terminalId;
    bool isLoading = false;
    bool isSaving = false;
    // The configuration and the bills and coins have been read at least once.
    bool loaded = false;
    // The last failure, for display.
    std::optional<QString> error;

    // A field given replaces; clearTerminal and clearError win over a value given for their
    // fields. Session, movements and summary are kept: only a completed load replaces them.
    struct Changes {
        Changes() {}
        std::optional<Json> configuration;
        std::optional<DenominationPreset> denominations;
        std::optional<QString> terminalId;
        std::optional<bool> isLoading;
        std::optional<bool> isSaving;
        std::optional<bool> loaded;
        std::optional<QString> error;
        bool clearTerminal = false;
        bool clearError = false;
    };
    CashDrawerState copyWith(const Changes &changes) const;

    // The session's "status" is exactly "open".
    bool isOpen() const;
    // The session's "id"; none without a session.
    std::optional<QString> sessionId() const;
    // The session's "currency", else the configuration's, else the empty text.
    QString currency() const;
    // The configuration's "mode" is exactly "terminal".
    bool perTerminal() const;
    // Per terminal and this device is assigned to none.
    bool needsAssignment() const { return perTerminal() && !terminalId; }

    bool operator==(const CashDrawerState &) const = default;
};

// A drawer failure as shown: a refused request's "errors" values (a list's messages joined by
// spaces, one member a line), else its answer's "message", else the failure's own text.
QString cashError(std::exception_ptr failure);

class CashDrawerNotifier final : public Notifier<CashDrawerState> {
public:
    // `restaurantId`: the selected store's identifier, the empty text when none is selected.
    CashDrawerNotifier(std::shared_ptr<CashDrawerApi> api,
                       std::shared_ptr<SecureStorageService> storage, QString restaurantId);

    // Reloads the configuration, the bills and coins, this device's terminal and the current
    // session with its summary. Never fails: a failure is left in `error` with everything
    // else as it was. Does nothing while a write runs; a load started while one runs wins.
    QCoro::Task<> load();

private:
    // The newest load of a holder still in its entry.
    bool current(const LifeToken &life, std::uint64_t generation) const;

    std::shared_ptr<CashDrawerApi> m_api;
    std::shared_ptr<SecureStorageService> m_storage;
    QString m_restaurantId;
    std::uint64_t m_generation = 0;
};

// Made in the initial state (nothing loaded) whenever the selected store's identifier, backend
// kind or currency changes, and with the drawer API and the secure storage. Store-scoped.
extern const NotifierProvider<CashDrawerNotifier> cashDrawerProvider;

} // namespace kelvra
