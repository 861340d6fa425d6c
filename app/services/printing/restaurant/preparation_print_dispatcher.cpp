#include "services/printing/restaurant/preparation_print_dispatcher.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/errors/exceptions.h"
#include "services/printing/restaurant/preparation_print_journal.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "services/printing/restaurant/preparation_ticket_text.h"

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

QString preparationFailureText(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RestaurantOrderStateError &state) {
        return QString::fromUtf8(state.what());
    } catch (const PreparationPrinterStateError &state) {
        return u"Bad state: "_s + QString::fromUtf8(state.what());
    } catch (const std::invalid_argument &argument) {
        return u"Invalid argument(s): "_s + QString::fromUtf8(argument.what());
    } catch (...) {
        return describe(failure);
    }
}

PreparationPrintDispatcher::PreparationPrintDispatcher(
    std::shared_ptr<PreparationPrintJournal> journal,
    std::shared_ptr<RestaurantPreparationPrintTransport> transport, Clock *clock,
    std::function<void(const QString &)> ensureRestaurant)
    : m_journal(std::move(journal))
    , m_transport(std::move(transport))
    , m_clock(clock)
    , m_ensureRestaurant(std::move(ensureRestaurant))
{}

QCoro::Task<PreparationPrintJob> PreparationPrintDispatcher::dispatch(QString restaurantId,
                                                                      PreparationPrintJob job,
                                                                      bool alreadySaved)
{
    const auto self = shared_from_this();
    if (!job.destination)
        co_return job;
    bool writeBegun = false;
    std::optional<PreparationTransferOutcome> outcome;
    try {
        m_ensureRestaurant(restaurantId);
        job = job.copyWith(PreparationPrintStatus::sending);
        auto storing = m_journal->replace(restaurantId, job, alreadySaved);
        co_await std::move(storing);
        // A stored destination is checked here, not when the journal is read, so one bad
        // record never keeps the rest of the journal from printing.
        job.destination->validate();
        const QString text = formatPreparationTicket(job, job.destination->paperWidth, *m_clock);
        const QByteArray bytes = preparationTicketBytes(text, *job.destination);
        m_ensureRestaurant(restaurantId);
        auto sending =
            m_transport->send(*job.destination, bytes, [&writeBegun] { writeBegun = true; });
        co_await std::move(sending);
        outcome = preparationTransferSucceeded();
    } catch (...) {
        outcome =
            preparationTransferFailed(writeBegun, preparationFailureText(std::current_exception()));
    }
    job = job.copyWith(outcome->status, outcome->message);
    auto storing = m_journal->replace(restaurantId, job, true);
    co_await std::move(storing);
    co_return job;
}

} // namespace kelvra
