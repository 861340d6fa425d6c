// Taking a payment: an offline draft is settled in full in cash on the device; any other order
// on the server, then closed once settled so its table is released. Recorded cash opens the
// drawer once, keyed by the payment's request id or the offline order's id.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/restaurant_order_release.h"
#include "foundation/state/provider_container.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<bool> CurrentOrderNotifier::processPayment(RestaurantOrderPayment payment)
{
    if (!state().order || state().isSaving)
        co_return false;
    const LifeToken life = lifeToken();
    const RestaurantOrderModel order = *state().order;
    startSaving();
    try {
        auto checking = isOfflineOrder(order.id());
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
            failSaving(std::current_exception());
    }
    co_return false;
}

QCoro::Task<bool> CurrentOrderNotifier::payOfflineCash(RestaurantOrderModel order,
                                                       RestaurantOrderPayment payment)
{
    if (!offlineDraftTakes(payment))
        throw RestaurantOrderStateError(offlineCashOnlyMessage());
    const LifeToken life = lifeToken();
    const std::shared_ptr<RestaurantOfflineSales> engine =
        m_container.read(restaurantOfflineSalesProvider);
    const std::shared_ptr<RestaurantDrawerService> drawer =
        m_container.read(restaurantDrawerServiceProvider);
    auto collecting = engine->collectCash(order, payment.amount, *payment.cashTendered,
                                          payment.tipAmount.value_or(0.0));
    co_await std::move(collecting);
    if (!life)
        co_return true;
    finishWithoutOrder();
    if (order.tableId() && !order.tableId()->isEmpty())
        if (const std::optional<TableModel> table = floorTable(*order.tableId()))
            applyTable(freedRestaurantTable(*table, TableStatus::dirty));
    auto opening = drawer->openAfterRecordedCash(order.id());
    co_await std::move(opening);
    co_return true;
}

QCoro::Task<bool> CurrentOrderNotifier::payOnServer(RestaurantOrderModel order,
                                                    RestaurantOrderPayment payment)
{
    const LifeToken life = lifeToken();
    const auto repository = m_repository;
    const auto orders = api();
    const std::optional<QString> drawerKey = serverPaymentDrawerKey(payment, restaurantBackend());
    const std::shared_ptr<RestaurantDrawerService> drawer =
        m_container.read(restaurantDrawerServiceProvider);

    auto recording = orders->processPayment(order.id(), orderPaymentRequest(payment));
    const OrderPaymentResult recorded = co_await std::move(recording);
    if (!life)
        co_return true;

    RestaurantPaymentRelease release = restaurantPaymentRelease(order, recorded);
    RestaurantOrderModel &paid = release.paid;
    const bool stillOpen = release.stillOpen;
    if (recorded.table)
        applyTable(*recorded.table);

    // A close that failed leaves the money recorded: the order stays on screen as paid, and no
    // drawer opens for a payment the cashier may be tempted to take again.
    std::exception_ptr closeFailure;
    if (release.needsClose) {
        try {
            auto closing = orders->closeOrder(order.id());
            const OrderMutationResult closed = co_await std::move(closing);
            if (!life)
                co_return true;
            if (closed.table)
                applyTable(*closed.table);
            paid = closed.order;
        } catch (...) {
            closeFailure = std::current_exception();
        }
    }
    auto saving = repository->saveServerOrder(paid);
    co_await std::move(saving);
    if (!life)
        co_return !closeFailure;
    if (closeFailure) {
        CurrentOrderState::Changes changes;
        changes.order = paid;
        changes.isSaving = false;
        changes.error = releaseFailedPrefix() + restaurantOrderError(closeFailure);
        setState(state().copyWith(changes));
        co_return false;
    }
    if (stillOpen)
        finishSaving(paid);
    else
        finishWithoutOrder();
    if (drawerKey) {
        auto opening = drawer->openAfterRecordedCash(*drawerKey);
        co_await std::move(opening);
    }
    co_return true;
}

QCoro::Task<bool> CurrentOrderNotifier::releasePaidOrder(RestaurantOrderPayment payment)
{
    if (!state().order || state().isSaving)
        co_return false;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    const auto repository = m_repository;
    const std::optional<QString> drawerKey = serverPaymentDrawerKey(payment, restaurantBackend());
    const std::shared_ptr<RestaurantDrawerService> drawer =
        m_container.read(restaurantDrawerServiceProvider);
    startSaving();
    try {
        auto closing = api()->closeOrder(orderId);
        const OrderMutationResult closed = co_await std::move(closing);
        if (!life)
            co_return true;
        if (closed.table)
            applyTable(*closed.table);
        auto saving = repository->saveServerOrder(closed.order);
        co_await std::move(saving);
        if (!life)
            co_return true;
        finishWithoutOrder();
    } catch (...) {
        if (life) {
            CurrentOrderState::Changes changes;
            changes.isSaving = false;
            changes.error = releaseFailedPrefix() + restaurantOrderError(std::current_exception());
            setState(state().copyWith(changes));
        }
        co_return false;
    }
    if (drawerKey) {
        auto opening = drawer->openAfterRecordedCash(*drawerKey);
        co_await std::move(opening);
    }
    co_return true;
}

QCoro::Task<bool> CurrentOrderNotifier::processCheckPayment(QString checkId,
                                                            RestaurantOrderPayment payment)
{
    if (!state().order || state().isSaving)
        co_return false;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    const auto repository = m_repository;
    const auto orders = api();
    const std::optional<QString> drawerKey = serverPaymentDrawerKey(payment, restaurantBackend());
    const std::shared_ptr<RestaurantDrawerService> drawer =
        m_container.read(restaurantDrawerServiceProvider);
    startSaving();
    try {
        auto recording = orders->processPayment(checkId, orderPaymentRequest(payment));
        const OrderPaymentResult recorded = co_await std::move(recording);
        if (!life)
            co_return true;
        if (recorded.table)
            applyTable(*recorded.table);
        QList<RestaurantOrderModel> checks = state().checks;
        for (RestaurantOrderModel &check : checks) {
            if (check.id() == checkId)
                check = restaurantPaymentRelease(check, recorded).paid;
        }
        const bool settled =
            std::none_of(checks.cbegin(), checks.cend(), [](const RestaurantOrderModel &check) {
                return restaurantCheckOwesMoney(check);
            });
        if (!settled) {
            CurrentOrderState::Changes changes;
            changes.isSaving = false;
            changes.checks = checks;
            setState(state().copyWith(changes));
        } else {
            // The last check settles the order: read it as the server holds it now, and close
            // it when the server left it open, so its table is released.
            auto reading = orders->getOrder(orderId);
            RestaurantOrderModel order = co_await std::move(reading);
            if (!life)
                co_return true;
            const RestaurantOrderStatus status = order.status();
            if (status != RestaurantOrderStatus::completed &&
                status != RestaurantOrderStatus::closed && status != RestaurantOrderStatus::paid) {
                try {
                    auto closing = orders->closeOrder(orderId);
                    const OrderMutationResult closed = co_await std::move(closing);
                    if (!life)
                        co_return true;
                    if (closed.table)
                        applyTable(*closed.table);
                    order = closed.order;
                } catch (...) {
                    if (!life)
                        co_return true;
                    CurrentOrderState::Changes changes;
                    changes.order = order;
                    changes.checks = checks;
                    changes.isSaving = false;
                    changes.error =
                        releaseFailedPrefix() + restaurantOrderError(std::current_exception());
                    setState(state().copyWith(changes));
                    co_return false;
                }
            }
            auto saving = repository->saveServerOrder(order);
            co_await std::move(saving);
            if (!life)
                co_return true;
            finishWithoutOrder();
        }
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
        co_return false;
    }
    if (drawerKey) {
        auto opening = drawer->openAfterRecordedCash(*drawerKey);
        co_await std::move(opening);
    }
    co_return true;
}

} // namespace kelvra
