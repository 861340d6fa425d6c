#pragma once
// The selected restaurant's cash drawer as this terminal sees it: the drawer configuration,
// the bills and coins, the cash terminal this device is assigned to (kept in secure storage
// under StorageKeys::restaurantCashTerminal) and the current drawer session with its
// reconciliation summary and movements. Nothing of the drawer is kept on the device but the
// terminal assignment: every view is loaded from the server.
//
// Two modes come from the configuration's "mode": "shared", one drawer session for the whole
// restaurant and no terminal assignment; "terminal", a session per registered cash terminal,
// fetched under the terminal this device is assigned to. A latest-load ticket lets the newest
// load alone change the state; a discarded holder changes nothing.
//
// Writes (open, close, movement, no-sale, settings) run one at a time, never beside a load,
// and reload the drawer after success. A close is refused while offline cash sales are not
// settled with the server; a recorded no-sale opens the physical drawer once.

#include "data/models/restaurant/cash_drawer_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class CashDrawerApi;
class SecureStorageService;

// A registered terminal the server names: its id and name, both texts.
struct CashDrawerTerminal {
    QString id;
    QString name;
    bool operator==(const CashDrawerTerminal &) const = default;
};

struct CashDrawerState {
    // None when no session is open for the restaurant or terminal, or none was fetched. Its
    // movements are newest first.
    std::optional<CashDrawerSession> session;
    CashDrawerFigures summary;
    CashDrawerConfiguration configuration;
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
        std::optional<CashDrawerConfiguration> configuration;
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

    // The session's movements, newest first; none without a session.
    QList<CashDrawerMovement> movements() const;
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
    // The configuration's "can_manage" is true.
    bool canManage() const;
    // The session's "blind_close" is true: its count is closed without an expected total.
    bool blindClose() const;
    // The registered terminals whose id and name are both texts, in the server's order.
    QList<CashDrawerTerminal> namedTerminals() const;
    // The configuration's "timezone" text, empty without one.
    QString timezone() const { return configuration.timezone(); }

    bool operator==(const CashDrawerState &) const = default;
};

// The "Session activity" filters: every movement, cash sales and refunds, or the rest.
enum class CashDrawerActivityFilter { all, sales, manual };
inline constexpr qsizetype kCashDrawerActivityRows = 100;
struct CashDrawerActivity {
    // The first matching movements, at most the row limit, in the holder's order.
    QList<CashDrawerMovement> rows;
    // Every movement that matches, shown or not.
    qsizetype matched = 0;
    bool truncated() const { return matched > rows.size(); }
};
CashDrawerActivity cashDrawerActivity(const QList<CashDrawerMovement> &transactions,
                                      CashDrawerActivityFilter filter,
                                      qsizetype limit = kCashDrawerActivityRows);

// A drawer failure as shown: a refused request's "errors" values (a list's messages joined by
// spaces, one member a line), else its answer's "message", else the failure's own text.
QString cashError(std::exception_ptr failure);

inline constexpr const char *kCashDrawerCloseGuardMessage =
    "Synchronize or reconcile pending offline cash sales before closing the drawer.";

class CashDrawerNotifier final : public Notifier<CashDrawerState> {
public:
    // Opens the physical drawer after a recorded no-sale, once per request id; never throws.
    using DrawerOpener = std::function<QCoro::Task<>(QString requestId)>;
    // Throws to refuse a close (offline cash sales not yet settled).
    using CloseGuard = std::function<QCoro::Task<>()>;

    // `restaurantId`: the selected store's identifier, the empty text when none is selected.
    CashDrawerNotifier(std::shared_ptr<CashDrawerApi> api,
                       std::shared_ptr<SecureStorageService> storage, QString restaurantId,
                       DrawerOpener openDrawer = {}, CloseGuard closeGuard = {});

    // Reloads the configuration, the bills and coins, this device's terminal and the current
    // session with its summary. Never fails: a failure is left in `error` with everything
    // else as it was. Does nothing while a write runs; a load started while one runs wins.
    QCoro::Task<> load();

    // Each write is refused (false, no request) while another write or a load runs; on
    // success the drawer is reloaded and the result is true; a failure is left in `error`.
    // `idempotencyKey` of open and close: the dialog's one key, resent unchanged.
    QCoro::Task<bool> openSession(QString notes, Money openingAmount,
                                  std::optional<Json> openingCounts = std::nullopt,
                                  std::optional<QString> idempotencyKey = std::nullopt);
    // The close guard runs first: a refusal sends nothing.
    QCoro::Task<bool> closeSession(Money closingAmount, std::optional<Json> closingCounts,
                                   std::optional<QString> managerPin, QString notes,
                                   QString sessionId,
                                   std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<bool> recordTransaction(Money amount, std::optional<QString> category,
                                        QString reason, QString requestId, QString sessionId,
                                        QString type);
    // After the write succeeds, the drawer opens (awaited).
    QCoro::Task<bool> noSale(QString reason, QString requestId, QString sessionId);
    QCoro::Task<bool> configure(Json settings);
    // Stores (or, for none, deletes) this device's terminal and reloads. In per-terminal mode
    // only a registered terminal is taken ("Select a registered terminal.").
    QCoro::Task<bool> assignTerminal(std::optional<QString> terminalId);

    void clearError();
    // The state's error; "Restaurant changed." once this holder was discarded.
    std::optional<QString> errorMessage() const;
    // Still this store's holder: not discarded by the container nor forgotten.
    bool mounted() const { return !m_forgotten && static_cast<bool>(lifeToken()); }
    // The clear-all's step: back to the initial state, and every late result dropped.
    void forget();
    // The last failed write was answered by a refusal (or refused here), so it surely did not
    // happen; false after a time-out, a 5xx or an unreadable answer.
    bool lastWriteRefused() const { return m_lastWriteRefused; }

private:
    // The newest load of a holder still in its entry.
    bool current(const LifeToken &life, const LatestLoad::Ticket &ticket) const;
    // `_save`: one write, then the reload.
    QCoro::Task<bool> save(std::function<QCoro::Task<Json>()> request);

    std::shared_ptr<CashDrawerApi> m_api;
    std::shared_ptr<SecureStorageService> m_storage;
    QString m_restaurantId;
    DrawerOpener m_openDrawer;
    CloseGuard m_closeGuard;
    LatestLoad m_loads;
    bool m_lastWriteRefused = false;
    bool m_forgotten = false;
};

// Made in the initial state (nothing loaded) whenever the selected store's identifier, backend
// kind or currency changes, and with the drawer API and the secure storage. A no-sale opens
// the drawer through the restaurant drawer service; a close is refused while an offline cash
// sale is "pending", in "retry" or needs "attention". Store-scoped: the clear-all drops it.
extern const NotifierProvider<CashDrawerNotifier> cashDrawerProvider;

} // namespace kelvra
