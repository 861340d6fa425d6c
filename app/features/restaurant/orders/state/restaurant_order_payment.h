#pragma once
// The payment step's own decisions: which payments an offline draft takes, the request the
// server is sent, and the key the drawer opens under once cash is recorded. The notifier runs
// the requests and shows the outcome.

#include "data/api/restaurant/restaurant_order_api.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// A payment as the payment sheet takes it; `requestId` is made once per opening of the sheet.
struct RestaurantOrderPayment {
    RestaurantOrderPayment() {}
    std::int64_t amountCents = 0;
    QString method;
    QString reference;
    QString requestId;
    std::optional<std::int64_t> cashTenderedCents;
    std::optional<std::int64_t> tipAmountCents;
    std::optional<QString> currency;
    std::optional<QString> transferId;
};

// An offline draft is settled in full in cash on the device: anything else is refused.
bool offlineDraftTakes(const RestaurantOrderPayment &payment);

OrderPaymentRequest orderPaymentRequest(const RestaurantOrderPayment &payment);

// Cash recorded by a restaurant backend opens the drawer once, under the payment's request id;
// none when no drawer opens.
std::optional<QString> serverPaymentDrawerKey(const RestaurantOrderPayment &payment,
                                              bool restaurantBackend);

} // namespace kelvra
