#pragma once
// Stock batches: pages of the batch list, one batch with its movements and the orders its
// stock went into, the expiring and expired batches, stock recorded before batch tracking,
// a variant's batches as the till's batch picker offers them; and the batch actions, each
// under the request id of the user action that made it.

#include "data/models/inventory_batch_model.h"
#include "data/models/paginated_result.h"
#include "features/inventory/state/inventory_provider.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

// The key of one page of the batch list.
struct BatchesFilter {
    std::optional<QString> locationId; // none: every location
    std::optional<BatchStatus> status;
    std::optional<int> expiringWithinDays;
    std::optional<bool> expired;
    std::optional<bool> withStock;
    int page = 1;
    int perPage = 50;

    bool operator==(const BatchesFilter &) const = default;
};

inline std::size_t qHash(const BatchesFilter &filter, std::size_t seed = 0)
{
    const auto optional = [](const auto &value) {
        return value ? qHashMulti(1, *value) : std::size_t{0};
    };
    return qHashMulti(seed, optional(filter.locationId),
                      filter.status ? qHashMulti(1, int(*filter.status)) : std::size_t{0},
                      optional(filter.expiringWithinDays), optional(filter.expired),
                      optional(filter.withStock), filter.page, filter.perPage);
}

struct UnbatchedStockArgs {
    std::optional<QString> locationId;
    std::optional<QString> variantId; // none: every variant at the location

    bool operator==(const UnbatchedStockArgs &) const = default;
};

inline std::size_t qHash(const UnbatchedStockArgs &args, std::size_t seed = 0)
{
    return qHashMulti(seed, args.locationId.value_or(QString()), args.locationId.has_value(),
                      args.variantId.value_or(QString()), args.variantId.has_value());
}

extern const Family<BatchesFilter, FutureProvider<PaginatedResult<InventoryBatch>>> batchesProvider;
extern const Family<QString, FutureProvider<InventoryBatch>> batchDetailProvider;
extern const Family<QString, FutureProvider<PaginatedResult<BatchHistoryEntry>>>
    batchHistoryProvider;
extern const Family<QString, FutureProvider<QList<AffectedOrder>>> affectedOrdersProvider;
// Keyed by the window in days (none: the server's own).
extern const Family<std::optional<int>, FutureProvider<QList<InventoryBatch>>>
    expiringBatchesProvider;
extern const FutureProvider<QList<InventoryBatch>> expiredActiveBatchesProvider;
extern const Family<UnbatchedStockArgs, FutureProvider<QList<UnbatchedStock>>>
    unbatchedStockProvider;

struct VariantBatchSummaryArgs {
    QString variantId;
    std::optional<QString> locationId;

    bool operator==(const VariantBatchSummaryArgs &) const = default;
};

inline std::size_t qHash(const VariantBatchSummaryArgs &args, std::size_t seed = 0)
{
    return qHashMulti(seed, args.variantId, args.locationId.value_or(QString()),
                      args.locationId.has_value());
}

// "data", then "batches" (missing: empty); every item must be an object. Read afresh by each
// opening unless another screen keeps the same key.
extern const Family<VariantBatchSummaryArgs, FutureProvider<QList<VariantBatchSummaryRow>>>
    variantBatchSummaryProvider;

struct BatchPickerRow {
    QString batchId;
    QString label;
    QString subtitle; // "Lot …  ·  Exp …  ·  Qty …"
    bool expiringSoon = false;
    bool selected = false;

    bool operator==(const BatchPickerRow &) const = default;
};

struct BatchPickerChoices {
    // The automatic row: offered beside sellable batches, and whenever the line names a batch,
    // so the cashier can always go back to it.
    bool offersAuto = false;
    bool autoSelected = false;
    QList<BatchPickerRow> batches; // the sellable ones, in the answer's order

    bool operator==(const BatchPickerChoices &) const = default;
};

BatchPickerChoices batchPickerChoices(const QList<VariantBatchSummaryRow> &rows,
                                      const std::optional<QString> &currentBatchId,
                                      const QDateTime &now);

// No decimals for a whole quantity, two otherwise.
QString batchPickerQuantityText(double quantity);

// One confirmed batch action and the request id its attempts go under: made once when the
// user confirms, sent again by that action's retry after an uncertain outcome, never by a
// later action on the same batch.
struct BatchAction {
    QString batchId;
    QString requestId;
};

BatchAction newBatchAction(QString batchId);

// What the transfer dialog asks for: how much moves from where to where.
struct BatchTransferRequest {
    QString fromLocationId;
    QString toLocationId;
    double quantity = 0;

    bool operator==(const BatchTransferRequest &) const = default;
};

class BatchActionController final : public InventoryWriteController {
public:
    using InventoryWriteController::InventoryWriteController;

    // Moves `quantity` (above 0, at most what the batch has there) to another location. When
    // the outcome is unknown the batch stays as shown, but a read of it still running began
    // before the answer was lost: it is made again, so the next one to settle is what the
    // server holds since.
    QCoro::Task<InventoryBatch> transfer(BatchAction action, QString fromLocationId,
                                         double quantity, QString toLocationId);
    // `reason`: the user's words, trimmed and not empty.
    QCoro::Task<InventoryBatch> recall(BatchAction action, QString reason);
    QCoro::Task<InventoryBatch> expire(BatchAction action);
    QCoro::Task<InventoryBatch> release(BatchAction action);
    QCoro::Task<InventoryBatch> quarantine(BatchAction action);

private:
    // The frame's run; after a success the stock refresh, every batch page and the answered
    // batch's detail.
    QCoro::Task<InventoryBatch> runAction(QCoro::Task<InventoryBatch> action);
};

extern const NotifierProvider<BatchActionController> batchActionControllerProvider;

// What opening batches for stock recorded before batch tracking did at one location.
struct OpeningBatchResult {
    int openedCount = 0;
    QStringList skippedReasons; // one per skipped variant, in the server's order

    bool operator==(const OpeningBatchResult &) const = default;
};

// Opens batches for such stock at `locationId` (none: the server's choice), for `variantIds`
// (none: every variant with such stock there), under `requestId`. After any 2xx, whatever its
// answer says, the unbatched stock, the variant batch summaries and the batch pages are read
// anew: the server may have opened batches even when its answer cannot be read. Moves no
// stock, so the stock views stay.
QCoro::Task<OpeningBatchResult> openLegacyStock(ProviderContainer &container,
                                                std::optional<QString> locationId,
                                                std::optional<QStringList> variantIds,
                                                QString requestId);

} // namespace kelvra
