#include "features/restaurant/orders/state/restaurant_order_payment_step.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "foundation/utils/format/formatting.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <exception>
#include <utility>

namespace kelvra {

CurrentOrderPaymentStep::CurrentOrderPaymentStep(CurrentOrderStepHost &host,
                                                 const CurrentOrderOrigin &origin,
                                                 CurrentOrderReleaseStep &release, Parts parts)
    : m_host(host)
    , m_origin(origin)
    , m_release(release)
    , m_parts(std::move(parts))
{}

QCoro::Task<bool> CurrentOrderPaymentStep::pay(RestaurantOrderPayment payment)
{
    if (!m_host.current().order || m_host.current().isSaving)
        co_return false;
    const LifeToken life = m_host.life();
    const RestaurantOrderModel order = *m_host.current().order;
    m_host.startSaving();
    try {
        auto checking = m_origin.isOfflineOrder(order.id());
        const bool offline = co_await std::move(checking);
        if (!life)
            co_return false;
        if (offline) {
            auto paying = payOfflineCash(order, std::move(payment));
            co_return co_await std::move(paying);
        }
        auto paying = payOnServer(order, std::move(payment));
        co_return co_await std::move(paying);
    } catch (...) {
        if (life)
            m_host.failSaving(std::current_exception());
    }
    co_return false;
}

QCoro::Task<bool> CurrentOrderPaymentStep::releasePaid(RestaurantOrderPayment payment)
{
    if (!m_host.current().order || m_host.current().isSaving)
        co_return false;
    const LifeToken life = m_host.life();
    const QString orderId = m_host.current().order->id();
    const std::optional<QString> drawerKey =
        serverPaymentDrawerKey(payment, m_origin.restaurantBackend());
    const std::shared_ptr<RestaurantDrawerService> drawer = m_parts.drawer();
    m_host.startSaving();
    auto closing = m_release.closePaid(orderId);
    const bool released = co_await std::move(closing);
    if (!life || !released)
        co_return released;
    if (drawerKey) {
        auto opening = drawer->openAfterRecordedCash(*drawerKey);
        co_await std::move(opening);
    }
    co_return true;
}

QCoro::Task<bool> CurrentOrderPaymentStep::payCheck(QString checkId, RestaurantOrderPayment payment)
{
    if (!m_host.current().order || m_host.current().isSaving)
        co_return false;
    const LifeToken life = m_host.life();
    const QString orderId = m_host.current().order->id();
    const auto orders = m_parts.api();
    const std::optional<QString> drawerKey =
        serverPaymentDrawerKey(payment, m_origin.restaurantBackend());
    const std::shared_ptr<RestaurantDrawerService> drawer = m_parts.drawer();
    m_host.startSaving();
    try {
        auto recording = orders->processPayment(checkId, orderPaymentRequest(payment));
        const OrderPaymentResult recorded = co_await std::move(recording);
        if (!life)
            co_return true;
        auto releasing = m_release.afterCheckPayment(orderId, checkId, recorded);
        const bool released = co_await std::move(releasing);
        if (!life || !released)
            co_return released;
    } catch (...) {
        if (life)
            m_host.failSaving(std::current_exception());
        co_return false;
    }
    if (drawerKey) {
        auto opening = drawer->openAfterRecordedCash(*drawerKey);
        co_await std::move(opening);
    }
    co_return true;
}

QCoro::Task<bool> CurrentOrderPaymentStep::payOfflineCash(RestaurantOrderModel order,
                                                          RestaurantOrderPayment payment)
{
    if (!offlineDraftTakes(payment))
        throw RestaurantOrderStateError(m_parts.offlineCashOnly);
    const LifeToken life = m_host.life();
    const std::shared_ptr<RestaurantOfflineSales> engine = m_origin.sales();
    const std::shared_ptr<RestaurantDrawerService> drawer = m_parts.drawer();
    const QString currency = order.moneyCurrency();
    auto collecting =
        engine->collectCash(order, Money::fromCents(payment.amountCents, currency),
                            Money::fromCents(*payment.cashTenderedCents, currency),
                            Money::fromCents(payment.tipAmountCents.value_or(0), currency));
    co_await std::move(collecting);
    if (!life)
        co_return true;
    m_release.afterOfflineCash(order);
    auto opening = drawer->openAfterRecordedCash(order.id());
    co_await std::move(opening);
    co_return true;
}

QCoro::Task<bool> CurrentOrderPaymentStep::payOnServer(RestaurantOrderModel order,
                                                       RestaurantOrderPayment payment)
{
    const LifeToken life = m_host.life();
    const auto orders = m_parts.api();
    const std::optional<QString> drawerKey =
        serverPaymentDrawerKey(payment, m_origin.restaurantBackend());
    const std::shared_ptr<RestaurantDrawerService> drawer = m_parts.drawer();

    auto recording = orders->processPayment(order.id(), orderPaymentRequest(payment));
    const OrderPaymentResult recorded = co_await std::move(recording);
    if (!life)
        co_return true;
    auto releasing = m_release.afterServerPayment(std::move(order), recorded);
    const bool released = co_await std::move(releasing);
    if (!life || !released)
        co_return released;
    if (drawerKey) {
        auto opening = drawer->openAfterRecordedCash(*drawerKey);
        co_await std::move(opening);
    }
    co_return true;
}

} // namespace kelvra
