#include "data/api/endpoints/stock_transfers_api.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/inventory_api.h"
#include "data/api/json_call.h"
#include "data/models/inventory_adjustment_model.h"
#include "foundation/constants/api_constants.h"

namespace kelvra {

namespace {

const QString kStockTransfersPath = QStringLiteral("/api/v1/stock-transfers");

} // namespace

StockTransfersApi::StockTransfersApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> StockTransfersApi::list(std::optional<QString> status,
                                          std::optional<QString> originLocationId,
                                          std::optional<QString> destinationLocationId, int page,
                                          int perPage)
{
    ApiClient::QueryParameters query;
    if (status)
        query.append({QStringLiteral("status"), *status});
    if (originLocationId)
        query.append({QStringLiteral("origin_location_id"), *originLocationId});
    if (destinationLocationId)
        query.append({QStringLiteral("destination_location_id"), *destinationLocationId});
    query.append({QStringLiteral("per_page"), QString::number(perPage)});
    query.append({QStringLiteral("page"), QString::number(page)});
    auto call = getJson(m_client, kStockTransfersPath, nonEmptyAnswer(kStockTransfersPath),
                        std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> StockTransfersApi::get(QString transferId)
{
    const QString path = ApiConstants::stockTransferDetail(transferId);
    auto call = getJson(m_client, path, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> StockTransfersApi::create(Json body, QString idempotencyKey)
{
    auto call = InventoryApi::sendWrite(m_client, "POST", kStockTransfersPath, std::move(body),
                                        std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> StockTransfersApi::submit(QString transferId, QString idempotencyKey)
{
    auto call =
        InventoryApi::sendWrite(m_client, "POST", ApiConstants::stockTransferSubmit(transferId),
                                std::nullopt, std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> StockTransfersApi::ship(QString transferId, QString idempotencyKey)
{
    auto call =
        InventoryApi::sendWrite(m_client, "POST", ApiConstants::stockTransferShip(transferId),
                                std::nullopt, std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> StockTransfersApi::receive(QString transferId,
                                             QList<std::pair<QString, double>> quantities,
                                             QString idempotencyKey)
{
    Json received = Json::object();
    for (const auto &[lineId, quantity] : quantities)
        received[lineId.toStdString()] = field::stockFigureJson(quantity);
    auto call = InventoryApi::sendWrite(
        m_client, "POST", ApiConstants::stockTransferReceive(transferId),
        Json{{"received_quantities", std::move(received)}}, std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> StockTransfersApi::cancel(QString transferId, QString idempotencyKey)
{
    auto call =
        InventoryApi::sendWrite(m_client, "POST", ApiConstants::stockTransferCancel(transferId),
                                std::nullopt, std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<void> StockTransfersApi::remove(QString transferId, QString idempotencyKey)
{
    auto call =
        InventoryApi::sendWrite(m_client, "DELETE", ApiConstants::stockTransferDetail(transferId),
                                std::nullopt, std::move(idempotencyKey));
    co_await std::move(call);
}

} // namespace kelvra
