#include "features/restaurant/orders/ui/order_payment.h"

#include "features/restaurant/orders/state/order_payment_form.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/ui/restaurant_receipt_dialog.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Set on the screen while its payment runs: a second "Pay" waits for it.
constexpr const char *kOrderPaymentRunning = "orderPaymentRunning";

std::optional<QString> orderPaymentEmail(const RestaurantOrderModel &order)
{
    if (order.customerEmail() && !order.customerEmail()->trimmed().isEmpty())
        return order.customerEmail();
    if (order.guestEmail() && !order.guestEmail()->trimmed().isEmpty())
        return order.guestEmail();
    return std::nullopt;
}

QCoro::Task<> orderPaymentFlow(QPointer<TableOrderScreen> screen,
                               RestaurantPaymentSheet::Options options,
                               std::optional<QString> checkId)
{
    // The container outlives every screen.
    ProviderContainer &container = screen->container();
    OrderPaymentStart start;
    if (checkId) {
        start = prepareCheckPayment(container, *checkId);
    } else {
        auto preparing = prepareOrderPayment(container, [screen] { return !screen.isNull(); });
        start = co_await std::move(preparing);
    }
    if (!screen)
        co_return;
    if (start.refusal) {
        screen->showError(*start.refusal);
        co_return;
    }
    if (!start.opening)
        co_return;
    const OrderPaymentOpening opening = *start.opening;

    OrderPaymentDisplay shown;
    shown.moment = OrderPaymentDisplayMoment::payment;
    shown.order = opening.order;
    shown.currency = opening.currency;
    shown.amountDueCents = opening.amountDueCents;
    auto showing = showOrderPaymentOnDisplay(container, std::move(shown));
    startDetached(std::move(showing), u"[Restaurant] payment display"_s);

    const QPointer<RestaurantPaymentSheet> sheet = new RestaurantPaymentSheet(
        *screen, opening, QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(options));
    auto running = showModal(sheet);
    co_await std::move(running);
    const bool completed = sheet && sheet->form().completed();
    if (sheet)
        sheet->deleteLater();
    if (!completed || !screen)
        co_return;

    if (orderPaymentRestaurantId(container) == opening.restaurantId) {
        RestaurantReceiptParams params;
        params.orderId = opening.order.id();
        params.orderNumber = opening.order.orderNumber();
        params.restaurantId = opening.restaurantId;
        params.customerEmail = orderPaymentEmail(opening.order);
        params.isOffline = opening.localOffline;
        auto receipt = showRestaurantReceiptCompletionDialog(container, std::move(params), screen);
        co_await std::move(receipt);
        if (!screen)
            co_return;
    }
    screen->leave();
}

QCoro::Task<> orderPaymentGuarded(QPointer<TableOrderScreen> screen,
                                  RestaurantPaymentSheet::Options options,
                                  std::optional<QString> checkId)
{
    screen->setProperty(kOrderPaymentRunning, true);
    auto paying = orderPaymentFlow(screen, std::move(options), std::move(checkId));
    co_await std::move(paying);
    if (screen)
        screen->setProperty(kOrderPaymentRunning, false);
}

} // namespace

void openOrderPayment(TableOrderScreen &screen)
{
    openOrderPaymentWith(screen, RestaurantPaymentSheet::Options());
}

void openOrderPaymentWith(TableOrderScreen &screen, RestaurantPaymentSheet::Options options,
                          std::optional<QString> checkId)
{
    if (!screen.container().read(currentOrderProvider).order ||
        screen.property(kOrderPaymentRunning).toBool())
        return;
    startDetached(orderPaymentGuarded(QPointer<TableOrderScreen>(&screen), std::move(options),
                                      std::move(checkId)),
                  u"[Restaurant] take payment"_s);
}

void openCheckPayment(TableOrderScreen &screen, const QString &checkId)
{
    openOrderPaymentWith(screen, RestaurantPaymentSheet::Options(), checkId);
}

} // namespace kelvra
