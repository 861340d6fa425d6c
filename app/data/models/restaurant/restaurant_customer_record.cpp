#include "data/models/restaurant/restaurant_customer_record.h"

#include <QtCore/QStringList>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString customerName(const Json &customer)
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

QString customerText(const Json &customer, std::string_view key)
{
    const Json &value = json::member(customer, key);
    return value.is_null() ? QString() : json::textOf(value);
}

QString customerContactLine(const Json &customer)
{
    QStringList parts;
    for (const char *key : {"phone", "email"}) {
        const Json &value = json::member(customer, key);
        if (value.is_string() && !value.get_ref<const std::string &>().empty())
            parts.append(json::toQString(value));
    }
    return parts.join(u" - "_s);
}

} // namespace

RestaurantCustomerRecord RestaurantCustomerRecord::fromJson(const Json &customer)
{
    RestaurantCustomerRecord out;
    const Json &id = json::member(customer, "id");
    if (!id.is_null())
        out.id = json::textOf(id);
    out.name = customerName(customer);
    out.phone = customerText(customer, "phone");
    out.email = customerText(customer, "email");
    out.contactLine = customerContactLine(customer);
    out.map = customer.is_object() ? customer : Json::object();
    return out;
}

RestaurantCustomerPage RestaurantCustomerPage::fromAnswer(const Json &answer)
{
    RestaurantCustomerPage out;
    const Json &data = json::member(answer, "data");
    out.listed = data.is_array();
    if (out.listed)
        for (const Json &element : data)
            if (element.is_object())
                out.customers.append(RestaurantCustomerRecord::fromJson(element));
    const Json &meta = json::member(answer, "meta");
    if (meta.is_object() && meta.contains("last_page")) {
        const std::optional<std::int64_t> page =
            json::parseIntegerText(json::textOf(meta.at("last_page")));
        if (page)
            out.lastPage = int(*page);
    }
    return out;
}

} // namespace kelvra
