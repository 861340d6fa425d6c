// Sending to preparation: the intent written ahead of the send, the send, the table the server
// answers with, then the tickets. A failure up to the send lets the screen offer to send
// again; a printing failure after it leaves the order sent and says not to resend.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/restaurant_order_send.h"
#include "foundation/state/provider_container.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<bool> CurrentOrderNotifier::isOfflineOrder(QString orderId)
{
    if (!restaurantBackend())
        co_return false;
    const std::shared_ptr<RestaurantOfflineSales> engine =
        m_container.read(restaurantOfflineSalesProvider);
    auto lookup = engine->draft(orderId);
    const std::optional<Json> record = co_await std::move(lookup);
    co_return record.has_value();
}

QCoro::Task<std::optional<RecordedSendIntent>>
CurrentOrderNotifier::recordPreparationIntent(RestaurantOrderModel order,
                                              std::optional<QStringList> lineIds, QString sendKey,
                                              bool replaceKey)
{
    if (!restaurantBackend())
        co_return std::nullopt;
    const LifeToken life = lifeToken();
    const std::shared_ptr<RestaurantPreparationPrintService> tickets =
        m_container.read(restaurantPreparationPrintServiceProvider);
    auto checking = isOfflineOrder(order.id());
    const bool offline = co_await std::move(checking);
    if (!life)
        throw RestaurantOrderStateError(u"The order screen was closed."_s);
    const PreparationPrintKind kind = preparationSendKind(order);
    auto recording = tickets->recordKeyedSendIntent(std::move(order), std::move(lineIds), kind,
                                                    offline, std::move(sendKey), replaceKey);
    co_return co_await std::move(recording);
}

QCoro::Task<> CurrentOrderNotifier::completePreparationIntent(std::optional<QString> intentId,
                                                              RestaurantOrderModel sentOrder)
{
    if (!intentId)
        co_return;
    const LifeToken life = lifeToken();
    const std::shared_ptr<RestaurantPreparationPrintService> tickets =
        m_container.read(restaurantPreparationPrintServiceProvider);
    QString notice;
    try {
        auto completing = tickets->completeSendIntent(*intentId, sentOrder);
        const PreparationPrintBatchResult result = co_await std::move(completing);
        const std::optional<QString> problems = preparationPrintProblems(result);
        if (!problems)
            co_return;
        throw RestaurantOrderStateError(*problems);
    } catch (...) {
        notice = printingNoticePrefix() + restaurantOrderFailureText(std::current_exception()) +
                 printingNoticeSuffix();
    }
    if (!life || selectedStoreId() != sentOrder.storeId())
        co_return;
    if (state().order && state().order->id() == sentOrder.id()) {
        CurrentOrderState::Changes changes;
        changes.error = notice;
        changes.canRetrySend = false;
        setState(state().copyWith(changes));
    }
    const auto errors = m_container.notifier(restaurantPreparationOrderErrorsProvider);
    QMap<QString, QString> next = errors->state();
    next.insert(sentOrder.id(), notice);
    errors->set(std::move(next));
}

QCoro::Task<> CurrentOrderNotifier::submitOrder()
{
    if (!state().order || state().isSaving || !modifiable() || !state().order->hasUnsentItems())
        co_return;
    const LifeToken life = lifeToken();
    const RestaurantOrderModel order = *state().order;
    startSaving();
    const auto repository = m_repository;
    std::optional<QString> intentId;
    OrderMutationResult result;
    // One key for these lines until a definite answer; after a restart the intent's.
    const RetainedSendKey::Offer offer = m_pendingSend.offerFor(preparationSendFingerprint(order));
    try {
        auto recording = recordPreparationIntent(order, std::nullopt, offer.key, offer.held);
        const std::optional<RecordedSendIntent> intent = co_await std::move(recording);
        if (!life)
            co_return;
        const QString sendKey = intent && !intent->sendKey.isEmpty() ? intent->sendKey : offer.key;
        m_pendingSend.hold(sendKey);
        if (intent)
            intentId = intent->id;
        std::exception_ptr failure;
        try {
            auto sending = repository->submitOrder(order.id(), sendKey);
            result = co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!life)
            co_return;
        m_pendingSend.settle(failure);
        if (failure)
            std::rethrow_exception(failure);
        CurrentOrderState::Changes changes;
        changes.order = result.order;
        setState(state().copyWith(changes));
        if (result.table)
            applyTable(*result.table);
    } catch (...) {
        if (!life)
            co_return;
        CurrentOrderState::Changes changes;
        changes.isSaving = false;
        changes.error = restaurantOrderError(std::current_exception());
        changes.canRetrySend = true;
        setState(state().copyWith(changes));
        co_return;
    }
    auto completing = completePreparationIntent(intentId, result.order);
    co_await std::move(completing);
    if (!life)
        co_return;
    finishSaving();
}

QCoro::Task<> CurrentOrderNotifier::fireCourse(QString courseId)
{
    const LifeToken life = lifeToken();
    const std::optional<RestaurantOrderModel> before = state().order;
    auto intent = std::make_shared<std::optional<QString>>();
    const auto self = this;
    auto running = runOrderAction(
        [self, before, courseId, intent](std::shared_ptr<RestaurantOrderApi> api,
                                         QString orderId) -> QCoro::Task<RestaurantOrderModel> {
            if (before) {
                auto recording =
                    self->recordPreparationIntent(*before, unsentCourseLineIds(*before, courseId));
                const std::optional<RecordedSendIntent> recorded = co_await std::move(recording);
                if (recorded)
                    *intent = recorded->id;
            }
            auto firing = api->fireCourse(orderId, courseId);
            co_return co_await std::move(firing);
        });
    co_await std::move(running);
    if (!life || state().error)
        co_return;
    if (before && state().order) {
        CurrentOrderState::Changes saving;
        saving.isSaving = true;
        setState(state().copyWith(saving));
        auto completing = completePreparationIntent(*intent, *state().order);
        co_await std::move(completing);
        if (!life)
            co_return;
        finishSaving();
    }
    auto refreshing = m_container.notifier(floorPlanProvider)->refresh();
    co_await std::move(refreshing);
}

} // namespace kelvra
