// A kitchen display's ticket through the preparation journal and dispatcher: once per line,
// unless someone asked for a copy by hand.
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/utils/clock.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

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

    const PreparationPrintingMark mark(m_printing);
    // A display ticket's entries, its reprints included, all name its order.
    auto reading = m_journal->ofOrder(restaurantId, ticket.orderId());
    QList<PreparationPrintJob> journal = co_await std::move(reading);
    ensureRestaurant(restaurantId);
    // As the print activity shows them: one left preparing too long ago is uncertain.
    const QDateTime now = m_setup.clock->now();
    for (PreparationPrintJob &job : journal)
        if (job.status == PreparationPrintStatus::preparing)
            if (std::optional<PreparationPrintJob> left = preparationJobLeftUnsettled(job, now))
                job = std::move(*left);
    // Newest first, as the activity lists them: the latest attempt of a ticket is the one given.
    std::reverse(journal.begin(), journal.end());
    if (isAllowed && !isAllowed())
        throw RestaurantOrderStateError(u"KDS printing was disabled or the station changed."_s);

    KdsTicketPrint print = kdsTicketPrint(ticket, destination, journal, restaurantId, manual,
                                          manual ? newPreparationReprintId() : QString(), now);
    if (!print.isNew)
        co_return print.job;
    auto sending = m_dispatcher->dispatch(restaurantId, std::move(print.job));
    co_return co_await std::move(sending);
}

} // namespace kelvra
