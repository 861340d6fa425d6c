#pragma once
// Loading the current order: by its table, by its id, read again; a load started after another
// drops the earlier one's answer, and a cleared holder drops every answer still on its way. The
// order held, read again, stays in the state while the read runs, saving.

#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/restaurant_order_step_host.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class CurrentOrderLoadStep {
public:
    CurrentOrderLoadStep(CurrentOrderStepHost &host,
                         std::shared_ptr<RestaurantOrderRepository> repository);

    QCoro::Task<> forTable(QString tableId);
    // `missing` is the error when there is no such order.
    QCoro::Task<> byId(QString orderId, QString missing);
    QCoro::Task<std::optional<RestaurantOrderModel>> refresh();
    void clear();

private:
    // `reads`: the held order is the one `read` reads again.
    QCoro::Task<> load(std::function<QCoro::Task<std::optional<RestaurantOrderModel>>()> read,
                       std::function<bool(const RestaurantOrderModel &)> reads);

    CurrentOrderStepHost &m_host;
    std::shared_ptr<RestaurantOrderRepository> m_repository;
    LatestLoad m_loads;
};

} // namespace kelvra
