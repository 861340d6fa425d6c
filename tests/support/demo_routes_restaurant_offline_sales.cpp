// Demo route of the bistro's offline cash sales: POST /api/v1/offline-sales records one sale
// taken while the till was offline and answers the completed order the server made of it,
// with the server ids of its lines. A repeated "request_id" answers its first result and
// records nothing new, as a server that honours the sale's id does.

#include "foundation/utils/json.h"
#include "support/demo_bistro_book.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace kelvra::test {

namespace {

struct DemoOfflineSales {
    // request_id → the answer's body.
    QHash<QString, Json> answers;
    int recorded = 0;
};

FakeResponse demoOfflineSaleRefusal(const char *message)
{
    return FakeResponse::json(422, Json{{"message", message}});
}

// The names of the bistro's menu items as a demo run starts.
QHash<std::string, std::string> demoOfflineMenuNames()
{
    QHash<std::string, std::string> names;
    for (const Json &item : demoBistroMenuItemsAtStart())
        names.insert(json::member(item, "id").get<std::string>(),
                     json::member(item, "name").get<std::string>());
    return names;
}

Json demoOfflineSaleAnswer(const Json &body, int number,
                           const QHash<std::string, std::string> &names)
{
    const std::string orderId = "srv-offline-" + std::to_string(number);
    const std::string occurredAt = body.value("occurred_at", Json()).is_string()
                                       ? json::member(body, "occurred_at").get<std::string>()
                                       : std::string("2026-01-05T09:00:00Z");
    Json items = Json::array();
    Json itemIdMap = Json::object();
    double subtotal = 0;
    int line = 0;
    for (const Json &item : json::member(body, "items")) {
        if (!item.is_object())
            continue;
        const std::string localId = item.value("local_item_id", std::string());
        const std::string menuItemId = item.value("menu_item_id", std::string());
        const std::string serverId = orderId + "-item-" + std::to_string(++line);
        const double unitPrice = item.value("unit_price", 0.0);
        const int quantity = item.value("quantity", 1);
        double modifierSum = 0;
        Json modifiers = Json::array();
        if (item.contains("modifiers") && json::member(item, "modifiers").is_array()) {
            for (const Json &modifier : json::member(item, "modifiers")) {
                const double price = modifier.value("price_adjustment", 0.0);
                const int count = modifier.value("quantity", 1);
                modifierSum += price * count;
                const std::string optionId = modifier.value("modifier_option_id", std::string());
                modifiers.push_back(Json{
                    {"id", optionId}, {"name", optionId}, {"price", price}, {"quantity", count}});
            }
        }
        const double lineTotal = (unitPrice + modifierSum) * quantity;
        subtotal += lineTotal;
        itemIdMap[localId] = serverId;
        items.push_back(Json{{"id", serverId},
                             {"order_id", orderId},
                             {"menu_item_id", menuItemId},
                             {"menu_item_name", names.value(menuItemId, menuItemId)},
                             {"quantity", quantity},
                             {"unit_price", unitPrice},
                             {"total_price", lineTotal},
                             {"created_at", occurredAt},
                             {"modifiers", std::move(modifiers)},
                             {"notes", item.value("notes", Json())},
                             {"requires_kitchen", item.value("requires_kitchen", true)},
                             {"status", "served"},
                             {"is_fired", true}});
    }
    const double total = json::member(body, "expected_total").get<double>();
    Json order{{"id", orderId},
               {"store_id", demo::kBistroId},
               {"order_number", "B-" + std::to_string(7000 + number)},
               {"type", body.value("type", std::string("dine_in"))},
               {"status", "completed"},
               {"table_id", body.value("table_id", Json())},
               {"guest_count", body.value("guest_count", 1)},
               {"currency", json::member(body, "currency")},
               {"subtotal", subtotal},
               {"tip_amount", body.value("tip_amount", 0.0)},
               {"total", total},
               {"amount_paid", total},
               {"amount_due", 0},
               {"created_at", occurredAt},
               {"updated_at", occurredAt},
               {"items", std::move(items)}};
    return Json{{"data", {{"order", std::move(order)}}},
                {"item_id_map", std::move(itemIdMap)},
                {"stock_discrepancies", Json::array()}};
}

} // namespace

void registerDemoRestaurantOfflineSalesRoutes(FakeBackend &restaurant,
                                              std::shared_ptr<DemoBistroFloor> floor)
{
    auto sales = std::make_shared<DemoOfflineSales>();
    const std::shared_ptr<DemoBistroBook> book = demoBistroBook(restaurant);
    // The menu as a run starts does not move: its names are read once, not per sale.
    auto names = std::make_shared<const QHash<std::string, std::string>>(demoOfflineMenuNames());
    restaurant.on(
        "POST", QStringLiteral("/api/v1/offline-sales"),
        demoBistroRoute([sales, floor, names, book](const RecordedRequest &request,
                                                    const RouteParams &) {
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            const Json &requestId = json::member((*body), "request_id");
            if (!requestId.is_string() || requestId.get<std::string>().empty())
                return demoOfflineSaleRefusal("The offline sale has no request id.");
            const QString key = QString::fromStdString(requestId.get<std::string>());
            if (const auto found = sales->answers.constFind(key); found != sales->answers.cend())
                return FakeResponse::json(200, *found);
            if (!json::member((*body), "items").is_array() ||
                json::member((*body), "items").empty())
                return demoOfflineSaleRefusal("The offline sale has no items.");
            if (!json::member((*body), "expected_total").is_number() ||
                !json::member((*body), "currency").is_string())
                return demoOfflineSaleRefusal("The offline sale has no total.");
            if (json::member((*body), "method") != Json("cash"))
                return demoOfflineSaleRefusal("Only cash sales can be recorded offline.");
            Json answer = demoOfflineSaleAnswer(*body, ++sales->recorded, *names);
            sales->answers.insert(key, answer);
            // The sale is the bistro's like any other: the reports count it on its day, its
            // tax and charges being what its total holds beyond its lines and tip.
            Json order = answer["data"]["order"];
            order["order_type"] = order["type"];
            order["payments"] = Json::array({Json{{"method", "cash"},
                                                  {"amount", order["total"]},
                                                  {"created_at", order["created_at"]}}});
            DemoBistroSale sale = demoBistroSaleOf(order);
            sale.tax = std::max<std::int64_t>(
                0,
                sale.tenders.empty() ? 0 : sale.tenders.front().cents - sale.subtotal - sale.tips);
            book->addSale(std::move(sale));
            // The cash taken offline was in the till all along: the open session counts it.
            if (floor && floor->cashTaken)
                floor->cashTaken(
                    std::llround((json::member(*body, "expected_total").get<double>()) * 100.0));
            return FakeResponse::json(201, std::move(answer));
        }));
}

} // namespace kelvra::test
