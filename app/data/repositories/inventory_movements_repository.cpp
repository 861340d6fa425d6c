#include "data/repositories/inventory_movements_repository.h"

#include "data/api/endpoints/inventory_api.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"

namespace kelvra {

InventoryMovementsRepository::InventoryMovementsRepository(std::shared_ptr<InventoryApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<PaginatedResult<InventoryAdjustment>>
InventoryMovementsRepository::getAdjustments(std::optional<QString> locationId, int page,
                                             int perPage)
{
    auto api = m_api;
    const Json answer = co_await api->getAdjustments(std::move(locationId), perPage, page);
    co_return PaginatedResult<InventoryAdjustment>::fromAnswer(answer);
}

QCoro::Task<InventoryAdjustment> InventoryMovementsRepository::getAdjustment(QString adjustmentId)
{
    auto api = m_api;
    const Json answer = co_await api->getAdjustment(std::move(adjustmentId));
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        throw AppException(QStringLiteral("Adjustment not found"));
    co_return InventoryAdjustment::fromJson(data);
}

namespace {

const Json &writeAnswerData(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        throw AppException(QStringLiteral("Empty response body"));
    return data;
}

} // namespace

QCoro::Task<PaginatedResult<StockReceiptEntry>>
InventoryMovementsRepository::getReceipts(std::optional<QString> locationId, int page)
{
    auto api = m_api;
    const Json answer = co_await api->getReceipts(std::move(locationId), page);
    co_return PaginatedResult<StockReceiptEntry>::fromAnswer(answer);
}

QCoro::Task<ReceiveStockResponse>
InventoryMovementsRepository::receiveStock(ReceiveStockRequest request, QString idempotencyKey)
{
    auto api = m_api;
    const Json answer = co_await api->receiveStock(request.toJson(), std::move(idempotencyKey));
    co_return ReceiveStockResponse::fromJson(writeAnswerData(answer));
}

QCoro::Task<ReceiptRelocationResult>
InventoryMovementsRepository::relocateReceipts(ReceiptRelocationItems quantities,
                                               std::optional<QString> notes, QString toLocationId,
                                               QString idempotencyKey)
{
    auto api = m_api;
    const Json answer =
        co_await api->relocateReceipts(std::move(quantities), std::move(notes),
                                       std::move(toLocationId), std::move(idempotencyKey));
    co_return ReceiptRelocationResult::fromJson(writeAnswerData(answer));
}

QCoro::Task<PaginatedResult<StockCountSummary>>
InventoryMovementsRepository::getCounts(std::optional<QString> locationId, int page)
{
    auto api = m_api;
    const Json answer = co_await api->getCounts(std::move(locationId), page);
    co_return PaginatedResult<StockCountSummary>::fromAnswer(answer);
}

QCoro::Task<StockCountDetail> InventoryMovementsRepository::getCount(QString countId)
{
    auto api = m_api;
    const Json answer = co_await api->getCount(std::move(countId));
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        throw AppException(QStringLiteral("Count not found"));
    co_return StockCountDetail::fromJson(data);
}

QCoro::Task<StockCountResponse> InventoryMovementsRepository::createCount(StockCountRequest request,
                                                                          QString idempotencyKey)
{
    auto api = m_api;
    // A count of a whole sheet runs to a hundred thousand lines: the body is built, and the
    // request let go, on the pool.
    auto building = runInThreadPool([request = std::move(request)]() mutable {
        const StockCountRequest sent = std::move(request);
        return sent.toJson();
    });
    Json body = co_await std::move(building);
    const Json answer = co_await api->createCount(std::move(body), std::move(idempotencyKey));
    co_return StockCountResponse::fromJson(writeAnswerData(answer));
}

QCoro::Task<StockCountReversalResult> InventoryMovementsRepository::reverseCount(
    QString countId, QStringList adjustmentIds, std::optional<QString> notes,
    std::optional<QString> recountLocationId, QString idempotencyKey)
{
    auto api = m_api;
    const Json answer =
        co_await api->reverseCount(std::move(countId), std::move(adjustmentIds), std::move(notes),
                                   std::move(recountLocationId), std::move(idempotencyKey));
    co_return StockCountReversalResult::fromJson(writeAnswerData(answer));
}

Json InventoryMovementsRepository::quantityChangeBody(const InventoryQuantityChange &change,
                                                      const char *figureKey)
{
    Json body = Json::object();
    body[figureKey] = field::stockFigureJson(change.change);
    body["reason"] = adjustmentReasonWire(change.reason).toStdString();
    if (change.locationId)
        body["location_id"] = change.locationId->toStdString();
    if (change.batchId)
        body["batch_id"] = change.batchId->toStdString();
    body["expected_on_hand"] = field::stockFigureJson(change.expectedOnHand);
    return body;
}

QCoro::Task<InventoryMutationResult>
InventoryMovementsRepository::adjustVariantQuantity(InventoryQuantityChange change,
                                                    QString idempotencyKey)
{
    auto api = m_api;
    const Json answer = co_await api->adjustVariantQuantity(
        change.variantId, quantityChangeBody(change, "adjustment"), std::move(idempotencyKey));
    co_return InventoryMutationResult::fromJson(json::member(answer, "data"));
}

QCoro::Task<InventoryMutationResult>
InventoryMovementsRepository::setVariantQuantity(InventoryQuantityChange change,
                                                 QString idempotencyKey)
{
    auto api = m_api;
    const Json answer = co_await api->setVariantQuantity(
        change.variantId, quantityChangeBody(change, "quantity"), std::move(idempotencyKey));
    co_return InventoryMutationResult::fromJson(json::member(answer, "data"));
}

} // namespace kelvra
