#pragma once
// The offline cash engine as the order repository uses it: the sale record of an order, and a
// draft opened, seeded, priced and abandoned on the device. The engine itself is a service; the
// session's entry hands the repository an adapter over it.

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

class SqliteConnection;

class RestaurantOfflineDrafts {
public:
    virtual ~RestaurantOfflineDrafts() = default;

    // The order's offline sale record (its "status" tells a draft from a settled sale), none for
    // an order that has none; the engine's refusals pass through.
    virtual QCoro::Task<std::optional<Json>> draft(QString orderId) = 0;
    // A new order's draft opened and seeded with `items` (the create request's line entries),
    // its record written in one transaction with what `alongside` writes (the order's rows), so
    // a kill never leaves a draft without its order. Answers the seeded order.
    virtual QCoro::Task<RestaurantOrderModel>
    openDraft(RestaurantOrderModel order, Json items,
              std::function<void(SqliteConnection &, const RestaurantOrderModel &)> alongside) = 0;
    virtual QCoro::Task<RestaurantOrderModel> price(RestaurantOrderModel order) = 0;
    // The order cancelled on the device with its record, in one transaction.
    virtual QCoro::Task<> abandonDraft(RestaurantOrderModel order) = 0;
};

} // namespace kelvra
