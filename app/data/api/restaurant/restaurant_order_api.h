#pragma once
// The restaurant backend's order calls the floor's table actions use: presenting the check,
// closing a settled order and moving an order to another table. Every order answer is read
// with RestaurantOrderModel::fromJson and every table with TableModel::fromJson; request
// failures reach the caller unchanged.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

// The answer to a change that can move an order between tables.
struct OrderMutationResult {
    RestaurantOrderModel order;
    // The table the order is on afterwards (a transfer's target), when returned.
    std::optional<TableModel> table;
    // The table the order left (transfers), when returned.
    std::optional<TableModel> sourceTable;

    // With an "order" object: the order from it, the table from "table" else "target_table",
    // the source from "source_table" (objects only); otherwise the object is the order.
    static OrderMutationResult fromJson(const Json &json);
};

class RestaurantOrderApi {
public:
    explicit RestaurantOrderApi(std::shared_ptr<ApiClient> client);

    static QString noCheckIdMessage()
    {
        return QStringLiteral("The backend did not return a check ID");
    }

    // GET the order's check, then POST its present; the answer's "table" object, or none.
    QCoro::Task<std::optional<TableModel>> presentCheck(QString orderId);
    QCoro::Task<OrderMutationResult> closeOrder(QString orderId);
    // Sends {"table_id": target}.
    QCoro::Task<OrderMutationResult> transferOrder(QString orderId, QString targetTableId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
