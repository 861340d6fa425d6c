#pragma once
// The parts of the offline sales upload that other code and the tests read on their own: the
// body a collected sale is sent with, and the message a synchronised sale keeps when the
// server's stock needs a manager's look.

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The body of POST "/api/v1/offline-sales" for a collected sale, stored in its record and sent
// unchanged on every attempt: "request_id" is the local order id. `context` is the draft's
// snapshot of the prepared context; `order` the priced order; amounts as entered, in cents.
Json restaurantOfflineUploadPayload(const Json &context, const RestaurantOrderModel &order,
                                    const Money &pricedTotal, const Money &cashTendered,
                                    const Money &tipAmount, const QDateTime &occurredAt);

// "Sale synchronized. Stock needs manager review:" and one line per entry of a non-empty
// list; none for an empty list or anything that is not a list.
std::optional<QString> restaurantOfflineDiscrepancyMessage(const Json &discrepancies);

} // namespace kelvra
