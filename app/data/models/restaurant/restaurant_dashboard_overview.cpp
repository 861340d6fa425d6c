#include "data/models/restaurant/restaurant_dashboard_overview.h"

#include "data/models/record_fields.h"

#include <cmath>

namespace kelvra {
namespace {

std::int64_t cents(const Json &row, const char *key)
{
    return field::amountCentsWithin(json::member(row, key)).value_or(0);
}

double number(const Json &row, const char *key)
{
    return restaurantDashboardNumber(json::member(row, key));
}

QString text(const Json &row, const char *key)
{
    const Json &value = json::member(row, key);
    return value.is_null() ? QString() : json::textOf(value);
}

// The map elements of a list, in order; anything else none.
template<typename Row, typename Read> QList<Row> rows(const Json &list, Read read)
{
    QList<Row> out;
    if (!list.is_array())
        return out;
    for (const Json &element : list)
        if (element.is_object())
            out.append(read(element));
    return out;
}

} // namespace

double restaurantDashboardNumber(const Json &value)
{
    if (value.is_null())
        return 0;
    if (value.is_number()) {
        const double real = value.get<double>();
        return std::isfinite(real) ? real : 0;
    }
    return json::parseRealText(json::textOf(value)).value_or(0);
}

RestaurantDashboardOverview RestaurantDashboardOverview::fromJson(const Json &data)
{
    RestaurantDashboardOverview out;
    out.periods = rows<RestaurantDashboardPeriod>(json::member(data, "periods"), [](const Json &p) {
        return RestaurantDashboardPeriod{text(p, "from"),           text(p, "to"),
                                         cents(p, "sales"),         number(p, "orders"),
                                         cents(p, "average_check"), number(p, "new_customers"),
                                         number(p, "covers"),       cents(p, "refunds")};
    });
    out.trend = rows<RestaurantDashboardTrendDay>(json::member(data, "trend"), [](const Json &d) {
        return RestaurantDashboardTrendDay{text(d, "date"), cents(d, "sales"), number(d, "orders"),
                                           cents(d, "previous_sales"),
                                           number(d, "previous_orders")};
    });
    const Json &live = json::member(data, "live");
    if (live.is_object()) {
        out.live = RestaurantDashboardLive{
            number(live, "open_orders"),       number(live, "unpaid_orders"),
            number(live, "preparing"),         number(live, "food_ready"),
            number(live, "tables_in_service"), number(live, "available_tables"),
            number(live, "dirty_tables"),      number(live, "reservations_today")};
    }
    out.byType =
        rows<RestaurantDashboardOrderType>(json::member(data, "by_type"), [](const Json &t) {
            return RestaurantDashboardOrderType{text(t, "type"), number(t, "orders"),
                                                cents(t, "sales")};
        });
    out.topItems =
        rows<RestaurantDashboardTopItem>(json::member(data, "top_items"), [](const Json &i) {
            return RestaurantDashboardTopItem{text(i, "name"), number(i, "quantity"),
                                              cents(i, "sales")};
        });
    const Json &updated = json::member(data, "updated_at");
    if (updated.is_string())
        out.updatedAt = json::toQString(updated);
    return out;
}

} // namespace kelvra
