#pragma once
// Stock transfers: pages of the list per filter, one transfer, the badge of transfers on their
// way to the working location, and the controller that creates a transfer and moves it through
// its statuses. Each write carries the request id of the user action that made it: a retry
// after an uncertain outcome resends it, a later action gets its own.

#include "data/models/paginated_result.h"
#include "data/models/stock_transfer_model.h"
#include "features/inventory/state/inventory_provider.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace kelvra {

// The key of one page of the transfers list. The list sets the working location as origin
// (outgoing) or as destination (incoming), never both.
struct TransfersFilter {
    std::optional<TransferStatus> status; // none: every status
    std::optional<QString> originLocationId;
    std::optional<QString> destinationLocationId;
    int page = 1;
    int perPage = 50;

    bool operator==(const TransfersFilter &) const = default;
};

inline std::size_t qHash(const TransfersFilter &filter, std::size_t seed = 0)
{
    return qHashMulti(seed, filter.status ? int(*filter.status) + 1 : 0,
                      filter.originLocationId.value_or(QString()),
                      filter.originLocationId.has_value(),
                      filter.destinationLocationId.value_or(QString()),
                      filter.destinationLocationId.has_value(), filter.page, filter.perPage);
}

extern const Family<TransfersFilter, FutureProvider<PaginatedResult<StockTransfer>>>
    stockTransfersProvider;
extern const Family<QString, FutureProvider<StockTransfer>> stockTransferDetailProvider;
// The pending and in-transit transfers to the working location (every location without one),
// counted from two one-line pages; either count failing fails the badge.
extern const FutureProvider<std::int64_t> incomingTransfersBadgeProvider;

// One confirmed step of a transfer and the request id its attempts go under.
struct TransferAction {
    QString transferId;
    QString requestId;
};
TransferAction newTransferAction(QString transferId);

class StockTransferController final : public InventoryWriteController {
public:
    using InventoryWriteController::InventoryWriteController;

    // After each of these: the stock refresh, every list page, the returned transfer's detail
    // and the badge. "submit" always goes as false: a new transfer is a draft.
    QCoro::Task<StockTransfer> create(CreateStockTransferRequest request, QString requestId);
    QCoro::Task<StockTransfer> submit(TransferAction action);
    QCoro::Task<StockTransfer> ship(TransferAction action);
    QCoro::Task<StockTransfer> receive(TransferAction action,
                                       TransferReceivedQuantities quantities);
    QCoro::Task<StockTransfer> cancel(TransferAction action);
    // A draft's delete moves no stock: only the list pages and the badge are read again.
    QCoro::Task<void> remove(TransferAction action);
};

extern const NotifierProvider<StockTransferController> stockTransferControllerProvider;

} // namespace kelvra
