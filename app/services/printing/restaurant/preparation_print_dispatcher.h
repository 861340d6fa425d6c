#pragma once
// A journalled ticket on its way to paper: marked sending in the journal, written as ticket
// text, turned into the printer's bytes, sent through the transport, then journalled again
// with its outcome. Whether the write had begun decides between failed and uncertain.

#include "data/models/restaurant/preparation_print_models.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

namespace kelvra {

class Clock;
class PreparationPrintJournal;
class RestaurantPreparationPrintTransport;

// A failure's text form as journal messages and order errors quote it: "Bad state: ",
// "Invalid argument(s): " or "FormatException: " before its sentence; a plain failure is its
// own text.
QString preparationFailureText(std::exception_ptr failure);

class PreparationPrintDispatcher : public std::enable_shared_from_this<PreparationPrintDispatcher> {
public:
    // `ensureRestaurant` throws when the selected restaurant is no longer the given one; it is
    // asked before the job is marked sending and again just before the bytes leave.
    PreparationPrintDispatcher(std::shared_ptr<PreparationPrintJournal> journal,
                               std::shared_ptr<RestaurantPreparationPrintTransport> transport,
                               Clock *clock, std::function<void(const QString &)> ensureRestaurant);

    // Sends `job` to its destination and gives it back with its outcome; a job without a
    // destination comes back as it is. `alreadySaved`: the job must already be journalled.
    QCoro::Task<PreparationPrintJob> dispatch(QString restaurantId, PreparationPrintJob job,
                                              bool alreadySaved = false);

private:
    std::shared_ptr<PreparationPrintJournal> m_journal;
    std::shared_ptr<RestaurantPreparationPrintTransport> m_transport;
    Clock *m_clock = nullptr;
    std::function<void(const QString &)> m_ensureRestaurant;
};

} // namespace kelvra
