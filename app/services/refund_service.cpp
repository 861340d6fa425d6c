#include "services/refund_service.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

RefundService::RefundService(std::shared_ptr<OrderRepository> repository,
                             std::shared_ptr<PendingRefunds> pending)
    : m_repository(std::move(repository))
    , m_pending(std::move(pending))
{}

std::int64_t RefundService::refundedCents(const OrderModel &order)
{
    std::int64_t cents = 0;
    for (const TransactionModel &transaction : order.transactions()) {
        if (transaction.kind() == u"refund"_s && transaction.status() == u"success"_s)
            cents = addCents(cents, transaction.amountCents());
    }
    return cents;
}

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
    const std::int64_t remaining = subtractCents(order.totalPriceCents(), refundedCents(order));
    if (remaining > 0)
        return RefundEligibility{true, std::nullopt, remaining};
    return refused(u"No payments available to refund"_s);
}

std::optional<RefundRequest> RefundService::pendingRefund(const QString &orderId) const
{
    return m_pending->find(orderId);
}

QCoro::Task<RefundResult> RefundService::send(RefundRequest request)
{
    return refund(m_repository, m_pending, std::move(request));
}

namespace {

QCoro::Task<OrderModel> sendRefundRequest(std::shared_ptr<OrderRepository> repository,
                                          RefundRequest request)
{
    auto sending = repository->refundOrder(std::move(request));
    co_return co_await std::move(sending);
}

} // namespace

QCoro::Task<RefundResult> RefundService::refund(std::shared_ptr<OrderRepository> repository,
                                                std::shared_ptr<PendingRefunds> pending,
                                                RefundRequest request)
{
    const QString successMessage = request.lines ? u"Partial refund processed successfully"_s
                                                 : u"Refund processed successfully"_s;
    const QString orderId = request.orderId;
    std::exception_ptr failure;
    const Money amount = request.amount;
    try {
        // A retry of a held refund waits for the attempt still out, whose amount it shares.
        auto sending =
            pending->attempt(orderId, std::move(request), [repository](RefundRequest sent) {
                return sendRefundRequest(repository, std::move(sent));
            });
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return RefundResult{true, successMessage, amount, false};
    co_return RefundResult{false, userMessage(failure), std::nullopt,
                           writeOutcome(failure) == WriteOutcome::uncertain};
}

const Provider<std::shared_ptr<PendingRefunds>> pendingRefundsProvider(
    [](Ref &ref) { return std::make_shared<PendingRefunds>(*ref.watch(clockProvider)); },
    ProviderOptions{u"pendingRefundsProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

const Provider<std::shared_ptr<RefundService>> refundServiceProvider(
    [](Ref &ref) {
        return std::make_shared<RefundService>(ref.watch(orderRepositoryProvider),
                                               ref.watch(pendingRefundsProvider));
    },
    ProviderOptions{u"refundServiceProvider"_s});

namespace {

QCoro::Task<> forgetPendingRefunds(ProviderContainer *container)
{
    if (container->exists(pendingRefundsProvider))
        container->read(pendingRefundsProvider)->clear();
    co_return;
}

const StoreScopedForget kPendingRefundsForget(ForgetStage::repositories, 40,
                                              [](ProviderContainer *container, LifeToken) {
                                                  return forgetPendingRefunds(container);
                                              });

} // namespace

} // namespace kelvra
