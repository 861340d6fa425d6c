#pragma once
// What the table order screen shows of the one order being edited: the order, whether it loads
// or saves, the error sentence and whether a failed send may be sent again.

#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct CurrentOrderState {
    std::optional<RestaurantOrderModel> order;
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;
    // Only after a send that failed before or at the server.
    bool canRetrySend = false;
    // The checks the order was split into, each printed and paid on its own; empty unless
    // split. Another order (or none) drops them.
    QList<RestaurantOrderModel> checks;

    // A value given replaces; clearOrder empties the order, clearError both the error and
    // canRetrySend. No order given keeps it.
    struct Changes {
        Changes() {}
        std::optional<RestaurantOrderModel> order;
        std::optional<bool> isLoading;
        std::optional<bool> isSaving;
        std::optional<QString> error;
        std::optional<bool> canRetrySend;
        std::optional<QList<RestaurantOrderModel>> checks;
        bool clearOrder = false;
        bool clearError = false;
    };
    CurrentOrderState copyWith(const Changes &changes) const;

    // The order's lines, empty without an order.
    QList<RestaurantOrderItemModel> items() const;

    bool operator==(const CurrentOrderState &) const = default;
};

} // namespace kelvra
