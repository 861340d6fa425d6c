#include "features/restaurant/orders/state/restaurant_order_lines.h"

#include "data/api/uncertain_outcome.h"

#include <utility>

namespace kelvra {

QString newOrderFingerprint(const RestaurantNewOrder &request)
{
    Json fingerprint = Json::object();
    fingerprint["store"] = request.storeId.toStdString();
    fingerprint["staff"] = request.serverId.toStdString();
    fingerprint["type"] = wireText(request.orderType).toStdString();
    fingerprint["table"] = json::fromOptionalQString(request.tableId);
    fingerprint["guests"] = request.guestCount;
    fingerprint["customer"] = json::fromOptionalQString(request.customerId);
    fingerprint["guest"] = json::fromOptionalQString(request.guestName);
    fingerprint["items"] = request.items;
    return QString::fromUtf8(json::dump(fingerprint));
}

QString newLineFingerprint(const QString &orderId, const RestaurantNewOrderLine &line)
{
    Json fingerprint = Json::object();
    fingerprint["order"] = orderId.toStdString();
    fingerprint["item"] = line.menuItemId.toStdString();
    fingerprint["quantity"] = line.quantity;
    fingerprint["price"] = line.unitPrice.toReal();
    Json modifiers = Json::array();
    for (const OrderItemModifier &modifier : line.modifiers)
        modifiers.push_back(modifier.toJson());
    fingerprint["modifiers"] = std::move(modifiers);
    fingerprint["sync"] = line.syncToServer;
    return QString::fromUtf8(json::dump(fingerprint));
}

bool restaurantOrderHasUnsentLine(const RestaurantOrderModel &order, const QString &itemId)
{
    for (const RestaurantOrderItemModel &line : order.items())
        if (line.id() == itemId && !line.isFired() && line.status() == OrderItemStatus::pending)
            return true;
    return false;
}

QString RetainedRequestId::idFor(const QString &fingerprint)
{
    if (!m_requestId || m_fingerprint != fingerprint) {
        m_fingerprint = fingerprint;
        m_requestId = newIdempotencyKey();
    }
    return *m_requestId;
}

void RetainedRequestId::settle(std::exception_ptr failure)
{
    if (!failure || !RestaurantOrderRepository::isUncertainWrite(failure))
        m_requestId.reset();
}

} // namespace kelvra
