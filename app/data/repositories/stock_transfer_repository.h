#pragma once
// Stock transfers over their calls: unwraps "data" into transfers and pages. No cache.

#include "data/models/paginated_result.h"
#include "data/models/stock_transfer_model.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class StockTransfersApi;

class StockTransferRepository {
public:
    explicit StockTransferRepository(std::shared_ptr<StockTransfersApi> api);

    QCoro::Task<PaginatedResult<StockTransfer>> list(std::optional<TransferStatus> status,
                                                     std::optional<QString> originLocationId,
                                                     std::optional<QString> destinationLocationId,
                                                     int page = 1, int perPage = 50);
    // Each answers the transfer in the answer's "data", which must be an object.
    QCoro::Task<StockTransfer> get(QString transferId);
    QCoro::Task<StockTransfer> create(CreateStockTransferRequest request, QString idempotencyKey);
    QCoro::Task<StockTransfer> submit(QString transferId, QString idempotencyKey);
    QCoro::Task<StockTransfer> ship(QString transferId, QString idempotencyKey);
    QCoro::Task<StockTransfer> receive(QString transferId, TransferReceivedQuantities quantities,
                                       QString idempotencyKey);
    QCoro::Task<StockTransfer> cancel(QString transferId, QString idempotencyKey);
    QCoro::Task<void> remove(QString transferId, QString idempotencyKey);

private:
    std::shared_ptr<StockTransfersApi> m_api;
};

} // namespace kelvra
