#pragma once
// Whether an order can still be refunded and how much is left, decided on the device, and the
// refund call wrapped so the refund screen gets a result instead of an exception. A refund
// whose outcome is unknown (time-out, no answer, 408, 5xx) says so: the screen offers to send
// the same refund again with the same key, never a new one.

#include "data/models/order_model.h"
#include "data/repositories/order_repository.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

struct RefundEligibility {
    bool canRefund = false;
    std::optional<QString> reason; // why not; absent when a refund is possible
    double refundableAmount = 0;

    bool operator==(const RefundEligibility &) const = default;
};

struct RefundResult {
    bool success = false;
    QString message;
    std::optional<double> amount; // the amount asked for; absent on failure
    // The request may have reached the server: retry with the same key, do not start anew.
    bool outcomeUncertain = false;
};

class RefundService {
public:
    explicit RefundService(std::shared_ptr<OrderRepository> repository);

    static RefundEligibility checkRefundEligibility(const OrderModel &order);

    // `idempotencyKey` is made once when the refund is confirmed and reused on every retry.
    QCoro::Task<RefundResult> processFullRefund(QString orderId, std::optional<QString> reason,
                                                bool restock, double amount,
                                                QString idempotencyKey);
    QCoro::Task<RefundResult> processPartialRefund(QList<RefundLineItem> lines, QString orderId,
                                                   std::optional<QString> reason, bool restock,
                                                   double amount, QString idempotencyKey);

private:
    static QCoro::Task<RefundResult> refund(std::shared_ptr<OrderRepository> repository,
                                            QString orderId, std::optional<QString> reason,
                                            bool restock, double amount,
                                            std::optional<QList<RefundLineItem>> lines,
                                            QString idempotencyKey, QString successMessage);

    std::shared_ptr<OrderRepository> m_repository;
};

extern const Provider<std::shared_ptr<RefundService>> refundServiceProvider;

} // namespace kelvra
