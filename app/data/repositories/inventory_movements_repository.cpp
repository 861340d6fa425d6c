#include "data/repositories/inventory_movements_repository.h"

#include "data/api/endpoints/inventory_api.h"
#include "foundation/errors/exceptions.h"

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
