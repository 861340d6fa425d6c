#pragma once
// The offline cash engine as the order repository uses it: the sale record of an order, and a
// draft opened, seeded, priced and abandoned on the device. The engine itself is a service; the
// session's entry hands the repository an adapter over it.

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class RestaurantOfflineDrafts {
public:
    virtual ~RestaurantOfflineDrafts() = default;

    // The order's offline sale record (its "status" tells a draft from a settled sale), none for
    // an order that has none; the engine's refusals pass through.
    virtual QCoro::Task<std::optional<Json>> draft(QString orderId) = 0;
    virtual QCoro::Task<> startDraft(RestaurantOrderModel order) = 0;
    // `items`: the create request's line entries.
    virtual QCoro::Task<RestaurantOrderModel> seed(RestaurantOrderModel order, Json items) = 0;
    virtual QCoro::Task<RestaurantOrderModel> price(RestaurantOrderModel order) = 0;
    // The order cancelled on the device with its record, in one transaction.
    virtual QCoro::Task<> abandonDraft(RestaurantOrderModel order) = 0;
};

} // namespace kelvra
