#pragma once
// Adjustments: the paged list per filter, one adjustment, and the controller that changes a
// variant's stock by an amount or sets it to a counted figure. Each change carries the request
// id of the user action that made it: made once when the user confirms, sent again by that
// action's retry after an uncertain outcome, never by a later action with the same figures.

#include "data/models/inventory_adjustment_model.h"
#include "data/models/paginated_result.h"
#include "data/repositories/inventory_movements_repository.h"
#include "features/inventory/state/inventory_provider.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

struct AdjustmentsFilter {
    std::optional<QString> locationId; // none: every location
    int page = 1;
    int perPage = 50;

    bool operator==(const AdjustmentsFilter &) const = default;
};

inline std::size_t qHash(const AdjustmentsFilter &filter, std::size_t seed = 0)
{
    return qHashMulti(seed, filter.locationId.value_or(QString()), filter.locationId.has_value(),
                      filter.page, filter.perPage);
}

extern const Family<AdjustmentsFilter, FutureProvider<PaginatedResult<InventoryAdjustment>>>
    adjustmentsProvider;
extern const Family<QString, FutureProvider<InventoryAdjustment>> adjustmentDetailProvider;

// One confirmed quantity change and the request id its attempts go under.
struct InventoryQuantityAction {
    InventoryQuantityChange change;
    QString requestId;
};

// A new action for `change`, under a fresh request id.
InventoryQuantityAction newInventoryQuantityAction(InventoryQuantityChange change);

class InventoryMutationController final : public InventoryWriteController {
public:
    using InventoryWriteController::InventoryWriteController;

    // `action.change.change` is the signed amount; its sign and size are the server's to judge.
    QCoro::Task<InventoryMutationResult> adjustQuantity(InventoryQuantityAction action);
    // `action.change.change` is the counted quantity.
    QCoro::Task<InventoryMutationResult> setQuantity(InventoryQuantityAction action);

    // The stock refresh, then every adjustment list.
    static void invalidateAfterWrite(ProviderContainer &container);
};

extern const NotifierProvider<InventoryMutationController> inventoryMutationControllerProvider;

// The key of one page of the receipts history.
struct ReceiptsFilter {
    std::optional<QString> locationId; // none: every location
    int page = 1;
    int perPage = 50;

    bool operator==(const ReceiptsFilter &) const = default;
};

inline std::size_t qHash(const ReceiptsFilter &filter, std::size_t seed = 0)
{
    return qHashMulti(seed, filter.locationId.value_or(QString()), filter.locationId.has_value(),
                      filter.page, filter.perPage);
}

extern const Family<ReceiptsFilter, FutureProvider<PaginatedResult<StockReceiptEntry>>>
    receiptsProvider;

// One confirmed receipt and the request id its attempts go under: a retry after an uncertain
// outcome sends the same action again, so the server books it once.
struct ReceiveStockAction {
    ReceiveStockRequest request;
    QString requestId;
};
ReceiveStockAction newReceiveStockAction(ReceiveStockRequest request);

struct ReceiptRelocationAction {
    ReceiptRelocationItems quantities;
    std::optional<QString> notes;
    QString toLocationId;
    QString requestId;
};
ReceiptRelocationAction newReceiptRelocationAction(ReceiptRelocationItems quantities,
                                                   std::optional<QString> notes,
                                                   QString toLocationId);

// After a receipt or a relocation: the stock refresh, every receipts page, every adjustment
// list and every batch page. After a failure nothing is read again.
class ReceiveStockController final : public InventoryWriteController {
public:
    using InventoryWriteController::InventoryWriteController;
    QCoro::Task<ReceiveStockResponse> submit(ReceiveStockAction action);
};

class ReceiptRelocationController final : public InventoryWriteController {
public:
    using InventoryWriteController::InventoryWriteController;
    QCoro::Task<ReceiptRelocationResult> relocate(ReceiptRelocationAction action);
};

// The key of one page of the count history. Only location and page tell pages apart (the size
// is always 25), so equal filters hash alike.
struct CountsFilter {
    std::optional<QString> locationId; // none: every location
    int page = 1;
    int perPage = 25;

    bool operator==(const CountsFilter &other) const
    {
        return locationId == other.locationId && page == other.page;
    }
};

inline std::size_t qHash(const CountsFilter &filter, std::size_t seed = 0)
{
    return qHashMulti(seed, filter.locationId.value_or(QString()), filter.locationId.has_value(),
                      filter.page);
}

extern const Family<CountsFilter, FutureProvider<PaginatedResult<StockCountSummary>>>
    stockCountsProvider;
extern const Family<QString, FutureProvider<StockCountDetail>> stockCountDetailProvider;

// One submitted count and the request id its attempts go under.
struct StockCountAction {
    StockCountRequest request;
    QString requestId;
};
StockCountAction newStockCountAction(StockCountRequest request);

// After a count: the stock refresh, every count page and every adjustment list.
class StockCountController final : public InventoryWriteController {
public:
    using InventoryWriteController::InventoryWriteController;
    QCoro::Task<StockCountResponse> submit(StockCountAction action);
};

struct StockCountReversalAction {
    QString countId;
    QStringList adjustmentIds;
    std::optional<QString> notes;
    std::optional<QString> recountLocationId;
    QString requestId;
};
StockCountReversalAction newStockCountReversalAction(QString countId, QStringList adjustmentIds,
                                                     std::optional<QString> notes,
                                                     std::optional<QString> recountLocationId);

// After a reversal: the stock refresh, every count page, that count's detail alone and every
// adjustment list.
class StockCountReversalController final : public InventoryWriteController {
public:
    using InventoryWriteController::InventoryWriteController;
    QCoro::Task<StockCountReversalResult> reverse(StockCountReversalAction action);
};

extern const NotifierProvider<StockCountController> stockCountControllerProvider;
extern const NotifierProvider<StockCountReversalController> stockCountReversalControllerProvider;

extern const NotifierProvider<ReceiveStockController> receiveStockControllerProvider;
extern const NotifierProvider<ReceiptRelocationController> receiptRelocationControllerProvider;

} // namespace kelvra
