#pragma once
// What the table order screen shows of the one order being edited: the order, whether it loads
// or saves, the error sentence and whether a failed send may be sent again.

#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// A send to preparation kept on this device (an offline draft's): how many of its items are
// made in a kitchen, and how many of those no kitchen ticket took (a kitchen display cannot be
// reached without the connection).
struct CurrentOrderLocalSend {
    std::int64_t kitchenItems = 0;
    std::int64_t unreachedItems = 0;
    bool operator==(const CurrentOrderLocalSend &) const = default;
};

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
    // Set by a send kept on this device until the next action starts.
    std::optional<CurrentOrderLocalSend> localSend;

    // A value given replaces; clearOrder empties the order, clearError both the error and
    // canRetrySend, clearLocalSend the local send. No order given keeps it.
    struct Changes {
        Changes() {}
        std::optional<RestaurantOrderModel> order;
        std::optional<bool> isLoading;
        std::optional<bool> isSaving;
        std::optional<QString> error;
        std::optional<bool> canRetrySend;
        std::optional<QList<RestaurantOrderModel>> checks;
        std::optional<CurrentOrderLocalSend> localSend;
        bool clearOrder = false;
        bool clearError = false;
        bool clearLocalSend = false;
    };
    CurrentOrderState copyWith(const Changes &changes) const;

    // The order's lines, empty without an order.
    QList<RestaurantOrderItemModel> items() const;

    bool operator==(const CurrentOrderState &) const = default;
};

} // namespace kelvra
