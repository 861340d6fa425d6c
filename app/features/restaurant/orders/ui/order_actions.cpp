#include "features/restaurant/orders/ui/order_actions.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/order_action_forms.h"
#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/ui/order_action_dialogs.h"
#include "features/restaurant/orders/ui/order_check_actions.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/shared_result.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/customer_display_settings_visit.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>

#include <any>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcOrderActions, "kelvra.restaurant.order_actions.ui")

using OrderActionsScreen = QPointer<TableOrderScreen>;

std::shared_ptr<CurrentOrderNotifier> orderActionsHolder(TableOrderScreen &screen)
{
    return screen.container().notifier(currentOrderProvider);
}

// Says why the change cannot run now, after `failedPrefix`; true when it can.
bool orderActionsMayRun(TableOrderScreen &screen, const QString &failedPrefix,
                        bool finishedAllowed = false)
{
    const std::optional<QString> refusal =
        orderChangeRefusal(screen.container().read(currentOrderProvider), finishedAllowed);
    if (refusal)
        screen.showError(failedPrefix + *refusal);
    return !refusal;
}

// Read after the holder's action: none means it went through.
std::optional<QString> orderActionsError(TableOrderScreen &screen)
{
    return screen.container().read(currentOrderProvider).error;
}

QCoro::Task<> orderActionsCancel(OrderActionsScreen screen)
{
    auto asking =
        confirm(screen, order_action_text::cancelTitle(), order_action_text::cancelMessage(),
                order_action_text::cancelOrder(), order_action_text::keepOrder(), true);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !screen)
        co_return;
    if (!orderActionsMayRun(*screen, order_action_text::cancelFailedPrefix(), true))
        co_return;
    // The screen closes only once the cancellation is confirmed: a refused one leaves the guests
    // at their open order, and the screen with them.
    auto cancelling = orderActionsHolder(*screen)->cancelOrder();
    co_await std::move(cancelling);
    if (!screen)
        co_return;
    if (const std::optional<QString> error = orderActionsError(*screen)) {
        screen->showError(order_action_text::cancelFailedPrefix() + *error);
        co_return;
    }
    screen->leave();
}

QCoro::Task<> orderActionsSplit(OrderActionsScreen screen)
{
    auto asking = showOrderSplitDialog(screen);
    const std::optional<OrderSplitRequest> request = co_await std::move(asking);
    if (!request || !screen)
        co_return;
    if (!orderActionsMayRun(*screen, order_action_text::splitFailed() + u": "_s, true))
        co_return;
    auto splitting = orderActionsHolder(*screen)->splitOrder(request->count, request->splitType);
    const std::optional<QList<RestaurantOrderModel>> checks = co_await std::move(splitting);
    if (!screen)
        co_return;
    if (!checks) {
        const std::optional<QString> error = orderActionsError(*screen);
        screen->showError(error ? order_action_text::splitFailed() + u": "_s + *error
                                : order_action_text::splitFailed());
        co_return;
    }
    screen->showMessage(orderSplitDoneMessage(checks->size()));
}

QCoro::Task<> orderActionsTransfer(OrderActionsScreen screen)
{
    const std::optional<RestaurantOrderModel> order = screen->state().order();
    if (!order)
        co_return;
    const QList<TableModel> candidates = orderTransferCandidates(
        screen->container().read(floorPlanProvider).tables, order->tableId());
    if (candidates.isEmpty()) {
        screen->showError(order_action_text::noTransferTables());
        co_return;
    }
    auto asking = showOrderTransferDialog(screen, candidates);
    const std::optional<TableModel> table = co_await std::move(asking);
    if (!table || !screen)
        co_return;
    if (!orderActionsMayRun(*screen, order_action_text::transferFailedPrefix(), true))
        co_return;
    auto moving = orderActionsHolder(*screen)->transferToTable(table->id());
    co_await std::move(moving);
    if (!screen)
        co_return;
    if (const std::optional<QString> error = orderActionsError(*screen)) {
        screen->showError(order_action_text::transferFailedPrefix() + *error);
        co_return;
    }
    screen->showMessage(order_action_text::transferredPrefix() + table->name());
    screen->leave();
}

QCoro::Task<> orderActionsTip(OrderActionsScreen screen)
{
    if (!screen->state().order())
        co_return;
    auto loading = loadOrderTipPresets(screen->container());
    const QList<int> presets = co_await std::move(loading);
    if (!screen)
        co_return;
    const std::optional<RestaurantOrderModel> order = screen->state().order();
    if (!order)
        co_return;
    auto asking = showOrderTipDialog(screen, presets, orderActionTotal(*order));
    const std::optional<QString> typed = co_await std::move(asking);
    if (!typed || !screen)
        co_return;
    const std::optional<Money> amount = parseOrderTip(*typed);
    if (!amount) {
        screen->showError(order_action_text::invalidTip());
        co_return;
    }
    if (!orderActionsMayRun(*screen, order_action_text::tipFailedPrefix()))
        co_return;
    auto tipping = orderActionsHolder(*screen)->addTip(*amount);
    co_await std::move(tipping);
    if (!screen)
        co_return;
    if (const std::optional<QString> error = orderActionsError(*screen)) {
        screen->showError(order_action_text::tipFailedPrefix() + *error);
        co_return;
    }
    screen->showMessage(order_action_text::tipAdded());
}

QCoro::Task<> orderActionsDiscount(OrderActionsScreen screen)
{
    auto asking = showOrderDiscountDialog(screen);
    const std::optional<OrderDiscountInput> input = co_await std::move(asking);
    if (!input || !screen)
        co_return;
    const std::optional<RestaurantOrderModel> order = screen->state().order();
    if (!order)
        co_return;
    const std::optional<OrderDiscountRequest> request =
        orderDiscountRequest(input->type, input->value, input->reason, orderActionTotal(*order));
    if (!request) {
        screen->showError(order_action_text::invalidDiscount());
        co_return;
    }
    if (!orderActionsMayRun(*screen, order_action_text::discountFailedPrefix()))
        co_return;
    auto applying = orderActionsHolder(*screen)->applyDiscount(request->name, request->reason,
                                                               request->type, request->value);
    co_await std::move(applying);
    if (!screen)
        co_return;
    if (const std::optional<QString> error = orderActionsError(*screen)) {
        screen->showError(order_action_text::discountFailedPrefix() + *error);
        co_return;
    }
    screen->showMessage(order_action_text::discountApplied());
}

void orderActionsRun(TableOrderScreen &screen, OrderActionEntry entry)
{
    const OrderActionsScreen self(&screen);
    switch (entry) {
    case OrderActionEntry::previewCheck:
        previewOrderCheck(screen);
        return;
    case OrderActionEntry::emailCheck:
        emailOrderCheck(screen);
        return;
    case OrderActionEntry::printCheck:
        printOrderCheck(screen);
        return;
    case OrderActionEntry::applyDiscount:
        startDetached(orderActionsDiscount(self), u"order actions discount"_s);
        return;
    case OrderActionEntry::addTip:
        startDetached(orderActionsTip(self), u"order actions tip"_s);
        return;
    case OrderActionEntry::transfer:
        startDetached(orderActionsTransfer(self), u"order actions transfer"_s);
        return;
    case OrderActionEntry::splitCheck:
        startDetached(orderActionsSplit(self), u"order actions split"_s);
        return;
    case OrderActionEntry::cancelOrder:
        startDetached(orderActionsCancel(self), u"order actions cancel"_s);
        return;
    }
}

QCoro::Task<> orderActionsSheet(OrderActionsScreen screen, QList<OrderActionSheetEntry> entries)
{
    auto asking = showOrderActionsSheet(screen, std::move(entries));
    const std::optional<OrderActionEntry> chosen = co_await std::move(asking);
    if (!chosen || !screen)
        co_return;
    orderActionsRun(*screen, *chosen);
}

QCoro::Task<> orderActionsPublishCurrent(OrderActionsScreen screen)
{
    if (!screen)
        co_return;
    auto publishing = publishOrderOnCustomerDisplay(screen->container(), screen->state().order());
    co_await std::move(publishing);
}

// True while the page pushed at `index` is still there.
bool orderActionsVisiting(const QPointer<Router> &router, std::size_t index)
{
    return router && router->stack().size() > index &&
           router->stack().at(index).state.name == orderCustomerDisplaySettingsRoute();
}

QCoro::Task<> orderActionsDisplaySettings(OrderActionsScreen screen)
{
    const QPointer<Router> router(&screen->router());
    CustomerDisplaySettingsVisit visit;
    visit.onDisplayOpened = [screen] { return orderActionsPublishCurrent(screen); };
    const std::size_t below = router->stack().size();
    try {
        router->pushNamed(orderCustomerDisplaySettingsRoute(), {}, {}, std::any(std::move(visit)));
    } catch (const std::exception &failure) {
        qCWarning(lcOrderActions).noquote()
            << u"Customer display settings cannot open: "_s + QString::fromUtf8(failure.what());
        co_return;
    }
    if (router->stack().size() <= below)
        co_return;
    const std::size_t index = router->stack().size() - 1;
    // The order screen holds the router while it has unsaved lines; the settings page above it
    // must still be able to go back to it.
    router->setLeaveGuard(screen, [router, index, state = &screen->state()] {
        const bool onTop =
            orderActionsVisiting(router, index) && router->stack().size() == index + 1;
        return onTop || state->mayLeave();
    });

    auto back = std::make_shared<SharedResult<void>>();
    const auto settle = [router, index, back] {
        if (!orderActionsVisiting(router, index))
            back->setDone();
    };
    const QMetaObject::Connection moved = QObject::connect(
        router, &Router::changed, router, [settle](const RouterState &) { settle(); });
    const QMetaObject::Connection gone =
        QObject::connect(screen, &QObject::destroyed, [back] { back->setDone(); });
    settle();
    co_await back->wait();
    QObject::disconnect(moved);
    QObject::disconnect(gone);
    if (!screen)
        co_return;
    if (isCustomerDisplayOpen(screen->container())) {
        publishOrderToCustomerDisplay(*screen, screen->state().order());
        co_return;
    }
    screen->showError(order_action_text::displayNotOpen());
}

} // namespace

void showOrderActions(TableOrderScreen &screen)
{
    const std::optional<RestaurantOrderModel> order = screen.state().order();
    if (!order)
        return;
    startDetached(orderActionsSheet(OrderActionsScreen(&screen), orderActionSheetEntries(*order)),
                  u"order actions sheet"_s);
}

void openOrderCustomerDisplaySettings(TableOrderScreen &screen)
{
    startDetached(orderActionsDisplaySettings(OrderActionsScreen(&screen)),
                  u"order customer display settings"_s);
}

void publishOrderToCustomerDisplay(TableOrderScreen &screen,
                                   const std::optional<RestaurantOrderModel> &order)
{
    startDetached(publishOrderOnCustomerDisplay(screen.container(), order),
                  u"order customer display"_s);
}

} // namespace kelvra
