#include "features/restaurant/floor/state/floor_table_actions_model.h"

#include "features/restaurant/floor/state/floor_plan_screen_model.h"

#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QStringList &floorFinishedOrderStatuses()
{
    static const QStringList statuses{u"completed"_s, u"closed"_s, u"paid"_s, u"cancelled"_s,
                                      u"voided"_s};
    return statuses;
}

const QStringList &floorSettledOrderStatuses()
{
    static const QStringList statuses{u"completed"_s, u"closed"_s, u"paid"_s};
    return statuses;
}

FloorTableAction floorAction(FloorTableActionKind kind, const QString &text, bool primary = false,
                             bool destructive = false)
{
    return {kind, text, primary, destructive};
}

FloorTableAction floorNote(const QString &text)
{
    return {std::nullopt, text, false, false};
}

bool floorHasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

FloorStatusLook floorStatusLook(TableStatus status)
{
    switch (status) {
    case TableStatus::available:
        return {u"Available"_s, FloorStatusIcon::checkCircle, floorStatusColor(status).rgba()};
    case TableStatus::occupied:
        return {u"Seated"_s, FloorStatusIcon::knifeAndFork, floorStatusColor(status).rgba()};
    case TableStatus::ordered:
        return {u"Ordered"_s, FloorStatusIcon::longReceipt, floorStatusColor(status).rgba()};
    case TableStatus::checkPresented:
        return {u"Check presented"_s, FloorStatusIcon::requestQuote,
                floorStatusColor(status).rgba()};
    case TableStatus::reserved:
        return {u"Reserved"_s, FloorStatusIcon::calendarEvent, floorStatusColor(status).rgba()};
    case TableStatus::dirty:
        return {u"Dirty"_s, FloorStatusIcon::cleaningSpray, floorStatusColor(status).rgba()};
    case TableStatus::cleaning:
        return {u"Cleaning"_s, FloorStatusIcon::washing, floorStatusColor(status).rgba()};
    case TableStatus::blocked:
        return {u"Blocked"_s, FloorStatusIcon::blocked, floorStatusColor(status).rgba()};
    }
    return {u"Available"_s, FloorStatusIcon::checkCircle, floorStatusColor(status).rgba()};
}

QString floorCapacityText(const TableModel &table)
{
    const std::int64_t upper =
        table.isCombined() && table.combinedCapacity() ? *table.combinedCapacity() : table.seats();
    const std::int64_t lower = table.minSeats();
    if (lower < 1 || lower == upper)
        return QString::number(upper) + u" seats"_s;
    return QString::number(lower) + u'–' + QString::number(upper) + u" seats"_s;
}

bool isFinishedOrderStatus(const std::optional<QString> &status)
{
    return status && floorFinishedOrderStatuses().contains(*status);
}

bool isSettledOrderStatus(const std::optional<QString> &status)
{
    return status && floorSettledOrderStatuses().contains(*status);
}

bool hasFinishedLinkedOrder(const TableModel &table)
{
    return table.currentOrderId().has_value() && isFinishedOrderStatus(table.currentOrderStatus());
}

QString floorReservationRowLabel(const TableModel &table)
{
    return table.status() == TableStatus::reserved ? u"Reservation"_s : u"Next reservation"_s;
}

QString floorReservationRowText(const TableModel &table)
{
    QStringList parts;
    parts << (floorHasText(table.reservationGuestName()) ? *table.reservationGuestName()
                                                         : u"Guest"_s);
    if (table.reservationPartySize())
        parts << QString::number(*table.reservationPartySize()) + u" guests"_s;
    if (table.nextReservationAt()) {
        const QDateTime local = table.nextReservationAt()->toLocalTime();
        parts << formatDate(local.date()) + u' ' + formatTime(local.time());
    }
    return parts.join(u" · "_s);
}

QList<FloorDetailRow> floorDetailRows(const TableModel &table, const QDateTime &now,
                                      const std::optional<QString> &currency)
{
    QList<FloorDetailRow> rows;
    rows.append({FloorDetailIcon::capacity, u"Capacity"_s, floorCapacityText(table)});
    if (table.reservationId())
        rows.append({FloorDetailIcon::reservation, floorReservationRowLabel(table),
                     floorReservationRowText(table), false, true});
    if (table.guestCount() && *table.guestCount() > 0)
        rows.append({FloorDetailIcon::guests, u"Guests"_s, QString::number(*table.guestCount())});
    if (table.serverName())
        rows.append({FloorDetailIcon::server, u"Server"_s, *table.serverName()});
    if (const std::optional<QString> seated = table.seatedDurationFormatted(now))
        rows.append({FloorDetailIcon::seated, u"Seated"_s, *seated});
    if (table.currentTotalCents() && *table.currentTotalCents() > 0)
        rows.append({FloorDetailIcon::total, u"Current total"_s,
                     formatMoneyCents(*table.currentTotalCents(), currency.value_or(QString())),
                     true});
    if (table.isCombined() && !table.combinedTableIds().isEmpty())
        rows.append({FloorDetailIcon::combined, u"Combined"_s,
                     QString::number(table.combinedTableIds().size() + 1) + u" tables joined"_s});
    return rows;
}

QList<FloorTableAction> floorTableActions(const TableModel &table, const FloorActionReach &reach)
{
    using Kind = FloorTableActionKind;
    QList<FloorTableAction> actions;
    if (hasFinishedLinkedOrder(table)) {
        actions << floorNote(u"A closed order is still linked to this table."_s);
        if (reach.orderEntry)
            actions << floorAction(Kind::viewClosedOrder, u"View closed order"_s);
        if (isSettledOrderStatus(table.currentOrderStatus()))
            actions << floorAction(Kind::releaseSettledTable, u"Release settled table"_s, true);
        return actions;
    }
    switch (table.status()) {
    case TableStatus::available:
        if (!table.isCombined()) {
            actions << floorAction(Kind::seatGuests, u"Seat guests"_s, true);
            if (reach.reservationBooking && table.isReservable())
                actions << floorAction(Kind::reserve, u"Reserve"_s);
            // The note sends the user to the editor: only where both it and booking exist.
            if (reach.reservationBooking && reach.floorSetup && !table.isReservable())
                actions << floorNote(u"Reservations are disabled for this table. Enable "
                                     "Reservable in Floor Plan Setup."_s);
            actions << floorAction(Kind::markDirty, u"Mark dirty"_s)
                    << floorAction(Kind::blockTable, u"Block table"_s, false, true)
                    << floorAction(Kind::combineWith, u"Combine with…"_s);
        } else if (table.isCombinationPrimary()) {
            actions << floorAction(Kind::seatCombinedGroup, u"Seat guests at combined group"_s,
                                   true)
                    << floorAction(Kind::splitCombined, u"Split combined tables"_s);
        } else {
            actions << floorNote(u"Seat this group from its primary table."_s);
        }
        break;
    case TableStatus::occupied:
    case TableStatus::ordered:
    case TableStatus::checkPresented:
        if (reach.orderEntry) {
            actions << (table.currentOrderId()
                            ? floorAction(Kind::viewEditOrder, u"View / edit order"_s, true)
                            : floorAction(Kind::startOrder, u"Start order"_s, true));
        }
        if (table.status() == TableStatus::ordered && table.currentOrderId())
            actions << floorAction(Kind::presentCheck, u"Present check"_s);
        if (table.currentOrderId())
            actions << floorAction(Kind::transferOrder, u"Transfer order"_s);
        break;
    case TableStatus::reserved:
        if (table.isReservable() && !table.isCombined() && reach.reservationBooking)
            actions << floorAction(Kind::reserveAnotherTime, u"Reserve another time"_s);
        actions << floorAction(Kind::seatReservation, u"Seat reservation"_s, true)
                << floorAction(Kind::cancelReservation, u"Cancel reservation"_s, false, true);
        break;
    case TableStatus::dirty:
        actions << floorAction(Kind::markCleanAndAvailable, u"Mark clean & available"_s, true);
        if (table.isCombined() && table.isCombinationPrimary())
            actions << floorAction(Kind::splitCombined, u"Split combined tables"_s);
        break;
    case TableStatus::cleaning:
        actions << floorAction(Kind::markCleanAndAvailable, u"Mark clean & available"_s, true);
        break;
    case TableStatus::blocked:
        actions << floorAction(Kind::unblockTable, u"Unblock table"_s, true);
        break;
    }
    return actions;
}

QString floorActionSuccessText(FloorTableActionKind kind, const TableModel &table)
{
    switch (kind) {
    case FloorTableActionKind::releaseSettledTable:
        return u"Table released for cleaning"_s;
    case FloorTableActionKind::presentCheck:
        return u"Check presented"_s;
    case FloorTableActionKind::cancelReservation:
        return u"Reservation cancelled"_s;
    case FloorTableActionKind::markDirty:
        return table.name() + u" marked as dirty"_s;
    case FloorTableActionKind::blockTable:
        return table.name() + u" blocked"_s;
    case FloorTableActionKind::markCleanAndAvailable:
        return table.name() + u" ready"_s;
    case FloorTableActionKind::unblockTable:
        return table.name() + u" available"_s;
    default:
        return QString();
    }
}

FloorStatusChoices floorStatusChoices(const TableModel &table)
{
    const TableStatus status = table.status();
    if (status == TableStatus::reserved)
        return {u"Cancel or seat the linked reservation to release this table"_s, {}};
    if (table.isCombined())
        return {u"Split the combined group before changing table status"_s, {}};
    if (table.currentOrderId() || status == TableStatus::occupied ||
        status == TableStatus::ordered || status == TableStatus::checkPresented)
        return {u"Use the order workflow to change an occupied table"_s, {}};
    switch (status) {
    case TableStatus::available:
        return {std::nullopt, {TableStatus::dirty, TableStatus::reserved, TableStatus::blocked}};
    case TableStatus::dirty:
        return {std::nullopt, {TableStatus::blocked}};
    case TableStatus::blocked:
        return {std::nullopt, {TableStatus::available, TableStatus::dirty}};
    default:
        return {};
    }
}

QString floorStatusDialogTitle(const TableModel &table)
{
    return u"Change status — "_s + table.name();
}

QString floorStatusChangedText(const TableModel &table, TableStatus status)
{
    return table.name() + u" is now "_s + floorStatusLook(status).label;
}

QList<RestaurantStaffModel> floorServerCandidates(const QList<RestaurantStaffModel> &staff)
{
    QList<RestaurantStaffModel> candidates;
    for (const RestaurantStaffModel &member : staff) {
        if (member.status() != StaffStatus::active)
            continue;
        switch (member.role()) {
        case RestaurantStaffRole::server:
        case RestaurantStaffRole::bartender:
        case RestaurantStaffRole::host:
        case RestaurantStaffRole::manager:
        case RestaurantStaffRole::owner:
            candidates.append(member);
            break;
        default:
            break;
        }
    }
    return candidates;
}

QString floorStaffEntryText(const RestaurantStaffModel &member)
{
    return member.fullName() + u" · "_s + label(member.role());
}

std::int64_t floorSeatStartPartySize(const TableModel &table)
{
    return table.guestCount().value_or(2);
}

std::int64_t floorPartySize(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    return ok ? std::int64_t(value) : 1;
}

QList<TableModel> floorTransferCandidates(const QList<TableModel> &floorTables,
                                          const TableModel &source)
{
    QList<TableModel> candidates;
    for (const TableModel &table : floorTables) {
        if (table.id() == source.id() || !table.isActive() ||
            table.status() != TableStatus::available)
            continue;
        if (table.isCombined() && !table.isCombinationPrimary())
            continue;
        candidates.append(table);
    }
    return candidates;
}

QString floorTransferEntryText(const TableModel &table)
{
    return table.name() + u"  ·  "_s + floorCapacityText(table);
}

void FloorCombineSelection::startFrom(const QString &tableId)
{
    m_active = true;
    m_ids = {tableId};
}

void FloorCombineSelection::toggle(const QString &tableId)
{
    m_active = true;
    if (!m_ids.removeOne(tableId))
        m_ids.append(tableId);
    if (m_ids.isEmpty())
        m_active = false;
}

void FloorCombineSelection::exit()
{
    m_active = false;
    m_ids.clear();
}

QString floorCombineHintText(const TableModel &table)
{
    return u"Tap the tables to combine with "_s + table.name() + u", then press Combine."_s;
}

QString floorCombineBarText(qsizetype selected)
{
    return u"Combining · "_s + QString::number(selected) + u" selected"_s;
}

QString floorCombineConfirmText(const QList<TableModel> &floorTables, const QStringList &ids)
{
    QStringList names;
    for (const TableModel &table : floorTables) {
        if (ids.contains(table.id()))
            names << table.name();
    }
    return u"Combine "_s + names.join(u", "_s) +
           u" into one dining group? The primary table will hold the shared order."_s;
}

QString floorSplitConfirmText(const TableModel &table)
{
    return u"Break "_s + table.name() +
           u" back into individual tables? This does not close the current order."_s;
}

} // namespace kelvra
