#pragma once
// The restaurant's offline cash-sale engine for one restaurant and one staff session: the
// prepared context downloaded while online, local drafts priced on the device from it, cash
// collection and local cancellation, the journal of offline sale records in the key-value
// cache, and their upload once the backend is back. Refusals are RestaurantOfflineStateError
// carrying a sentence for the cashier; malformed data is a FormatException. Everything runs on
// the event loop: the scope is checked before and after every wait, and a generation tells a
// download that an invalidation overtook it.

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"
#include "services/sync/sync_engine.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kelvra {

class ApiClient;

// The journal as last decoded, by cache key: the stored text and its record. Used on the pool.
struct RestaurantOfflineJournalMemo {
    struct Entry {
        QString text;
        Json record;
    };
    std::mutex mutex;
    QHash<QString, Entry> entries;
    // The last answers handed out, newest last. A caller's list only shares one of them, so the
    // records (each with its context) are copied and freed here on the pool, never where the
    // views drop their copy; an unchanged journal hands out the newest again without a copy.
    QList<QList<Json>> answers;
};
class AppDatabase;
class Clock;
class SqliteConnection;
struct RequestOptions;

// An offline operation refused; the message is a complete sentence shown unchanged.
class RestaurantOfflineStateError : public AppException {
public:
    explicit RestaurantOfflineStateError(QString message)
        : AppException(std::move(message), QStringLiteral("restaurant_offline"))
    {}
};

// What the engine is built with; fixed for its life.
struct RestaurantOfflineSalesSetup {
    std::shared_ptr<AppDatabase> database;
    // The restaurant backend's client.
    std::shared_ptr<ApiClient> client;
    // The selected store's id when its backend is the restaurant one, else empty.
    QString restaurantId;
    // Empty without a staff member; else account id + "_" + staff id.
    QString staffScope;
    // True while the live session still has this store, staff member, account and backend.
    std::function<bool()> scopeCheck;
    // Raises the offline revision, so journal views reload.
    std::function<void()> revisionBump;
    // The staff PIN session's token for the restaurant, else the account's; none when neither.
    std::function<QCoro::Task<std::optional<QString>>()> tokenSource;
    // The cash terminal chosen on this device for the restaurant; storage failures propagate.
    std::function<QCoro::Task<std::optional<QString>>()> terminalSource;
    // Finishes or retires unfinished preparation sends before an upload; may throw.
    std::function<QCoro::Task<>()> preparationRecovery;
};

// Sales a finished upload run left in the journal: those of another staff scope, which only
// that scope uploads, and this scope's that the server refused and that wait for a retry.
struct RestaurantOfflineLeftUnsent {
    int otherStaff = 0;
    int awaitingRetry = 0;
    bool operator==(const RestaurantOfflineLeftUnsent &) const = default;
};

class RestaurantOfflineSales final : public RestaurantOfflineSync,
                                     public std::enable_shared_from_this<RestaurantOfflineSales> {
public:
    // A prepared context or a draft's snapshot older than this can no longer take cash.
    static constexpr qint64 kPreparationLifetimeSeconds = 86'400;

    RestaurantOfflineSales(RestaurantOfflineSalesSetup setup, Clock &clock);
    ~RestaurantOfflineSales() override;

    const QString &restaurantId() const { return m_setup.restaurantId; }
    const QString &staffScope() const { return m_setup.staffScope; }
    bool isSyncing() const { return m_syncing; }

    // "restaurant_offline_context_" + restaurant + "_" + staff scope.
    QString contextKey() const;
    // "restaurant_offline_sale_" + restaurant + "_" + order id.
    QString recordKey(const QString &orderId) const;
    // "restaurant_offline_sale_" + restaurant + "_".
    QString recordPrefix() const;

    // ---- preparation and context ------------------------------------------------------------
    // Downloads and stores a new prepared context for the terminal (none when the device has
    // none). Transport and HTTP failures propagate as the client raised them.
    QCoro::Task<Json> prepare(std::optional<QString> terminalId);
    QCoro::Task<std::optional<Json>> preparedContext();
    // The stored context when usable for a sale in that currency on that drawer session; a
    // none argument is not compared. Never deletes the context.
    QCoro::Task<Json> requirePreparedContext(std::optional<QString> currency,
                                             std::optional<QString> sessionId = std::nullopt);
    QCoro::Task<> invalidatePreparation();
    // Every offline sale record of the restaurant, all staff scopes, newest "created_at" first.
    QCoro::Task<QList<Json>> jobs();

    // ---- drafts and pricing -----------------------------------------------------------------
    QCoro::Task<> startDraft(RestaurantOrderModel order);
    // A new order's draft opened, its `lines` seeded and priced as seed does, then its record
    // written in one transaction with what `alongside` writes (the order's rows): a kill at any
    // moment leaves the draft with its order or neither. Answers the seeded order.
    QCoro::Task<RestaurantOrderModel>
    openDraft(RestaurantOrderModel order, Json lines,
              std::function<void(SqliteConnection &, const RestaurantOrderModel &)> alongside);
    // `lines`: objects with "menu_item_id", "quantity", "notes", "modifiers" of
    // {"modifier_option_id", "quantity"}.
    QCoro::Task<RestaurantOrderModel> seed(RestaurantOrderModel order, Json lines);
    QCoro::Task<std::optional<Json>> draft(QString orderId);
    QCoro::Task<RestaurantOrderModel> price(RestaurantOrderModel order);

    // ---- cash collection and cancellation ---------------------------------------------------
    // The sale, its table and its journal record are committed in one transaction before this
    // returns; only then may a drawer open or a receipt print. The amounts are whole cents in
    // the order's currency: the cash taken must be the priced total, the tip not negative.
    QCoro::Task<RestaurantOrderModel> collectCash(RestaurantOrderModel order, Money amount,
                                                  Money cashTendered, Money tipAmount);
    QCoro::Task<> abandonDraft(RestaurantOrderModel order);

    // ---- upload -----------------------------------------------------------------------------
    // Newest first, one at a time, the same "request_id" on every attempt; the first failure
    // ends the run and propagates after its record was written.
    QCoro::Task<> syncPending() override;
    QCoro::Task<> retry(QString orderId);
    // Records of every staff scope in "draft", "pending", "retry" or "attention"; none when
    // the journal cannot be read.
    QCoro::Task<std::optional<int>> unsyncedOfflineSaleCount();
    // The journal's "pending" and "retry" records of other staff scopes, and this scope's in
    // "attention"; a journal that cannot be read fails.
    QCoro::Task<RestaurantOfflineLeftUnsent> leftUnsent();

private:
    // startDraft's checks and the record it writes, not written.
    QCoro::Task<Json> draftRecordFor(RestaurantOrderModel order);
    // seed and price against a draft record already at hand.
    QCoro::Task<RestaurantOrderModel> seedFrom(Json record, RestaurantOrderModel order, Json lines);
    QCoro::Task<RestaurantOrderModel> priceFrom(Json record, RestaurantOrderModel order);
    // Throws "Select the original restaurant and staff session." when out of scope.
    void guard() const;
    QCoro::Task<RequestOptions> options(std::optional<QString> terminalId);
    QDateTime now() const;
    void bumpRevision() const;

    RestaurantOfflineSalesSetup m_setup;
    Clock &m_clock;
    bool m_syncing = false;
    // Read inside the database transaction that stores a download, on the database's worker.
    std::atomic<int> m_preparationGeneration = 0;
    std::shared_ptr<RestaurantOfflineJournalMemo> m_journalMemo =
        std::make_shared<RestaurantOfflineJournalMemo>();
};

// `_message`: the answer's text "message" when the failure carries an HTTP answer holding one,
// else the failure's own description.
QString restaurantOfflineFailureMessage(std::exception_ptr failure);

} // namespace kelvra
