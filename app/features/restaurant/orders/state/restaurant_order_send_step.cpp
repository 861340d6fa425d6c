#include "features/restaurant/orders/state/restaurant_order_send_step.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/state/restaurant_order_failure.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include <exception>
#include <utility>

namespace kelvra {

// The intent's id and the key its send goes under (none: no ticket output needed).
struct CurrentOrderSendStep::Recorded {
    std::optional<RecordedSendIntent> intent;
    bool onDevice = false;
};

CurrentOrderSendStep::CurrentOrderSendStep(CurrentOrderStepHost &host, CurrentOrderFloor &floor,
                                           const CurrentOrderOrigin &origin, Parts parts)
    : m_host(host)
    , m_floor(floor)
    , m_origin(origin)
    , m_parts(std::move(parts))
{}

QCoro::Task<CurrentOrderSendStep::Recorded>
CurrentOrderSendStep::record(RestaurantOrderModel order, std::optional<QStringList> lineIds,
                             QString sendKey, bool replaceKey)
{
    if (!m_origin.restaurantBackend())
        co_return Recorded{};
    const LifeToken life = m_host.life();
    const std::shared_ptr<RestaurantPreparationPrintService> tickets = m_parts.tickets();
    const QString closed = m_parts.closedMessage;
    auto checking = m_origin.isOfflineOrder(order.id());
    const bool offline = co_await std::move(checking);
    if (!life)
        throw RestaurantOrderStateError(closed);
    const PreparationPrintKind kind = preparationSendKind(order);
    auto recording = tickets->recordKeyedSendIntent(std::move(order), std::move(lineIds), kind,
                                                    offline, std::move(sendKey), replaceKey);
    co_return Recorded{co_await std::move(recording), offline};
}

QCoro::Task<std::optional<QString>> CurrentOrderSendStep::recordCourse(RestaurantOrderModel before,
                                                                       QString courseId)
{
    const QStringList lineIds = unsentCourseLineIds(before, courseId);
    auto recording = record(std::move(before), lineIds, QString(), false);
    const Recorded recorded = co_await std::move(recording);
    co_return recorded.intent ? std::optional<QString>(recorded.intent->id) : std::nullopt;
}

QCoro::Task<std::optional<QStringList>>
CurrentOrderSendStep::complete(std::optional<QString> intentId, RestaurantOrderModel sentOrder)
{
    if (!intentId)
        co_return QStringList();
    const LifeToken life = m_host.life();
    const std::shared_ptr<RestaurantPreparationPrintService> tickets = m_parts.tickets();
    QString notice;
    // The answer left lines unfired: the kitchen never had them, so they are sent again.
    bool notSent = false;
    try {
        auto completing = tickets->completeSendIntent(*intentId, sentOrder);
        const PreparationPrintBatchResult result = co_await std::move(completing);
        const std::optional<QString> problems = preparationPrintProblems(result);
        if (!problems) {
            QStringList printed;
            for (const PreparationPrintJob &job : result.jobs)
                printed += job.lineIds;
            co_return printed;
        }
        throw RestaurantOrderStateError(*problems);
    } catch (const PreparationLinesNotSentError &lines) {
        notice = lines.notice();
        notSent = true;
    } catch (...) {
        notice = restaurantOrderFailureText(std::current_exception());
    }
    if (!life || m_parts.selectedStoreId() != sentOrder.storeId())
        co_return std::nullopt;
    if (!notSent)
        notice = m_parts.printingNoticePrefix + notice + m_parts.printingNoticeSuffix;
    const CurrentOrderState &state = m_host.current();
    if (state.order && state.order->id() == sentOrder.id()) {
        CurrentOrderState::Changes changes;
        changes.error = notice;
        changes.canRetrySend = notSent;
        m_host.publish(state.copyWith(changes));
    }
    m_parts.notePrintingProblem(sentOrder.id(), notice);
    co_return std::nullopt;
}

QCoro::Task<> CurrentOrderSendStep::submit()
{
    const CurrentOrderState &state = m_host.current();
    if (!state.order || state.isSaving || !m_host.modifiable() || !state.order->hasUnsentItems())
        co_return;
    const LifeToken life = m_host.life();
    const RestaurantOrderModel order = *state.order;
    m_host.startSaving();
    const auto repository = m_parts.repository;
    std::optional<QString> intentId;
    OrderMutationResult result;
    // One key for these lines until a definite answer; after a restart the intent's. A
    // banquet's unsent lines are fingerprinted on the pool.
    auto fingerprinting = runInThreadPool([order] { return preparationSendFingerprint(order); });
    const QString fingerprint = co_await std::move(fingerprinting);
    if (!life)
        co_return;
    const RetainedSendKey::Offer offer = m_pendingSend.offerFor(fingerprint);
    bool onDevice = false;
    try {
        auto recording = record(order, std::nullopt, offer.key, offer.held);
        const Recorded recorded = co_await std::move(recording);
        if (!life)
            co_return;
        const std::optional<RecordedSendIntent> &intent = recorded.intent;
        onDevice = recorded.onDevice;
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
        // No ticket to wait for: the answer ends the send, shown in one publish.
        if (!intentId) {
            changes.isSaving = false;
            if (onDevice)
                changes.localSend = localSendReport(order, QStringList());
        }
        m_host.publish(m_host.current().copyWith(changes));
        if (result.table)
            m_floor.applyTable(*result.table);
        if (!intentId)
            co_return;
    } catch (...) {
        if (!life)
            co_return;
        CurrentOrderState::Changes changes;
        changes.isSaving = false;
        changes.error = restaurantOrderError(std::current_exception());
        changes.canRetrySend = true;
        m_host.publish(m_host.current().copyWith(changes));
        co_return;
    }
    auto completing = complete(intentId, result.order);
    const std::optional<QStringList> printed = co_await std::move(completing);
    if (!life)
        co_return;
    if (onDevice && printed) {
        // No kitchen display hears of a send kept here: only what a ticket took reached it.
        CurrentOrderState::Changes changes;
        changes.localSend = localSendReport(order, *printed);
        m_host.publish(m_host.current().copyWith(changes));
    }
    m_host.finishSaving();
}

} // namespace kelvra
