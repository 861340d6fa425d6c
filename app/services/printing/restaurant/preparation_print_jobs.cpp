#include "services/printing/restaurant/preparation_print_jobs.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"

#include <QtCore/QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QString preparationFourDecimals(double value)
{
    return QString::number(value, 'f', 4);
}

QString kdsTicketNotes(const KitchenTicketModel &ticket)
{
    QStringList lines{kitchenTicketOrderTypeLabel(ticket)};
    if (ticket.serverName() && !ticket.serverName()->isEmpty())
        lines << u"Server: "_s + *ticket.serverName();
    if (ticket.isRush())
        lines << u"RUSH"_s;
    lines << ticket.alerts();
    if (ticket.ticketNotes() && !ticket.ticketNotes()->isEmpty())
        lines << *ticket.ticketNotes();
    return lines.join(u'\n');
}

PreparationPrintItem kdsTicketPrintItem(const KitchenTicketItemModel &item)
{
    PreparationPrintItem printed;
    printed.id = item.orderItemId();
    printed.name = item.name();
    printed.quantity = item.quantity();
    QStringList notes;
    if (item.specialInstructions() && !item.specialInstructions()->isEmpty())
        notes << *item.specialInstructions();
    notes << item.allergyAlerts();
    if (!notes.isEmpty())
        printed.notes = notes.join(u'\n');
    for (const TicketModifierModel &modifier : item.modifiers())
        printed.modifiers.append({modifier.fullDisplay(), modifier.quantity()});
    return printed;
}

// Cancelled or voided lines are final: nothing of them reaches the kitchen any more.
bool sendIntentLineWithdrawn(const RestaurantOrderItemModel &item)
{
    return item.status() == OrderItemStatus::cancelled || item.status() == OrderItemStatus::voided;
}

// The server took the line: neither withdrawn nor still waiting unfired.
bool sendIntentLineConfirmed(const RestaurantOrderItemModel &item)
{
    if (sendIntentLineWithdrawn(item))
        return false;
    return item.isFired() || item.status() != OrderItemStatus::pending;
}

const RestaurantOrderItemModel *sendIntentItemById(const QList<RestaurantOrderItemModel> &items,
                                                   const QString &id)
{
    for (const RestaurantOrderItemModel &item : items)
        if (item.id() == id)
            return &item;
    return nullptr;
}

} // namespace

PreparationStationRouting preparationStationRouting(const QList<KitchenTicketModel> &tickets,
                                                    const QList<RestaurantOrderItemModel> &lines,
                                                    const QString &orderId)
{
    PreparationStationRouting routing;
    QStringList conflicts;
    for (const KitchenTicketModel &ticket : tickets) {
        if (ticket.orderId() != orderId || ticket.stationId().isEmpty())
            continue;
        const QList<KitchenTicketItemModel> ticketItems = ticket.items();
        for (const KitchenTicketItemModel &item : ticketItems) {
            const QString itemId = item.orderItemId();
            if (itemId.isEmpty())
                continue;
            const auto known = routing.stationByLine.constFind(itemId);
            if (known != routing.stationByLine.cend() && *known != ticket.stationId()) {
                if (!conflicts.contains(itemId))
                    conflicts << itemId;
            } else {
                routing.stationByLine.insert(itemId, ticket.stationId());
            }
        }
    }
    for (const QString &itemId : conflicts)
        routing.stationByLine.remove(itemId);
    QStringList unresolved;
    for (const RestaurantOrderItemModel &line : lines)
        if (!routing.stationByLine.contains(line.id()) && !unresolved.contains(line.id()))
            unresolved << line.id();
    for (const QString &itemId : conflicts)
        if (!unresolved.contains(itemId))
            unresolved << itemId;
    if (!unresolved.isEmpty())
        routing.error =
            u"Authoritative kitchen tickets did not resolve a unique station for line(s): "_s +
            unresolved.join(u", "_s) + u'.';
    return routing;
}

QList<PreparationStationGroup>
preparationStationGroups(const QList<RestaurantOrderItemModel> &lines, bool offlineLocalSend,
                         const PreparationStationRouting &routing)
{
    QList<PreparationStationGroup> groups;
    for (const RestaurantOrderItemModel &line : lines) {
        const QString key = offlineLocalSend ? line.prepStationId().value_or(QString())
                                             : routing.stationByLine.value(line.id());
        const auto group =
            std::find_if(groups.begin(), groups.end(),
                         [&key](const PreparationStationGroup &g) { return g.stationId == key; });
        if (group != groups.end())
            group->lines << line;
        else
            groups << PreparationStationGroup{key, {line}};
    }
    return groups;
}

std::optional<PreparationPrintJob> preparationStationJob(const PreparationStationGroup &group,
                                                         const PreparationSendTickets &send,
                                                         const QDateTime &now)
{
    const QString &key = group.stationId;
    const std::optional<KitchenStationModel> station =
        send.stations.contains(key) ? std::optional(send.stations.value(key)) : std::nullopt;
    if (station && station->showsOnKds())
        return std::nullopt;
    std::optional<PreparationPrinterDestination> destination;
    for (const PreparationPrinterDestination &configured : send.destinations) {
        if (configured.stationId == key) {
            destination = configured;
            break;
        }
    }

    QStringList recordedIds;
    QList<PreparationPrintItem> items;
    for (const RestaurantOrderItemModel &line : group.lines) {
        const QString recordedId = send.itemToLine.value(line.id(), line.id());
        recordedIds << recordedId;
        PreparationPrintItem item;
        item.id = recordedId;
        item.name = line.menuItemName();
        item.quantity = line.quantity();
        item.notes = line.notes();
        const QList<OrderItemModifier> modifiers = line.modifiers();
        for (const OrderItemModifier &modifier : modifiers)
            item.modifiers << PreparationPrintModifier{modifier.name(), modifier.quantity()};
        items << std::move(item);
    }

    PreparationPrintJob job;
    job.id = stablePreparationJobId(recordedIds, send.kind, send.order.id(), send.restaurantId,
                                    key.isEmpty() ? u"unassigned"_s : key);
    job.restaurantId = send.restaurantId;
    job.orderId = send.order.id();
    job.orderNumber = send.order.orderNumber();
    job.kind = send.kind;
    std::sort(recordedIds.begin(), recordedIds.end());
    job.lineIds = recordedIds;
    job.items = items;
    job.ticketNotes = send.order.notes();
    job.createdAt = now;
    if (!key.isEmpty())
        job.stationId = key;
    if (station && !station->name().isEmpty())
        job.stationName = station->name();
    else if (destination)
        job.stationName = destination->stationName;
    job.destination = destination;
    job.status =
        station && destination ? PreparationPrintStatus::preparing : PreparationPrintStatus::failed;
    if (!key.isEmpty() && !station)
        job.message = u"Output settings for preparation station \""_s + key +
                      u"\" are unavailable. Refresh station settings before printing."_s;
    else if (destination)
        job.message.reset();
    else if (!key.isEmpty())
        job.message = u"Paper printing is enabled for "_s +
                      (station->name().isEmpty() ? key : station->name()) +
                      u", but no printer is assigned on this register. Open Printers to "
                      u"configure it."_s;
    else
        job.message = send.routing.error.value_or(
            u"No server/catalog preparation station is assigned to these lines."_s);
    return job;
}

KdsTicketPrint kdsTicketPrint(const KitchenTicketModel &ticket,
                              const PreparationPrinterDestination &destination,
                              const QList<PreparationPrintJob> &journal,
                              const QString &restaurantId, bool manual, const QString &reprintId,
                              const QDateTime &now)
{
    // Ticket and items together: a ticket that gains a line is a new print of that line.
    QStringList identity{ticket.id()};
    for (const KitchenTicketItemModel &item : ticket.items())
        identity << item.id();
    QString jobId =
        u"kds-"_s + stablePreparationJobId(identity, PreparationPrintKind::initial,
                                           ticket.orderId(), restaurantId, ticket.stationId());

    std::optional<PreparationPrintJob> earlier;
    for (const PreparationPrintJob &job : journal) {
        if (job.id == jobId) {
            earlier = job;
            break;
        }
    }
    if (earlier && !manual)
        return {*earlier, false};

    QList<PreparationPrintJob> related;
    QSet<QString> printedLines;
    for (const PreparationPrintJob &job : journal) {
        if (!job.id.startsWith(u"kds-"_s) || job.orderId != ticket.orderId() ||
            job.stationId != ticket.stationId())
            continue;
        related.append(job);
        for (const QString &line : job.lineIds)
            printedLines.insert(line);
    }

    QList<KitchenTicketItemModel> lines;
    for (const KitchenTicketItemModel &item : ticket.items()) {
        if (manual || !printedLines.contains(item.orderItemId()))
            lines.append(item);
    }
    if (lines.isEmpty() && !related.isEmpty()) {
        for (const PreparationPrintJob &job : related) {
            if (job.status != PreparationPrintStatus::submitted)
                return {job, false};
        }
        return {related.first(), false};
    }
    if (manual)
        jobId = u"kds-"_s + reprintId;

    PreparationPrintJob job;
    job.id = jobId;
    job.restaurantId = restaurantId;
    job.orderId = ticket.orderId();
    job.orderNumber = ticket.orderNumber();
    job.kind = PreparationPrintKind::initial;
    for (const KitchenTicketItemModel &item : lines) {
        // A voided line counts as handled, so it is never asked for again.
        job.lineIds << item.orderItemId();
        if (!item.isVoided())
            job.items.append(kdsTicketPrintItem(item));
    }
    job.ticketNotes = kdsTicketNotes(ticket);
    job.createdAt = now;
    job.status = PreparationPrintStatus::preparing;
    job.stationId = ticket.stationId();
    job.stationName = ticket.stationName();
    job.destination = destination;
    if (manual)
        job.message = u"Explicit KDS print; possible duplicate acknowledged."_s;
    job.isReprint = manual;
    if (earlier)
        job.parentJobId = earlier->id;
    if (job.items.isEmpty())
        throw RestaurantOrderStateError(u"The ticket has no printable items."_s);
    return {std::move(job), true};
}

PreparationPrintJob preparationReprint(const PreparationPrintJob &original,
                                       const PreparationPrinterDestination &destination,
                                       bool acknowledgeDuplicate, const QString &id,
                                       const QDateTime &now)
{
    PreparationPrintJob copy;
    copy.id = id;
    copy.restaurantId = original.restaurantId;
    copy.orderId = original.orderId;
    copy.orderNumber = original.orderNumber;
    copy.kind = original.kind;
    copy.lineIds = original.lineIds;
    copy.items = original.items;
    copy.ticketNotes = original.ticketNotes;
    copy.stationId = original.stationId;
    copy.stationName = original.stationName;
    copy.createdAt = now;
    copy.status = PreparationPrintStatus::preparing;
    copy.destination = destination;
    copy.isReprint = true;
    copy.parentJobId = original.id;
    copy.message = acknowledgeDuplicate
                       ? u"Manual reprint; duplicate output was acknowledged."_s
                       : u"Manual retry after a failure before printer transfer."_s;
    return copy;
}

SendIntentLines sendIntentLines(const PreparationSendIntent &intent,
                                const QList<RestaurantOrderItemModel> &orderItems,
                                const QMap<QString, QString> &resolvedLineIds)
{
    SendIntentLines lines;
    lines.resolved = intent.resolvedLineIds;
    for (auto entry = resolvedLineIds.cbegin(); entry != resolvedLineIds.cend(); ++entry)
        lines.resolved.insert(entry.key(), entry.value());

    // By id first, then by what it asks for.
    QSet<QString> matchedItemIds;
    for (const QString &lineId : intent.lineIds) {
        const RestaurantOrderItemModel *item =
            sendIntentItemById(orderItems, lines.resolved.value(lineId, lineId));
        if (!item)
            item = sendIntentItemById(orderItems, lineId);
        if (item) {
            lines.matched.insert(lineId, *item);
            matchedItemIds.insert(item->id());
        }
    }
    QMap<QString, QStringList> recordedByPrint;
    QMap<QString, QList<RestaurantOrderItemModel>> itemsByPrint;
    for (const QString &lineId : intent.lineIds) {
        if (lines.matched.contains(lineId))
            continue;
        if (const RestaurantOrderItemModel *recorded = sendIntentItemById(intent.items, lineId))
            recordedByPrint[preparationLineFingerprint(*recorded)] << lineId;
    }
    for (const RestaurantOrderItemModel &item : orderItems)
        if (!matchedItemIds.contains(item.id()))
            itemsByPrint[preparationLineFingerprint(item)] << item;
    for (auto group = recordedByPrint.cbegin(); group != recordedByPrint.cend(); ++group) {
        const QList<RestaurantOrderItemModel> candidates = itemsByPrint.value(group.key());
        if (group.value().size() != 1 || candidates.size() != 1)
            continue;
        lines.matched.insert(group.value().first(), candidates.first());
        lines.resolved.insert(group.value().first(), candidates.first().id());
    }
    return lines;
}

QList<RestaurantOrderItemModel> sendIntentRoutedLines(const SendIntentLines &lines)
{
    QList<RestaurantOrderItemModel> routed;
    for (const RestaurantOrderItemModel &item : lines.matched)
        if (item.requiresKitchen() && !sendIntentLineWithdrawn(item))
            routed << item;
    return routed;
}

QStringList sendIntentUnsentLineIds(const PreparationSendIntent &intent,
                                    const SendIntentLines &lines)
{
    QStringList unsent;
    for (const QString &lineId : intent.lineIds) {
        const auto match = lines.matched.constFind(lineId);
        if (match != lines.matched.cend() && !sendIntentLineWithdrawn(*match) &&
            !sendIntentLineConfirmed(*match))
            unsent << lineId;
    }
    return unsent;
}

SendIntentPrint sendIntentPrint(const PreparationSendIntent &intent, const SendIntentLines &lines,
                                const PreparationStationRouting &routing,
                                const QMap<QString, KitchenStationModel> &stations)
{
    SendIntentPrint print;
    print.handled = QSet<QString>(intent.attemptedLineIds.cbegin(), intent.attemptedLineIds.cend());
    print.resolved = lines.resolved;
    for (const QString &lineId : intent.lineIds) {
        const auto match = lines.matched.constFind(lineId);
        const RestaurantOrderItemModel *item = match != lines.matched.cend() ? &*match : nullptr;
        // A withdrawn line needs no ticket, so it cannot hold the intent open.
        if (item && sendIntentLineWithdrawn(*item)) {
            print.handled.insert(lineId);
            continue;
        }
        const bool confirmed = item && sendIntentLineConfirmed(*item);
        if (item && confirmed && !item->requiresKitchen()) {
            print.handled.insert(lineId);
            continue;
        }
        std::optional<QString> stationId;
        if (intent.offlineLocalSend) {
            if (item)
                stationId = item->prepStationId();
            if (!stationId)
                if (const RestaurantOrderItemModel *recorded =
                        sendIntentItemById(intent.items, lineId))
                    stationId = recorded->prepStationId();
        } else if (item && routing.stationByLine.contains(item->id())) {
            stationId = routing.stationByLine.value(item->id());
        }
        const auto station = stationId ? stations.constFind(*stationId) : stations.cend();
        if (station != stations.cend() && station->showsOnKds()) {
            print.handled.insert(lineId);
            continue;
        }
        if (!item || !confirmed)
            continue;
        print.resolved.insert(lineId, item->id());
        print.itemToLine.insert(item->id(), lineId);
        if (!print.handled.contains(lineId))
            print.toPrint << *item;
    }
    return print;
}

QString preparationLineFingerprint(const RestaurantOrderItemModel &line)
{
    struct ModifierPart {
        QString sortText;
        Json values;
    };
    QList<ModifierPart> modifiers;
    const QList<OrderItemModifier> chosen = line.modifiers();
    for (const OrderItemModifier &modifier : chosen) {
        const QString price = preparationFourDecimals(centsToDouble(modifier.priceCents()));
        const QString sortText =
            QStringList{modifier.id(), modifier.name(), QString::number(modifier.quantity()), price}
                .join(u'|');
        modifiers << ModifierPart{
            sortText, Json::array({modifier.id().toStdString(), modifier.name().toStdString(),
                                   modifier.quantity(), price.toStdString()})};
    }
    std::stable_sort(
        modifiers.begin(), modifiers.end(),
        [](const ModifierPart &a, const ModifierPart &b) { return a.sortText < b.sortText; });
    Json modifierList = Json::array();
    for (const ModifierPart &modifier : modifiers)
        modifierList.push_back(modifier.values);
    const Json parts =
        Json::array({line.menuItemId().toStdString(), line.quantity(),
                     preparationFourDecimals(centsToDouble(line.unitPriceCents())).toStdString(),
                     line.notes().value_or(QString()).trimmed().toStdString(), modifierList});
    return QString::fromUtf8(json::dump(parts));
}

} // namespace kelvra
