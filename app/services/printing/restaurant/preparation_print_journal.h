#pragma once
// The preparation print journal of one device: every station and kitchen display ticket, kept
// before it is sent and again with its outcome, per restaurant, one row each. It is what the print
// activity shows and what a reprint copies. Settled entries older than 30 days are dropped by the
// first write of a run and then by a write at most once an hour.

#include "data/models/restaurant/preparation_print_models.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;

// How a journal entry that a stopped program left unsettled reads when no print of this
// service is running: one left sending was cut off during its transfer and may be on paper;
// one left preparing never reached the transport, and once older than settled entries are
// kept it is too old to print. Both read as uncertain; anything else, none.
std::optional<PreparationPrintJob> preparationJobLeftUnsettled(const PreparationPrintJob &job,
                                                               const QDateTime &now);

class PreparationPrintJournal : public std::enable_shared_from_this<PreparationPrintJournal> {
public:
    PreparationPrintJournal(std::shared_ptr<AppDatabase> database, Clock *clock);

    // The journal in the order it was written. Entries are read on the database worker.
    QCoro::Task<QList<PreparationPrintJob>> read(QString restaurantId);
    // The entries of one order, in journal order.
    QCoro::Task<QList<PreparationPrintJob>> ofOrder(QString restaurantId, QString orderId);
    // The first entry of the order with the id, if any.
    QCoro::Task<std::optional<PreparationPrintJob>> job(QString restaurantId, QString orderId,
                                                        QString jobId);
    // Each job in place of its order's entry with its id, else appended; only their rows are
    // written.
    QCoro::Task<> write(QString restaurantId, QList<PreparationPrintJob> jobs);
    // `job` in place of the entry with its id, else appended; RestaurantOrderStateError
    // "Preparation job audit record disappeared." when `alreadySaved` and it is gone.
    QCoro::Task<> replace(QString restaurantId, PreparationPrintJob job, bool alreadySaved);

private:
    QCoro::Task<QList<PreparationPrintJob>>
    select(QString restaurantId, std::optional<QString> orderId, std::optional<QString> jobId);
    QCoro::Task<bool> put(QString restaurantId, QList<PreparationPrintJob> jobs, bool mustExist);

    std::shared_ptr<AppDatabase> m_database;
    Clock *m_clock = nullptr;
    // When a write last dropped the aged entries; none before the first write.
    std::optional<QDateTime> m_trimmedAt;
};

} // namespace kelvra
