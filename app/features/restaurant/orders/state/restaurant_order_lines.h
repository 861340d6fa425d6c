#pragma once
// The create and lines step's own decisions: what makes a create or a new line the same request
// again (its fingerprint), the request id kept for a retry of it, and which lines may still be
// changed. The notifier sends and shows the answer.

#include "data/models/restaurant/restaurant_order_model.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"

#include <QtCore/QString>

#include <exception>
#include <optional>

namespace kelvra {

// `request` as sent: store, staff and table already settled.
QString newOrderFingerprint(const RestaurantNewOrder &request);
QString newLineFingerprint(const QString &orderId, const RestaurantNewOrderLine &line);

// A pending line not yet fired: the only kind a quantity change or a removal may touch.
bool restaurantOrderHasUnsentLine(const RestaurantOrderModel &order, const QString &itemId);

// One request id per request: the same fingerprint asked for again gets the first attempt's id
// until a definite answer settles it.
class RetainedRequestId {
public:
    QString idFor(const QString &fingerprint);
    // Only an open outcome keeps the id: the server may hold what it was sent.
    void settle(std::exception_ptr failure);

private:
    QString m_fingerprint;
    std::optional<QString> m_requestId;
};

} // namespace kelvra
