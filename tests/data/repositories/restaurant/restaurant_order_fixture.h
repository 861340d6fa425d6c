#pragma once
// The order repository of a cash point at the demo bistro: the bistro's offline cash engine over
// a real database file (RestaurantOfflineFixture), the order client on the loopback restaurant
// fake, and a small order server in that fake that keeps the orders it was sent, so creates,
// lines, sends, closes and payments answer like the backend. A test changes one route's answer
// by registering it again; `online` is the connectivity test.

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/sqlite_connection.h"
#include "data/local/database/sqlite_statement.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "services/restaurant_offline/restaurant_offline_fixture.h"
#include "support/json_fields.h"
#include "support/restaurant_state_error.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <variant>

#include <map>
#include <memory>
#include <string>

namespace kelvra::test {

class RestaurantOrderFixture : public RestaurantOfflineFixture {
protected:
    RestaurantOrderFixture()
    {
        store->set(QStringLiteral("auth_token_restaurant"),
                   QString::fromLatin1(kDemoRestaurantToken));
        store->set(QStringLiteral("selected_restaurant_id"), bistroId());
        serveOrders();
        repository = makeRepository();
    }

    std::shared_ptr<RestaurantOrderRepository> makeRepository()
    {
        return std::make_shared<RestaurantOrderRepository>(
            std::make_shared<RestaurantOrderApi>(restaurantClient()), database,
            [this] { return online; }, restaurantOfflineDraftsOf(engine), clock);
    }

    // ---- the order server --------------------------------------------------------------------

    static Json serverLine(const std::string &id, const std::string &orderId,
                           const std::string &menuItemId, std::int64_t quantity, double price,
                           const char *status = "pending")
    {
        return Json{{"id", id},
                    {"order_id", orderId},
                    {"menu_item_id", menuItemId},
                    {"menu_item_name", "Dish " + menuItemId},
                    {"quantity", quantity},
                    {"unit_price", price},
                    {"total_price", price * double(quantity)},
                    {"created_at", "2026-12-15T08:00:00Z"},
                    {"status", status},
                    {"is_fired", std::string(status) != "pending"},
                    {"modifiers", Json::array()}};
    }
    // An open order of the bistro as the server keeps it.
    static Json serverOrder(const std::string &id, const char *status = "open",
                            std::optional<std::string> tableId = std::nullopt,
                            Json lines = Json::array())
    {
        double subtotal = 0;
        for (const Json &line : lines)
            subtotal += fieldOf(line, "total_price").get<double>();
        return Json{{"id", id},
                    {"restaurant_id", demo::kBistroId},
                    {"order_number", "B-" + id},
                    {"status", status},
                    {"order_type", "dine_in"},
                    {"table_id", tableId ? Json(*tableId) : Json(nullptr)},
                    {"created_at", "2026-12-15T08:00:00Z"},
                    {"updated_at", "2026-12-15T08:00:00Z"},
                    {"currency", "MVR"},
                    {"items", std::move(lines)},
                    {"subtotal", subtotal},
                    {"tax", 0.0},
                    {"total", subtotal},
                    {"amount_paid", 0.0},
                    {"amount_due", subtotal}};
    }
    static Json serverTable(const std::string &id, const char *status,
                            std::optional<std::string> orderId)
    {
        return Json{{"id", id},
                    {"name", id},
                    {"floor_plan_id", "floor-main"},
                    {"status", status},
                    {"current_order_id", orderId ? Json(*orderId) : Json(nullptr)}};
    }
    // Recomputes the server's money from its lines.
    static void reprice(Json &order)
    {
        double subtotal = 0;
        for (const Json &line : order["items"])
            subtotal += fieldOf(line, "total_price").get<double>();
        order["subtotal"] = subtotal;
        order["total"] = subtotal;
        order["amount_due"] = std::max(subtotal - order["amount_paid"].get<double>(), 0.0);
    }
    void keep(const Json &order) { serverOrders[fieldOf(order, "id").get<std::string>()] = order; }

    void serveOrders()
    {
        restaurant.on("POST", QStringLiteral("/api/v1/orders"),
                      [this](const RecordedRequest &request, const RouteParams &) {
                          const Json body = request.json();
                          const std::string id = "srv-" + std::to_string(++m_serverIds);
                          std::optional<std::string> tableId;
                          if (body.contains("table_id"))
                              tableId = fieldOf(body, "table_id").get<std::string>();
                          Json order = serverOrder(id, "open", tableId);
                          keep(order);
                          Json data{{"order", order}};
                          if (tableId)
                              data["table"] = serverTable(*tableId, "seated", id);
                          return FakeResponse::json(201, Json{{"data", data}});
                      });
        restaurant.on("GET", QStringLiteral("/api/v1/orders"),
                      [this](const RecordedRequest &, const RouteParams &) {
                          Json list = Json::array();
                          for (const auto &[id, order] : serverOrders)
                              list.push_back(order);
                          return FakeResponse::json(200, Json{{"data", list}});
                      });
        restaurant.on("GET", QStringLiteral("/api/v1/orders/:id"),
                      [this](const RecordedRequest &, const RouteParams &params) {
                          const auto found =
                              serverOrders.find(params.value(QStringLiteral("id")).toStdString());
                          if (found == serverOrders.end())
                              return FakeResponse::json(404, Json{{"message", "Order not found"}});
                          return FakeResponse::json(200, Json{{"data", found->second}});
                      });
        restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/items"),
                      [this](const RecordedRequest &request, const RouteParams &params) {
                          Json &order =
                              serverOrders[params.value(QStringLiteral("id")).toStdString()];
                          const Json body = request.json();
                          const std::string lineId = "srv-line-" + std::to_string(++m_serverIds);
                          order["items"].push_back(
                              serverLine(lineId, order["id"].get<std::string>(),
                                         fieldOf(body, "menu_item_id").get<std::string>(),
                                         fieldOf(body, "quantity").get<std::int64_t>(), 5.0));
                          reprice(order);
                          return FakeResponse::json(201, Json{{"data", {{"id", lineId}}}});
                      });
        restaurant.on(
            "PUT", QStringLiteral("/api/v1/orders/:id/items/:item"),
            [this](const RecordedRequest &request, const RouteParams &params) {
                Json &order = serverOrders[params.value(QStringLiteral("id")).toStdString()];
                for (Json &line : order["items"]) {
                    if (line["id"] == params.value(QStringLiteral("item")).toStdString()) {
                        line["quantity"] = request.json()["quantity"];
                        line["total_price"] =
                            line["unit_price"].get<double>() * line["quantity"].get<double>();
                    }
                }
                reprice(order);
                return FakeResponse::json(200, Json{{"data", Json::object()}});
            });
        restaurant.on(
            "DELETE", QStringLiteral("/api/v1/orders/:id/items/:item"),
            [this](const RecordedRequest &, const RouteParams &params) {
                Json &order = serverOrders[params.value(QStringLiteral("id")).toStdString()];
                Json kept = Json::array();
                for (const Json &line : order["items"])
                    if (fieldOf(line, "id") != params.value(QStringLiteral("item")).toStdString())
                        kept.push_back(line);
                order["items"] = kept;
                reprice(order);
                return FakeResponse::empty();
            });
        restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/submit"),
                      [this](const RecordedRequest &, const RouteParams &params) {
                          Json &order =
                              serverOrders[params.value(QStringLiteral("id")).toStdString()];
                          for (Json &line : order["items"]) {
                              line["status"] = "sent";
                              line["is_fired"] = true;
                          }
                          order["status"] = "sent";
                          return FakeResponse::json(200, Json{{"data", {{"order", order}}}});
                      });
        restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/close"),
                      [this](const RecordedRequest &, const RouteParams &params) {
                          Json &order =
                              serverOrders[params.value(QStringLiteral("id")).toStdString()];
                          order["status"] = "closed";
                          Json data{{"order", order}};
                          if (order["table_id"].is_string())
                              data["table"] = serverTable(order["table_id"].get<std::string>(),
                                                          "dirty", std::nullopt);
                          return FakeResponse::json(200, Json{{"data", data}});
                      });
        restaurant.on(
            "POST", QStringLiteral("/api/v1/orders/:id/payment"),
            [this](const RecordedRequest &request, const RouteParams &params) {
                Json &order = serverOrders[params.value(QStringLiteral("id")).toStdString()];
                const double amount = request.json()["amount"].get<double>();
                order["amount_paid"] = order["amount_paid"].get<double>() + amount;
                order["amount_due"] = std::max(
                    order["total"].get<double>() - order["amount_paid"].get<double>(), 0.0);
                return FakeResponse::json(
                    200, Json{{"data", {{"payment", {{"amount", amount}}}}}, {"order", order}});
            });
    }

    // ---- the device --------------------------------------------------------------------------

    // A free table of the bistro's main floor on this device.
    void storeFreeTable(const QString &tableId)
    {
        TableModel::Fields table;
        table.id = tableId;
        table.name = tableId;
        table.floorPlanId = QStringLiteral("floor-main");
        table.status = TableStatus::available;
        await(database->restaurantFloorPlanDao().saveTable(TableModel(table)));
    }
    std::optional<TableModel> localTable(const QString &tableId)
    {
        return await(database->restaurantFloorPlanDao().getTable(tableId));
    }
    std::optional<RestaurantOrderModel> localOrder(const QString &orderId)
    {
        return await(database->restaurantOrderDao().getOrder(orderId));
    }
    QStringList pendingSyncIds()
    {
        QStringList ids;
        for (const RestaurantOrderModel &order :
             await(database->restaurantOrderDao().getPendingSyncOrders()))
            ids << order.id();
        return ids;
    }
    QStringList storedOrderIds()
    {
        return await(database->run([](SqliteConnection &connection) {
            QStringList ids;
            auto statement =
                connection.prepare(QStringLiteral("SELECT id FROM restaurant_orders ORDER BY id"));
            while (statement.step())
                ids << std::get<QString>(statement.value(0));
            return ids;
        }));
    }
    std::int64_t outboxRows()
    {
        return await(database->run([](SqliteConnection &connection) {
            return std::get<std::int64_t>(
                connection.queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_queue")));
        }));
    }
    // A server order also held on this device as its server copy.
    RestaurantOrderModel storeServerOrder(const Json &order)
    {
        keep(order);
        const RestaurantOrderModel model = RestaurantOrderModel::fromJson(order);
        await(repository->saveServerOrder(model));
        return model;
    }

    // The first of the bistro's menu items that needs no choice of options.
    static std::string plainMenuItemId()
    {
        for (const Json &item : demoBistroMenuItemsAtStart())
            if (item.value("modifier_group_ids", Json::array()).empty() &&
                item.value("is_available", true))
                return fieldOf(item, "id").get<std::string>();
        return {};
    }

    // The message of the state error the task fails with, else what it failed with.
    template<typename T> static QString orderStateError(QCoro::Task<T> task)
    {
        return restaurantStateError(std::move(task));
    }

    bool online = true;
    std::map<std::string, Json> serverOrders;
    std::shared_ptr<RestaurantOrderRepository> repository;

private:
    int m_serverIds = 0;
};

} // namespace kelvra::test
