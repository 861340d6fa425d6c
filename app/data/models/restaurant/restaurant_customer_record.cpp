#include "data/models/restaurant/restaurant_customer_record.h"

#include "data/models/record_fields.h"

#include <QtCore/QStringList>

#include <cmath>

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

double lenientNumber(const Json &value)
{
    const std::optional<double> number = NullableDoubleConverter::fromJson(value);
    return number && std::isfinite(*number) ? *number : 0;
}

const Json &eitherOf(const Json &map, const char *first, const char *second)
{
    const Json &value = json::member(map, first);
    return value.is_null() ? json::member(map, second) : value;
}

} // namespace

RestaurantCustomerOrder RestaurantCustomerOrder::fromJson(const Json &order)
{
    RestaurantCustomerOrder out;
    out.number = customerText(order, json::member(order, "number").is_null() ? "id" : "number");
    out.status = customerText(order, "status");
    out.createdAt = customerText(order, "created_at");
    out.totalCents = field::amountCentsWithin(json::member(order, "total")).value_or(0);
    return out;
}

RestaurantCustomerReservation RestaurantCustomerReservation::fromJson(const Json &reservation)
{
    RestaurantCustomerReservation out;
    const Json &time = eitherOf(reservation, "reservation_time", "scheduled_at");
    out.time = time.is_null() ? QString() : json::textOf(time);
    const double party = lenientNumber(json::member(reservation, "party_size"));
    out.partySize = std::abs(party) < 1e9 ? static_cast<std::int64_t>(std::trunc(party)) : 0;
    out.status = customerText(reservation, "status");
    return out;
}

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
    out.notes = customerText(customer, "notes");
    out.points = lenientNumber(eitherOf(customer, "loyalty_points", "points"));
    out.visits = lenientNumber(eitherOf(customer, "visit_count", "total_visits"));
    out.spentCents = field::amountCentsWithin(json::member(customer, "total_spent")).value_or(0);
    const Json &vip = json::member(customer, "is_vip");
    out.vip = vip.is_boolean() && vip.get<bool>();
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
