// A kitchen display's ticket through the preparation journal and transport: once per line,
// unless someone asked for a copy by hand.
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/utils/clock.h"

#include <QtCore/QSet>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The first line of a kitchen display ticket's notes: where the order goes.
QString kdsTicketOrderTypeLabel(const KitchenTicketModel &ticket)
{
    switch (ticket.orderType()) {
    case RestaurantOrderType::dineIn:
        if (ticket.tableName() && !ticket.tableName()->isEmpty())
            return *ticket.tableName();
        return u"Dine In"_s;
    case RestaurantOrderType::takeout:
        return u"TO GO"_s;
    case RestaurantOrderType::delivery:
        return u"DELIVERY"_s;
    case RestaurantOrderType::pickup:
        return u"PICKUP"_s;
    case RestaurantOrderType::driveThru:
        return u"DRIVE-THRU"_s;
    case RestaurantOrderType::catering:
        return u"CATERING"_s;
    case RestaurantOrderType::bar:
        return u"BAR"_s;
    case RestaurantOrderType::quickService:
        return u"QS"_s;
    }
    return u"Dine In"_s;
}

QString kdsTicketNotes(const KitchenTicketModel &ticket)
{
    QStringList lines{kdsTicketOrderTypeLabel(ticket)};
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

// Clears the service's one-print flag however the print ends.
class KdsTicketPrintingMark {
public:
    explicit KdsTicketPrintingMark(bool &printing)
        : m_printing(printing)
    {
        m_printing = true;
    }
    ~KdsTicketPrintingMark() { m_printing = false; }
    KdsTicketPrintingMark(const KdsTicketPrintingMark &) = delete;
    KdsTicketPrintingMark &operator=(const KdsTicketPrintingMark &) = delete;

private:
    bool &m_printing;
};

} // namespace

QCoro::Task<PreparationPrintJob>
RestaurantPreparationPrintService::printKdsTicket(KitchenTicketModel ticket,
                                                  PreparationPrinterDestination destination,
                                                  std::function<bool()> isAllowed, bool manual)
{
    const auto self = shared_from_this();
    if (m_printing)
        throw RestaurantOrderStateError(anotherPrintMessage());
    const QString restaurantId = restaurantIdOrThrow();
    destination.validate();
    if (ticket.stationId() != destination.stationId || ticket.id().isEmpty() ||
        ticket.items().isEmpty())
        throw std::invalid_argument(
            "Choose a printer for this ticket station and a ticket with items.");

    const KdsTicketPrintingMark mark(m_printing);
    auto reading = history();
    const QList<PreparationPrintJob> journal = co_await std::move(reading);
    ensureRestaurant(restaurantId);
    if (isAllowed && !isAllowed())
        throw RestaurantOrderStateError(u"KDS printing was disabled or the station changed."_s);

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
        co_return PreparationPrintJob(*earlier);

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
                co_return PreparationPrintJob(job);
        }
        co_return PreparationPrintJob(related.first());
    }
    if (manual)
        jobId = u"kds-"_s + newPreparationReprintId();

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
    job.createdAt = m_setup.clock->now();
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

    auto sending = dispatch(restaurantId, std::move(job));
    co_return co_await std::move(sending);
}

} // namespace kelvra
