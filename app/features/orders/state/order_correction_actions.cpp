#include "features/orders/state/order_correction_actions.h"

#include "data/repositories/insurance_repository.h"
#include "data/repositories/order_repository.h"
#include "features/orders/state/order_detail_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

OrderCorrectionActions::OrderCorrectionActions(std::shared_ptr<OrderRepository> orders,
                                               std::shared_ptr<InsuranceRepository> insurance)
    : m_orders(std::move(orders))
    , m_insurance(std::move(insurance))
{}

QCoro::Task<OrderModel> OrderCorrectionActions::updateDetails(OrderModel order, Json changes,
                                                              QString reason)
{
    const auto orders = m_orders;
    auto sending = orders->updateOrderDetails(std::move(order), std::move(changes), reason);
    co_return co_await std::move(sending);
}

QCoro::Task<ExcessSettlementPreview>
OrderCorrectionActions::previewExcessSettlement(QString orderId)
{
    const auto orders = m_orders;
    auto sending = orders->previewExcessSettlement(orderId);
    co_return co_await std::move(sending);
}

QCoro::Task<ExcessSettlementRecord>
OrderCorrectionActions::settleExcessPayment(QString orderId, QString idempotencyKey, QString method)
{
    const auto orders = m_orders;
    auto sending = orders->settleExcessPayment(orderId, idempotencyKey, method);
    co_return co_await std::move(sending);
}

QCoro::Task<Json> OrderCorrectionActions::recordInsurerPayment(QString claimId, QString reference,
                                                               Money amount, QString idempotencyKey)
{
    const auto insurance = m_insurance;
    auto sending = insurance->recordPayment(claimId, reference, amount, idempotencyKey);
    co_return co_await std::move(sending);
}

const Provider<std::shared_ptr<OrderCorrectionActions>> orderCorrectionActionsProvider(
    [](Ref &ref) {
        return std::make_shared<OrderCorrectionActions>(ref.watch(orderRepositoryProvider),
                                                        ref.watch(insuranceRepositoryProvider));
    },
    ProviderOptions{
        u"orderCorrectionActionsProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

void refreshAfterInsurerPayment(ProviderContainer &container, const QString &orderId)
{
    container.invalidate(orderDetailProvider(orderId));
    refreshOrdersList(container);
}

} // namespace kelvra
