#include "features/orders/state/order_actions.h"

#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

OrderActions::OrderActions(std::shared_ptr<OrderRepository> orders)
    : m_orders(std::move(orders))
{}

// Each call holds the repository, so it completes even if the entry is rebuilt meanwhile.

QCoro::Task<> OrderActions::cancel(QString orderId, QString reason)
{
    const auto orders = m_orders;
    auto sending = orders->cancelOrder(orderId, std::optional<QString>(reason));
    co_await std::move(sending);
}

QCoro::Task<> OrderActions::markPaid(QString orderId, MarkPaidResult payment,
                                     QString idempotencyKey)
{
    const auto orders = m_orders;
    auto sending = orders->markOrderPaid(orderId, payment.gateway, payment.note, idempotencyKey);
    co_await std::move(sending);
}

QCoro::Task<> OrderActions::postProgress(QString orderId, OrderEventInput event,
                                         QString idempotencyKey)
{
    const auto orders = m_orders;
    auto sending = orders->addOrderEvent(orderId, std::move(event), idempotencyKey);
    co_await std::move(sending);
}

QCoro::Task<> OrderActions::fulfill(QString orderId, FulfillmentInput input, QString idempotencyKey)
{
    const auto orders = m_orders;
    auto sending = orders->createFulfillment(orderId, std::move(input), idempotencyKey);
    co_await std::move(sending);
}

QCoro::Task<> OrderActions::markReadyForPickup(QString orderId)
{
    const auto orders = m_orders;
    auto sending = orders->markReadyForPickup(orderId);
    co_await std::move(sending);
}

QCoro::Task<> OrderActions::markPickedUp(QString orderId)
{
    const auto orders = m_orders;
    auto sending = orders->markPickedUp(orderId);
    co_await std::move(sending);
}

const Provider<std::shared_ptr<OrderActions>> orderActionsProvider(
    [](Ref &ref) { return std::make_shared<OrderActions>(ref.watch(orderRepositoryProvider)); },
    ProviderOptions{u"orderActionsProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
