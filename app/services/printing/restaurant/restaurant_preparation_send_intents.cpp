// Send intents: written before a send, completed once the send's lines are confirmed, and
// recovered at every synchronisation pass.
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/api/restaurant/kitchen_api.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"

#include <QtCore/QSet>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// An intent that has been settled this long ago is history, not work: the next write drops it.
constexpr qint64 kSendIntentRetentionDays = 30;

const QString kSendIntentNoConfirmation =
    u"The order response has not confirmed any recorded line as sent. The intent remains "
    u"pending for recovery."_s;
const QString kSendIntentOfflineSnapshotInvalid = u"Invalid offline station output snapshot."_s;

// The failed and uncertain tickets' messages, as the intent keeps them.
QString sendIntentFailures(const PreparationPrintBatchResult &batch)
{
    QStringList messages;
    for (const PreparationPrintJob &job : batch.jobs)
        if ((job.status == PreparationPrintStatus::failed ||
             job.status == PreparationPrintStatus::uncertain) &&
            job.message)
            messages << *job.message;
    return messages.join(u' ');
}

// The order's notice when a recovery pass leaves a ticket for someone to check: its lines did
// reach the kitchen, only their paper is in doubt.
QString sendIntentAttention(const QString &problem)
{
    return u"Preparation printing needs attention. "_s + problem +
           u" Check Print activity before reprinting; do not resend the order."_s;
}

// The order's notice when the order still holds the send's lines unfired: the kitchen never
// had them, and a send of the order sends them (under the intent's own key). `printProblem`:
// the failed or uncertain tickets of the lines that did go, when any.
QString sendIntentNotSentNotice(const PreparationSendIntent &intent, const QStringList &lineIds,
                                const QString &printProblem = QString())
{
    QStringList lines;
    for (const QString &lineId : lineIds) {
        for (const RestaurantOrderItemModel &item : intent.items) {
            if (item.id() != lineId)
                continue;
            lines << QString::number(item.quantity()) + u" \u00d7 "_s + item.menuItemName();
            break;
        }
    }
    QString notice =
        u"Not sent to the kitchen: "_s + lines.join(u", "_s) + u". Send the order again."_s;
    if (!printProblem.isEmpty())
        notice += u" Printing of the items sent needs attention: "_s + printProblem +
                  u" Check Print activity before reprinting them."_s;
    return notice;
}

// The order's notice when recovery could not read what the order holds: either may be true.
QString sendIntentUncheckedNotice(const QString &problem)
{
    return u"Preparation send could not be checked. "_s + problem +
           u" Send again any items the order still lists as new; check Print activity before "
           u"reprinting the others."_s;
}

// The notice of a send that found lines unfired, when that is what `failure` is.
std::optional<QString> sendIntentNotSentOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PreparationLinesNotSentError &notSent) {
        return notSent.notice();
    } catch (...) {
        return std::nullopt;
    }
}

QList<KitchenStationModel> sendIntentStations(const PreparationSendIntent &intent)
{
    QList<KitchenStationModel> stations;
    for (const Json &station : intent.stationOutputSnapshot)
        stations << KitchenStationModel::fromJson(station);
    return stations;
}

QStringList sendIntentSorted(QStringList ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

void sendIntentReplace(QList<PreparationSendIntent> &intents, const PreparationSendIntent &intent)
{
    for (PreparationSendIntent &stored : intents) {
        if (stored.id == intent.id) {
            stored = intent;
            return;
        }
    }
    intents.append(intent);
}

} // namespace

QCoro::Task<std::optional<QString>> RestaurantPreparationPrintService::recordSendIntent(
    RestaurantOrderModel order, std::optional<QStringList> lineIds, PreparationPrintKind kind,
    bool offlineLocalSend)
{
    const auto self = shared_from_this();
    auto recording = recordKeyedSendIntent(std::move(order), std::move(lineIds), kind,
                                           offlineLocalSend, QString(), false);
    const std::optional<RecordedSendIntent> recorded = co_await std::move(recording);
    co_return recorded ? std::optional<QString>(recorded->id) : std::nullopt;
}

QCoro::Task<std::optional<RecordedSendIntent>>
RestaurantPreparationPrintService::recordKeyedSendIntent(RestaurantOrderModel order,
                                                         std::optional<QStringList> lineIds,
                                                         PreparationPrintKind kind,
                                                         bool offlineLocalSend, QString sendKey,
                                                         bool replaceKey)
{
    const auto self = shared_from_this();
    const QString restaurantId = restaurantIdOrThrow();
    if (order.storeId() != restaurantId)
        throw RestaurantOrderStateError(u"The order does not belong to the selected restaurant."_s);

    QList<RestaurantOrderItemModel> picked;
    if (lineIds) {
        const QSet<QString> requested(lineIds->cbegin(), lineIds->cend());
        for (const RestaurantOrderItemModel &item : order.items())
            if (requested.contains(item.id()))
                picked << item;
        if (picked.isEmpty())
            throw std::invalid_argument("There are no pending preparation lines to record.");
        if (picked.size() != requested.size())
            throw std::invalid_argument("The requested preparation line IDs were not found.");
    } else {
        for (const RestaurantOrderItemModel &item : order.items())
            if (!item.isFired() && item.status() == OrderItemStatus::pending &&
                item.courseStatus() != u"held"_s)
                picked << item;
        if (picked.isEmpty())
            throw std::invalid_argument("There are no pending preparation lines to record.");
    }
    if (offlineLocalSend) {
        picked.removeIf(
            [](const RestaurantOrderItemModel &item) { return !item.requiresKitchen(); });
        if (picked.isEmpty())
            co_return std::nullopt;
    }
    QStringList ids;
    for (const RestaurantOrderItemModel &item : picked) {
        if (item.id().trimmed().isEmpty())
            throw std::invalid_argument("Every preparation line must have a stable ID.");
        ids << item.id();
    }
    ids = sendIntentSorted(ids);
    const QString intentId =
        u"intent-"_s + stablePreparationJobId(ids, kind, order.id(), restaurantId, u"send"_s);

    auto loading = stationOutputPolicies(restaurantId, order.id(), offlineLocalSend);
    const QMap<QString, KitchenStationModel> policies = co_await std::move(loading);
    ensureRestaurant(restaurantId);
    if (paperless(policies.values()))
        co_return std::nullopt;
    if (offlineLocalSend) {
        const bool allOnDisplay =
            std::all_of(picked.cbegin(), picked.cend(), [&](const RestaurantOrderItemModel &item) {
                if (!item.prepStationId())
                    return false;
                const auto station = policies.constFind(*item.prepStationId());
                return station != policies.cend() && station->showsOnKds();
            });
        if (allOnDisplay)
            co_return std::nullopt;
    }

    auto reading = readSendIntents(restaurantId);
    QList<PreparationSendIntent> intents = co_await std::move(reading);
    for (PreparationSendIntent &stored : intents) {
        if (stored.id != intentId)
            continue;
        if (sendKey.isEmpty() || stored.sendKey == sendKey || (stored.sendKey && !replaceKey))
            co_return RecordedSendIntent{intentId, stored.sendKey.value_or(sendKey)};
        stored.sendKey = sendKey;
        auto rewriting = writeSendIntents(restaurantId, std::move(intents));
        co_await std::move(rewriting);
        ensureRestaurant(restaurantId);
        co_return RecordedSendIntent{intentId, sendKey};
    }

    PreparationSendIntent intent;
    intent.id = intentId;
    intent.restaurantId = restaurantId;
    intent.orderId = order.id();
    intent.beforeOrder = order;
    intent.lineIds = ids;
    intent.items = picked;
    intent.kind = kind;
    intent.offlineLocalSend = offlineLocalSend;
    intent.createdAt = m_setup.clock->now();
    if (!sendKey.isEmpty())
        intent.sendKey = sendKey;
    for (const KitchenStationModel &station : policies)
        intent.stationOutputSnapshot << station.toJson();
    // An open send of the order whose lines still to print are all in this one (the lines of
    // a send that stopped, sent again with more): this one prints them, so that one is done,
    // never a second ticket for the same lines.
    const QSet<QString> covered(ids.cbegin(), ids.cend());
    for (PreparationSendIntent &stored : intents) {
        if (stored.completed || stored.orderId != order.id())
            continue;
        const bool takenOver =
            std::all_of(stored.lineIds.cbegin(), stored.lineIds.cend(), [&](const QString &line) {
                return stored.attemptedLineIds.contains(line) || covered.contains(line);
            });
        if (!takenOver)
            continue;
        PreparationSendIntentChanges changes;
        changes.completed = true;
        changes.clearError = true;
        changes.clearNotice = true;
        stored = stored.copyWith(changes);
    }
    intents.append(std::move(intent));
    auto writing = writeSendIntents(restaurantId, std::move(intents));
    co_await std::move(writing);
    ensureRestaurant(restaurantId);
    co_return RecordedSendIntent{intentId, sendKey};
}

QCoro::Task<PreparationPrintBatchResult> RestaurantPreparationPrintService::completeSendIntent(
    QString intentId, RestaurantOrderModel sentOrder, QMap<QString, QString> resolvedLineIds)
{
    const auto self = shared_from_this();
    const QString restaurantId = restaurantIdOrThrow();
    auto reading = readSendIntents(restaurantId);
    const QList<PreparationSendIntent> intents = co_await std::move(reading);
    std::optional<PreparationSendIntent> found;
    for (const PreparationSendIntent &stored : intents)
        if (stored.id == intentId)
            found = stored;
    if (!found)
        throw RestaurantOrderStateError(intentNotFoundMessage());
    const PreparationSendIntent intent = *found;
    if (intent.completed) {
        PreparationPrintBatchResult done;
        done.duplicate = true;
        co_return done;
    }
    if (sentOrder.id() != intent.orderId || sentOrder.storeId() != restaurantId)
        throw RestaurantOrderStateError(
            u"The response order does not match the recorded preparation send."_s);

    const QList<KitchenStationModel> snapshot = sendIntentStations(intent);
    if (paperless(snapshot)) {
        auto retiring = retirePaperlessIntent(restaurantId, intent);
        co_await std::move(retiring);
        co_return PreparationPrintBatchResult{};
    }
    QMap<QString, KitchenStationModel> stationById;
    for (const KitchenStationModel &station : snapshot)
        stationById.insert(station.id(), station);

    const SendIntentLines lines = sendIntentLines(intent, sentOrder.items(), resolvedLineIds);
    PreparationStationRouting routing;
    if (!intent.offlineLocalSend) {
        const QList<RestaurantOrderItemModel> routed = sendIntentRoutedLines(lines);
        if (!routed.isEmpty()) {
            auto resolving = resolveServerStations(routed, false, sentOrder);
            routing = co_await std::move(resolving);
            ensureRestaurant(restaurantId);
        }
    }
    SendIntentPrint print = sendIntentPrint(intent, lines, routing, stationById);
    QSet<QString> &handled = print.handled;
    const QList<RestaurantOrderItemModel> &toPrint = print.toPrint;
    const QMap<QString, QString> &itemToLine = print.itemToLine;
    const QMap<QString, QString> &resolved = print.resolved;

    const auto storeIntent = [self, restaurantId](PreparationSendIntent next) -> QCoro::Task<> {
        auto rereading = self->readSendIntents(restaurantId);
        QList<PreparationSendIntent> stored = co_await std::move(rereading);
        sendIntentReplace(stored, next);
        auto writing = self->writeSendIntents(restaurantId, std::move(stored));
        co_await std::move(writing);
    };

    if (!toPrint.isEmpty()) {
        std::exception_ptr failure;
        PreparationPrintBatchResult batch;
        try {
            auto printing = printOrder(toPrint, intent.kind, intent.offlineLocalSend, sentOrder,
                                       itemToLine, snapshot);
            batch = co_await std::move(printing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            const QString text = preparationFailureText(failure);
            PreparationSendIntentChanges changes;
            changes.resolvedLineIds = resolved;
            changes.lastError = text;
            changes.notice = text;
            auto storing = storeIntent(intent.copyWith(changes));
            co_await std::move(storing);
            ensureRestaurant(restaurantId);
            setOrderError(intent.orderId, text);
            std::rethrow_exception(failure);
        }
        for (const RestaurantOrderItemModel &item : toPrint)
            handled.insert(itemToLine.value(item.id(), item.id()));
        QStringList unsent;
        for (const QString &lineId : intent.lineIds)
            if (!handled.contains(lineId))
                unsent << lineId;
        std::optional<QString> lastError;
        if (batch.hasFailures()) {
            lastError = sendIntentFailures(batch);
        } else if (!unsent.isEmpty()) {
            lastError =
                u"Waiting for server confirmation of line(s): "_s + unsent.join(u", "_s) + u'.';
        }
        // Lines the order still holds unfired never reached the kitchen: staff send them again.
        const QStringList unfired = sendIntentUnsentLineIds(intent, lines);
        std::optional<QString> notice = lastError;
        if (!unfired.isEmpty())
            notice = sendIntentNotSentNotice(
                intent, unfired, batch.hasFailures() ? sendIntentFailures(batch) : QString());
        PreparationSendIntentChanges changes;
        changes.attemptedLineIds = sendIntentSorted(QStringList(handled.cbegin(), handled.cend()));
        changes.resolvedLineIds = resolved;
        changes.completed = unsent.isEmpty();
        changes.lastError = lastError;
        changes.clearError = !lastError;
        changes.notice = notice;
        changes.clearNotice = !notice;
        auto storing = storeIntent(intent.copyWith(changes));
        co_await std::move(storing);
        ensureRestaurant(restaurantId);
        setOrderError(intent.orderId, notice);
        if (!unsent.isEmpty()) {
            const QString pending =
                u"Preparation send intent remains pending for unsent/unconfirmed lines: "_s +
                unsent.join(u", "_s) + u'.';
            if (!unfired.isEmpty())
                throw PreparationLinesNotSentError(pending, *notice);
            throw RestaurantOrderStateError(pending);
        }
        co_return batch;
    }

    const bool allHandled =
        std::all_of(intent.lineIds.cbegin(), intent.lineIds.cend(),
                    [&](const QString &lineId) { return handled.contains(lineId); });
    if (!allHandled) {
        const QStringList unfired = sendIntentUnsentLineIds(intent, lines);
        const QString notice = unfired.isEmpty() ? kSendIntentNoConfirmation
                                                 : sendIntentNotSentNotice(intent, unfired);
        PreparationSendIntentChanges changes;
        // The lines that need no ticket from here are done with, so a send of the others
        // alone takes this one over.
        changes.attemptedLineIds = sendIntentSorted(QStringList(handled.cbegin(), handled.cend()));
        changes.resolvedLineIds = resolved;
        changes.lastError = kSendIntentNoConfirmation;
        changes.notice = notice;
        auto storing = storeIntent(intent.copyWith(changes));
        co_await std::move(storing);
        ensureRestaurant(restaurantId);
        setOrderError(intent.orderId, notice);
        if (!unfired.isEmpty())
            throw PreparationLinesNotSentError(kSendIntentNoConfirmation, notice);
        throw RestaurantOrderStateError(kSendIntentNoConfirmation);
    }
    PreparationSendIntentChanges changes;
    changes.attemptedLineIds = sendIntentSorted(QStringList(handled.cbegin(), handled.cend()));
    changes.resolvedLineIds = resolved;
    changes.completed = true;
    changes.clearError = true;
    changes.clearNotice = true;
    auto storing = storeIntent(intent.copyWith(changes));
    co_await std::move(storing);
    ensureRestaurant(restaurantId);
    setOrderError(intent.orderId, std::nullopt);
    co_return PreparationPrintBatchResult{};
}

QCoro::Task<QList<PreparationPrintBatchResult>>
RestaurantPreparationPrintService::recoverSendIntents()
{
    const auto self = shared_from_this();
    const QString restaurantId = restaurantIdOrThrow();
    auto reading = readSendIntents(restaurantId);
    const QList<PreparationSendIntent> intents = co_await std::move(reading);
    QList<PreparationPrintBatchResult> batches;
    QStringList problems;
    for (const PreparationSendIntent &listed : intents) {
        if (listed.completed)
            continue;
        // A copy: the list above stays, but nothing refers into it across a wait.
        const PreparationSendIntent intent = listed;
        std::exception_ptr failure;
        std::optional<RestaurantOrderModel> order;
        try {
            if (paperless(sendIntentStations(intent))) {
                auto retiring = retirePaperlessIntent(restaurantId, intent);
                co_await std::move(retiring);
                batches << PreparationPrintBatchResult{};
                continue;
            }
            if (intent.offlineLocalSend) {
                auto local = m_setup.database->restaurantOrderDao().getOrder(intent.orderId);
                order = co_await std::move(local);
                if (!order) {
                    auto retained = offlineOutboxOrder(restaurantId, intent.orderId);
                    order = co_await std::move(retained);
                }
            } else {
                auto fetching = m_setup.orders()->getOrder(intent.orderId);
                order = co_await std::move(fetching);
            }
            if (!order)
                throw RestaurantOrderStateError(
                    u"The recorded order is not available for recovery."_s);
            auto completing = completeSendIntent(intent.id, *order, intent.resolvedLineIds);
            const PreparationPrintBatchResult batch = co_await std::move(completing);
            // Completed, but a ticket failed or may already be on paper: a recovery pass has
            // no send screen to word it, so the order's notice says where to look.
            if (batch.hasFailures()) {
                const QString notice = sendIntentAttention(sendIntentFailures(batch));
                auto saving = saveSendIntentError(restaurantId, intent.id, std::nullopt, notice);
                co_await std::move(saving);
                ensureRestaurant(restaurantId);
                setOrderError(intent.orderId, notice);
            }
            batches << batch;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            continue;
        const QString text = preparationFailureText(failure);
        problems << intent.orderId + u" ("_s + intent.id + u"): "_s + text;
        // What the order shows decides the advice: lines it still holds unfired never reached
        // the kitchen; once they are fired only their tickets are in doubt.
        QString notice = sendIntentUncheckedNotice(text);
        if (const std::optional<QString> notSent = sendIntentNotSentOf(failure)) {
            notice = *notSent;
        } else if (order) {
            const QStringList unsent = sendIntentUnsentLineIds(
                intent, sendIntentLines(intent, order->items(), intent.resolvedLineIds));
            notice = unsent.isEmpty() ? sendIntentAttention(text)
                                      : sendIntentNotSentNotice(intent, unsent);
        }
        try {
            auto saving = saveSendIntentError(restaurantId, intent.id, text, notice);
            co_await std::move(saving);
        } catch (...) {
            // The problem is reported below either way; the stored copy is only a hint.
        }
        ensureRestaurant(restaurantId);
        setOrderError(intent.orderId, notice);
    }
    if (!problems.isEmpty())
        throw RestaurantOrderStateError(u"Preparation send recovery needs attention: "_s +
                                        problems.join(u" | "_s));
    co_return batches;
}

QCoro::Task<QMap<QString, QString>> RestaurantPreparationPrintService::sendIntentNotices()
{
    const auto self = shared_from_this();
    const std::optional<QString> restaurantId =
        m_setup.restaurantId ? m_setup.restaurantId() : std::nullopt;
    if (!restaurantId || restaurantId->isEmpty())
        co_return {};
    auto reading = readSendIntents(*restaurantId);
    const QList<PreparationSendIntent> intents = co_await std::move(reading);
    ensureRestaurant(*restaurantId);
    // Intents are kept in the order they were recorded: an order's latest one speaks for it.
    QMap<QString, QString> notices;
    for (const PreparationSendIntent &intent : intents) {
        if (intent.notice)
            notices.insert(intent.orderId, *intent.notice);
        else
            notices.remove(intent.orderId);
    }
    co_return notices;
}

QCoro::Task<> RestaurantPreparationPrintService::resolveSendIntentNotices(QString orderId)
{
    const auto self = shared_from_this();
    const QString restaurantId = restaurantIdOrThrow();
    auto reading = readSendIntents(restaurantId);
    QList<PreparationSendIntent> intents = co_await std::move(reading);
    bool changed = false;
    for (PreparationSendIntent &intent : intents) {
        if (intent.orderId != orderId || !intent.notice)
            continue;
        PreparationSendIntentChanges changes;
        changes.clearNotice = true;
        intent = intent.copyWith(changes);
        changed = true;
    }
    if (!changed)
        co_return;
    auto writing = writeSendIntents(restaurantId, std::move(intents));
    co_await std::move(writing);
    ensureRestaurant(restaurantId);
}

QCoro::Task<QList<PreparationSendIntent>>
RestaurantPreparationPrintService::readSendIntents(QString restaurantId)
{
    const auto self = shared_from_this();
    auto reading = m_setup.database->cacheDao().get(
        cache_keys::restaurantPrintJobsPreparationIntents(restaurantId));
    co_return preparationIntentsFromDocument(co_await std::move(reading));
}

QCoro::Task<>
RestaurantPreparationPrintService::writeSendIntents(QString restaurantId,
                                                    QList<PreparationSendIntent> intents)
{
    const auto self = shared_from_this();
    const QDateTime cutoff = m_setup.clock->now().addDays(-kSendIntentRetentionDays);
    intents.removeIf([&](const PreparationSendIntent &intent) {
        return intent.completed && intent.createdAt.isValid() && intent.createdAt < cutoff;
    });
    auto writing = m_setup.database->cacheDao().set(
        cache_keys::restaurantPrintJobsPreparationIntents(restaurantId),
        preparationIntentsDocument(intents));
    co_await std::move(writing);
}

QCoro::Task<QMap<QString, KitchenStationModel>>
RestaurantPreparationPrintService::stationOutputPolicies(QString restaurantId, QString orderId,
                                                         bool offlineLocalSend)
{
    const auto self = shared_from_this();
    QMap<QString, KitchenStationModel> policies;
    if (offlineLocalSend) {
        auto reading = m_setup.database->cacheDao().get(
            cache_keys::restaurantOfflineSale(restaurantId, orderId));
        const std::optional<QString> text = co_await std::move(reading);
        ensureRestaurant(restaurantId);
        if (!text)
            co_return policies;
        const Json record = json::parse(*text);
        if (!record.is_object())
            throw FormatException(kSendIntentOfflineSnapshotInvalid);
        const Json &context = json::member(record, "context");
        if (!context.is_object() || !context.contains("stations"))
            co_return policies;
        const Json &stations = context["stations"];
        if (!stations.is_array())
            throw FormatException(kSendIntentOfflineSnapshotInvalid);
        for (const Json &element : stations) {
            if (!element.is_object())
                throw FormatException(kSendIntentOfflineSnapshotInvalid);
            Json copy = element;
            copy["restaurant_id"] = restaurantId.toStdString();
            const KitchenStationModel station = KitchenStationModel::fromJson(copy);
            policies.insert(station.id(), station);
        }
        co_return policies;
    }
    auto fetching = m_setup.kitchen()->getStations();
    const QList<KitchenStationModel> stations = co_await std::move(fetching);
    ensureRestaurant(restaurantId);
    for (const KitchenStationModel &station : stations) {
        if (station.storeId() != restaurantId)
            throw RestaurantOrderStateError(
                u"Station output settings belong to another restaurant."_s);
        policies.insert(station.id(), station);
    }
    co_return policies;
}

QCoro::Task<> RestaurantPreparationPrintService::retirePaperlessIntent(QString restaurantId,
                                                                       PreparationSendIntent intent)
{
    const auto self = shared_from_this();
    const QList<KitchenStationModel> snapshot = sendIntentStations(intent);
    const bool foreign =
        intent.restaurantId != restaurantId ||
        std::any_of(snapshot.cbegin(), snapshot.cend(), [&](const KitchenStationModel &station) {
            return station.storeId() != restaurantId;
        });
    if (foreign)
        throw RestaurantOrderStateError(
            u"Preparation send intent belongs to another restaurant."_s);
    auto reading = readSendIntents(restaurantId);
    QList<PreparationSendIntent> intents = co_await std::move(reading);
    bool found = false;
    for (PreparationSendIntent &stored : intents) {
        if (stored.id != intent.id)
            continue;
        PreparationSendIntentChanges changes;
        changes.completed = true;
        changes.clearError = true;
        changes.clearNotice = true;
        stored = stored.copyWith(changes);
        found = true;
    }
    if (!found)
        throw RestaurantOrderStateError(intentNotFoundMessage());
    auto writing = writeSendIntents(restaurantId, std::move(intents));
    co_await std::move(writing);
    ensureRestaurant(restaurantId);
    setOrderError(intent.orderId, std::nullopt);
}

QCoro::Task<> RestaurantPreparationPrintService::saveSendIntentError(QString restaurantId,
                                                                     QString intentId,
                                                                     std::optional<QString> text,
                                                                     QString notice)
{
    const auto self = shared_from_this();
    auto reading = readSendIntents(restaurantId);
    QList<PreparationSendIntent> intents = co_await std::move(reading);
    bool found = false;
    for (PreparationSendIntent &stored : intents) {
        if (stored.id != intentId)
            continue;
        PreparationSendIntentChanges changes;
        changes.lastError = text;
        changes.notice = notice;
        stored = stored.copyWith(changes);
        found = true;
    }
    if (!found)
        co_return;
    auto writing = writeSendIntents(restaurantId, std::move(intents));
    co_await std::move(writing);
}

QCoro::Task<std::optional<RestaurantOrderModel>>
RestaurantPreparationPrintService::offlineOutboxOrder(QString restaurantId, QString orderId)
{
    const auto self = shared_from_this();
    auto reading =
        m_setup.database->cacheDao().get(cache_keys::restaurantOfflineSale(restaurantId, orderId));
    const std::optional<QString> text = co_await std::move(reading);
    if (!text)
        co_return std::nullopt;
    const Json record = json::parse(*text);
    if (!record.is_object())
        co_return std::nullopt;
    const Json &member = json::member(record, "order");
    if (!member.is_object())
        co_return std::nullopt;
    RestaurantOrderModel order = RestaurantOrderModel::fromJson(member);
    if (order.id() != orderId || order.storeId() != restaurantId)
        throw RestaurantOrderStateError(
            u"The retained offline sale does not match the recorded preparation send."_s);
    co_return order;
}

} // namespace kelvra
