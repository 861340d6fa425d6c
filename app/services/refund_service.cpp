#include "services/refund_service.h"

#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

RefundService::RefundService(std::shared_ptr<OrderRepository> repository)
    : m_repository(std::move(repository))
{}

RefundEligibility RefundService::checkRefundEligibility(const OrderModel &order)
{
    const auto refused = [](const QString &reason) { return RefundEligibility{false, reason, 0}; };
    if (order.isCancelled())
        return refused(u"Order has been cancelled"_s);
    const QString &status = order.financialStatus();
    if (status == u"refunded"_s)
        return refused(u"Order has already been fully refunded"_s);
    if (!order.isPaid() && status != u"paid"_s && status != u"partially_paid"_s &&
        status != u"partially_refunded"_s)
        return refused(u"Order has not been paid"_s);
    // In cents, so 30 + 70 of 100 leaves exactly nothing.
    qint64 remaining = toCents(order.totalPrice());
    for (const TransactionModel &transaction : order.transactions()) {
        if (transaction.kind() == u"refund"_s && transaction.status() == u"success"_s)
            remaining -= toCents(transaction.amount());
    }
    if (remaining > 0)
        return RefundEligibility{true, std::nullopt, centsToDouble(remaining)};
    return refused(u"No payments available to refund"_s);
}

QCoro::Task<RefundResult> RefundService::processFullRefund(QString orderId,
                                                           std::optional<QString> reason,
                                                           bool restock, double amount,
                                                           QString idempotencyKey)
{
    return refund(m_repository, std::move(orderId), std::move(reason), restock, amount,
                  std::nullopt, std::move(idempotencyKey), u"Refund processed successfully"_s);
}

QCoro::Task<RefundResult> RefundService::processPartialRefund(QList<RefundLineItem> lines,
                                                              QString orderId,
                                                              std::optional<QString> reason,
                                                              bool restock, double amount,
                                                              QString idempotencyKey)
{
    return refund(m_repository, std::move(orderId), std::move(reason), restock, amount,
                  std::move(lines), std::move(idempotencyKey),
                  u"Partial refund processed successfully"_s);
}

QCoro::Task<RefundResult> RefundService::refund(std::shared_ptr<OrderRepository> repository,
                                                QString orderId, std::optional<QString> reason,
                                                bool restock, double amount,
                                                std::optional<QList<RefundLineItem>> lines,
                                                QString idempotencyKey, QString successMessage)
{
    std::exception_ptr failure;
    try {
        auto sending = repository->refundOrder(orderId, reason, restock, amount, std::move(lines),
                                               idempotencyKey);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return RefundResult{true, successMessage, amount, false};
    co_return RefundResult{false, userMessage(failure), std::nullopt, isUncertainOutcome(failure)};
}

const Provider<std::shared_ptr<RefundService>> refundServiceProvider(
    [](Ref &ref) { return std::make_shared<RefundService>(ref.watch(orderRepositoryProvider)); },
    ProviderOptions{u"refundServiceProvider"_s});

} // namespace kelvra
