#pragma once
// What a step of the current order (load, lines, send, payment, release) needs from the holder
// that orders them, and nothing more: the state as it stands now, publishing the next one,
// whether the holder still lives after a wait, the floor the order's table shows on, and where
// an order lives. A step keeps no state of its own beyond its request ids.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/orders/state/current_order_state.h"
#include "foundation/state/life_token.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class RestaurantOfflineSales;

class CurrentOrderStepHost {
public:
    virtual const CurrentOrderState &current() const = 0;
    virtual void publish(CurrentOrderState next) = 0;
    // Taken before a wait; false after it once the holder is gone.
    virtual LifeToken life() const = 0;

    bool modifiable() const;
    // isSaving set, error, canRetrySend and the last local send cleared.
    void startSaving();
    // The error sentence set, isSaving cleared.
    void failSaving(std::exception_ptr failure);
    // isSaving cleared; an order given replaces the shown one.
    void finishSaving(std::optional<RestaurantOrderModel> order = std::nullopt);
    // isSaving cleared and the order off the screen: it is done with (cancelled, settled).
    void finishWithoutOrder();
    // The sentence shown, nothing else changed.
    void showError(QString error);

protected:
    ~CurrentOrderStepHost() = default;
};

// The floor plan as the order's steps see it.
class CurrentOrderFloor {
public:
    virtual void applyTable(const TableModel &table) = 0;
    // The floor plan's copy of the table, when it has one.
    virtual std::optional<TableModel> floorTable(const QString &tableId) const = 0;
    virtual QCoro::Task<> refreshFloor() = 0;

protected:
    ~CurrentOrderFloor() = default;
};

// Where an order lives: with a restaurant backend, an offline draft is on this device only.
class CurrentOrderOrigin {
public:
    using Sales = std::function<std::shared_ptr<RestaurantOfflineSales>()>;
    CurrentOrderOrigin(std::function<bool()> restaurantBackend, Sales sales);

    bool restaurantBackend() const { return m_restaurantBackend(); }
    std::shared_ptr<RestaurantOfflineSales> sales() const { return m_sales(); }
    QCoro::Task<bool> isOfflineOrder(QString orderId) const;

private:
    std::function<bool()> m_restaurantBackend;
    Sales m_sales;
};

} // namespace kelvra
