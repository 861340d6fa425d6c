#include "features/restaurant/orders/state/restaurant_order_payment.h"

using namespace Qt::StringLiterals;

namespace kelvra {

bool offlineDraftTakes(const RestaurantOrderPayment &payment)
{
    return payment.method == u"cash"_s && payment.cashTenderedCents.has_value();
}

OrderPaymentRequest orderPaymentRequest(const RestaurantOrderPayment &payment)
{
    OrderPaymentRequest request;
    request.amountCents = payment.amountCents;
    request.method = payment.method;
    request.reference = payment.reference;
    request.requestId = payment.requestId;
    request.tipAmountCents = payment.tipAmountCents;
    request.cashTenderedCents = payment.cashTenderedCents;
    request.currency = payment.currency;
    request.transferId = payment.transferId;
    return request;
}

std::optional<QString> serverPaymentDrawerKey(const RestaurantOrderPayment &payment,
                                              bool restaurantBackend)
{
    if (payment.method == u"cash"_s && restaurantBackend)
        return payment.requestId;
    return std::nullopt;
}

} // namespace kelvra
