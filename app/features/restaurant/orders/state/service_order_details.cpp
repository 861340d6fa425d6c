#include "features/restaurant/orders/state/service_order_details.h"

#include "features/restaurant/orders/state/service_order_details_form.h"

namespace kelvra {

Json ServiceOrderDetails::deliveryAddressBody() const
{
    Json address = Json::object();
    if (!deliveryAddress)
        return address;
    for (const QString &key : ServiceOrderDetailsForm::addressKeys()) {
        const auto found = deliveryAddress->constFind(key);
        if (found != deliveryAddress->cend())
            address[key.toStdString()] = found->toStdString();
    }
    return address;
}

} // namespace kelvra
