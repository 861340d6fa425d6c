#include "features/restaurant/orders/state/restaurant_customer_name.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

QString restaurantCustomerName(const Json &customer)
{
    const Json *name = &json::member(customer, "full_name");
    if (name->is_null())
        name = &json::member(customer, "name");
    if (!name->is_null())
        return (name->is_string() ? json::toQString(*name) : json::textOf(*name)).trimmed();
    QStringList parts;
    for (const char *key : {"first_name", "last_name"}) {
        const Json &part = json::member(customer, key);
        if (part.is_string())
            parts.append(json::toQString(part));
    }
    return parts.join(u' ').trimmed();
}

std::optional<QString> restaurantCustomerId(const Json &customer)
{
    const Json &id = json::member(customer, "id");
    if (id.is_null())
        return std::nullopt;
    return json::textOf(id);
}

} // namespace kelvra
