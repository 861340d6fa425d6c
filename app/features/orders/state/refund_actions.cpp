#include "features/orders/state/refund_actions.h"

#include "features/orders/state/order_detail_provider.h"
#include "features/orders/state/returns_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QCoro::Task<std::optional<RefundForm>> loadRefundForm(std::shared_ptr<OrderRepository> orders,
                                                      std::shared_ptr<ReturnsRepository> returns,
                                                      QString orderId)
{
    auto loading = orders->getOrder(orderId);
    const std::optional<OrderModel> order = co_await std::move(loading);
    if (!order)
        co_return std::nullopt;
    auto listing = returns->list(orderId);
    const PaginatedResult<ReturnRequestModel> page = co_await std::move(listing);
    co_return RefundForm(*order, RefundService::checkRefundEligibility(*order), page.data());
}

QCoro::Task<RefundResult> sendRefundThenReload(std::shared_ptr<RefundService> service,
                                               RefundActions::Refunded refunded,
                                               RefundRequest request)
{
    const QString orderId = request.orderId;
    auto sending = service->send(std::move(request));
    RefundResult result = co_await std::move(sending);
    if (result.success && refunded)
        refunded(orderId);
    co_return result;
}

} // namespace

RefundActions::RefundActions(std::shared_ptr<OrderRepository> orders,
                             std::shared_ptr<ReturnsRepository> returns,
                             std::shared_ptr<RefundService> service, Refunded refunded)
    : m_orders(std::move(orders))
    , m_returns(std::move(returns))
    , m_service(std::move(service))
    , m_refunded(std::move(refunded))
{}

QCoro::Task<std::optional<RefundForm>> RefundActions::load(QString orderId)
{
    return loadRefundForm(m_orders, m_returns, std::move(orderId));
}

QCoro::Task<std::int64_t> RefundActions::preview(QString orderId,
                                                 std::optional<QList<RefundLineItem>> lines)
{
    return m_orders->previewRefundCents(std::move(orderId), std::move(lines));
}

std::optional<RefundRequest> RefundActions::pending(const QString &orderId) const
{
    return m_service->pendingRefund(orderId);
}

QCoro::Task<RefundResult> RefundActions::send(RefundRequest request)
{
    return sendRefundThenReload(m_service, m_refunded, std::move(request));
}

const Provider<std::shared_ptr<RefundActions>> refundActionsProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        const LifeToken life = ref.lifeToken();
        return std::make_shared<RefundActions>(
            ref.watch(orderRepositoryProvider), ref.watch(returnsRepositoryProvider),
            ref.watch(refundServiceProvider), [container, life](const QString &orderId) {
                if (!life)
                    return;
                refreshAfterOrderChange(*container, orderId);
                container->invalidate(orderReturnsProvider(orderId));
            });
    },
    ProviderOptions{u"refundActionsProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
