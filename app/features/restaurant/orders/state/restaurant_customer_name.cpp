#include "features/restaurant/orders/state/restaurant_customer_name.h"

#include "data/models/restaurant/restaurant_customer_record.h"

namespace kelvra {

QString restaurantCustomerName(const Json &customer)
{
    return RestaurantCustomerRecord::fromJson(customer).name;
}

std::optional<QString> restaurantCustomerId(const Json &customer)
{
    const Json &id = json::member(customer, "id");
    if (id.is_null())
        return std::nullopt;
    return json::textOf(id);
}

} // namespace kelvra
