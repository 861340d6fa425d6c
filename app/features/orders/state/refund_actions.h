#pragma once
// What the refund screen asks of the server, with no widget: the order together with what its
// returns already hold, the server's price of a refund, and the refund itself through the
// refund service, which keeps an uncertain one held for its order whichever screen is open.
// After a refund the order's sheet entries reload, whether or not the screen that sent it is
// still there.

#include "data/repositories/order_repository.h"
#include "data/repositories/returns_repository.h"
#include "features/orders/state/refund_form.h"
#include "foundation/state/provider.h"
#include "services/refund_service.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class RefundActions {
public:
    using Refunded = std::function<void(const QString &orderId)>;

    RefundActions(std::shared_ptr<OrderRepository> orders,
                  std::shared_ptr<ReturnsRepository> returns,
                  std::shared_ptr<RefundService> service, Refunded refunded = {});

    // The order and its returns, read afresh; none when the server has no such order. A
    // failure of either read propagates: without the returns no line can be bounded.
    QCoro::Task<std::optional<RefundForm>> load(QString orderId);
    // The server's price of the lines in cents, or of all that is left without lines.
    QCoro::Task<std::int64_t> preview(QString orderId, std::optional<QList<RefundLineItem>> lines);
    // The order's refund still waiting for a definite answer.
    std::optional<RefundRequest> pending(const QString &orderId) const;
    QCoro::Task<RefundResult> send(RefundRequest request);

private:
    std::shared_ptr<OrderRepository> m_orders;
    std::shared_ptr<ReturnsRepository> m_returns;
    std::shared_ptr<RefundService> m_service;
    Refunded m_refunded;
};

extern const Provider<std::shared_ptr<RefundActions>> refundActionsProvider;

} // namespace kelvra
