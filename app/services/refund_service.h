#pragma once
// Whether an order can still be refunded and how much is left, decided on the device, and the
// refund call wrapped so the refund screen gets a result instead of an exception. A refund
// whose outcome is unknown (time-out, no answer, 408, 429, 5xx, an answer that cannot be read)
// says so and stays held for its order with its key and body until a definite answer, whether
// or not a screen is open: the screen offers to send that same refund again, never a new one.

#include "data/api/pending_writes.h"
#include "data/models/money.h"
#include "data/models/order_model.h"
#include "data/repositories/order_repository.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

struct RefundEligibility {
    bool canRefund = false;
    std::optional<QString> reason; // why not; absent when a refund is possible
    std::int64_t refundableCents = 0;

    bool operator==(const RefundEligibility &) const = default;
};

struct RefundResult {
    bool success = false;
    QString message;
    std::optional<Money> amount; // the amount asked for; absent on failure
    // The request may have reached the server: retry with the same key, do not start anew.
    bool outcomeUncertain = false;
};

// The refunds of the signed-in store still waiting for a definite answer, by order id.
using PendingRefunds = PendingWrites<RefundRequest, OrderModel>;
// Watches only the clock, so no rebuild of the repositories drops what it holds; the
// clear-all's forget step empties it.
extern const Provider<std::shared_ptr<PendingRefunds>> pendingRefundsProvider;

class RefundService {
public:
    RefundService(std::shared_ptr<OrderRepository> repository,
                  std::shared_ptr<PendingRefunds> pending);

    static RefundEligibility checkRefundEligibility(const OrderModel &order);
    // The successful refunds the order records, in cents.
    static std::int64_t refundedCents(const OrderModel &order);

    // The order's refund whose outcome is not known yet.
    std::optional<RefundRequest> pendingRefund(const QString &orderId) const;

    // Full without lines, else by the lines. The request's key is made once when the refund
    // is confirmed and reused on every retry; while one attempt for the order is out, another
    // call waits for its answer instead of sending again.
    QCoro::Task<RefundResult> send(RefundRequest request);

private:
    static QCoro::Task<RefundResult> refund(std::shared_ptr<OrderRepository> repository,
                                            std::shared_ptr<PendingRefunds> pending,
                                            RefundRequest request);

    std::shared_ptr<OrderRepository> m_repository;
    std::shared_ptr<PendingRefunds> m_pending;
};

extern const Provider<std::shared_ptr<RefundService>> refundServiceProvider;

} // namespace kelvra
