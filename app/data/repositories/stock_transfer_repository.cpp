#include "data/repositories/stock_transfer_repository.h"

#include "data/api/endpoints/stock_transfers_api.h"
#include "data/models/record_format_exception.h"

namespace kelvra {

namespace {

StockTransfer transferOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw RecordFormatException(QStringLiteral("stock transfer: expected an object"));
    return StockTransfer::fromJson(data);
}

} // namespace

StockTransferRepository::StockTransferRepository(std::shared_ptr<StockTransfersApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<PaginatedResult<StockTransfer>>
StockTransferRepository::list(std::optional<TransferStatus> status,
                              std::optional<QString> originLocationId,
                              std::optional<QString> destinationLocationId, int page, int perPage)
{
    auto api = m_api;
    std::optional<QString> wire;
    if (status)
        wire = TransferStatusX::wire(*status);
    const Json answer = co_await api->list(std::move(wire), std::move(originLocationId),
                                           std::move(destinationLocationId), page, perPage);
    co_return PaginatedResult<StockTransfer>::fromAnswer(answer);
}

QCoro::Task<StockTransfer> StockTransferRepository::get(QString transferId)
{
    auto api = m_api;
    co_return transferOf(co_await api->get(std::move(transferId)));
}

QCoro::Task<StockTransfer> StockTransferRepository::create(CreateStockTransferRequest request,
                                                           QString idempotencyKey)
{
    auto api = m_api;
    co_return transferOf(co_await api->create(request.toJson(), std::move(idempotencyKey)));
}

QCoro::Task<StockTransfer> StockTransferRepository::submit(QString transferId,
                                                           QString idempotencyKey)
{
    auto api = m_api;
    co_return transferOf(co_await api->submit(std::move(transferId), std::move(idempotencyKey)));
}

QCoro::Task<StockTransfer> StockTransferRepository::ship(QString transferId, QString idempotencyKey)
{
    auto api = m_api;
    co_return transferOf(co_await api->ship(std::move(transferId), std::move(idempotencyKey)));
}

QCoro::Task<StockTransfer> StockTransferRepository::receive(QString transferId,
                                                            TransferReceivedQuantities quantities,
                                                            QString idempotencyKey)
{
    auto api = m_api;
    co_return transferOf(co_await api->receive(std::move(transferId), std::move(quantities),
                                               std::move(idempotencyKey)));
}

QCoro::Task<StockTransfer> StockTransferRepository::cancel(QString transferId,
                                                           QString idempotencyKey)
{
    auto api = m_api;
    co_return transferOf(co_await api->cancel(std::move(transferId), std::move(idempotencyKey)));
}

QCoro::Task<void> StockTransferRepository::remove(QString transferId, QString idempotencyKey)
{
    auto api = m_api;
    co_await api->remove(std::move(transferId), std::move(idempotencyKey));
}

} // namespace kelvra
