#pragma once
// What the order entry page is opened with, as the route's extra: the table it is for, the
// order already open there, and the kind of order when the page is to start one of a kind.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QString>

#include <optional>
#include <utility>

namespace kelvra {

struct RestaurantOrderEntryArgs {
    TableModel table;
    std::optional<QString> orderId;
    std::optional<RestaurantOrderType> orderType;
    // The table only carries an order that has none ("order-" + its id): the page never
    // creates an order on it, and blocks the menu when that order is not there to edit.
    bool placeholderTable = false;

    // An open order without a table, reopened on the placeholder "order-" + `orderId`.
    static RestaurantOrderEntryArgs forOrderWithoutTable(const QString &orderId,
                                                         const QString &label,
                                                         std::optional<RestaurantOrderType> type)
    {
        TableModel::Fields fields;
        fields.id = QStringLiteral("order-") + orderId;
        fields.name = label;
        fields.seats = 1;
        RestaurantOrderEntryArgs args{TableModel(std::move(fields)), orderId, type};
        args.placeholderTable = true;
        return args;
    }
};

} // namespace kelvra
