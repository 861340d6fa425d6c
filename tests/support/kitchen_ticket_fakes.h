#pragma once
// The kitchen tickets a fake restaurant server answers for an order's sent lines, as the
// preparation-send tests build them: one ticket a station, a ticket line an order line.

#include "foundation/utils/json.h"
#include "support/json_fields.h"

#include <string>
#include <utility>

namespace kelvra::test {

// The ticket line of one order line.
inline Json kitchenTicketLine(const Json &line)
{
    return Json{{"id", "kti-" + fieldOf(line, "id").get<std::string>()},
                {"order_item_id", fieldOf(line, "id")},
                {"name", fieldOf(line, "menu_item_name")},
                {"display_name", fieldOf(line, "menu_item_name")},
                {"quantity", fieldOf(line, "quantity")}};
}

// A new dine-in ticket `id` of the order `orderId` (and its "order_number") at `station`,
// holding `items`.
inline Json kitchenTicket(std::string id, Json orderId, const Json &order,
                          const std::string &station, Json items)
{
    return Json{{"id", std::move(id)},
                {"order_id", std::move(orderId)},
                {"order_number", fieldOf(order, "order_number")},
                {"station_id", station},
                {"station_name", station},
                {"status", "new"},
                {"order_type", "dine_in"},
                {"created_at", "2026-12-15T08:05:00Z"},
                {"items", std::move(items)}};
}

} // namespace kelvra::test
