#pragma once
// Creating the order and changing its lines: the session's store, currency and server on a
// create, the table it seats, and the request id a create or a new line keeps for its retry.

#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/restaurant_order_lines.h"
#include "features/restaurant/orders/state/restaurant_order_step_host.h"
#include "session/auth_state.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class CurrentOrderLinesStep {
public:
    struct Texts {
        QString noSession;
        QString noActiveOrder;
    };
    CurrentOrderLinesStep(CurrentOrderStepHost &host, CurrentOrderFloor &floor,
                          std::shared_ptr<RestaurantOrderRepository> repository,
                          std::function<AuthState()> session, Texts texts);

    QCoro::Task<std::optional<RestaurantOrderModel>> create(RestaurantNewOrder request);
    QCoro::Task<> add(RestaurantNewOrderLine line);
    QCoro::Task<> changeQuantity(QString itemId, std::int64_t quantity);
    QCoro::Task<> remove(QString itemId);

private:
    // An unsent line of the modifiable order changed through `change` (given the order id),
    // then the order read again.
    QCoro::Task<> changeUnsentLine(QString itemId, std::function<QCoro::Task<>(QString)> change);

    CurrentOrderStepHost &m_host;
    CurrentOrderFloor &m_floor;
    std::shared_ptr<RestaurantOrderRepository> m_repository;
    std::function<AuthState()> m_session;
    Texts m_texts;
    RetainedRequestId m_pendingCreate;
    RetainedRequestId m_pendingLine;
};

} // namespace kelvra
