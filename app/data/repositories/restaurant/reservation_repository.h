#pragma once
// Reservations and the waitlist between their clients and the holders: the typed day and queue
// of the reservations page with its row actions, the booking calls of the booking dialog, and
// the waitlist page's lenient queue, add and estimate.

#include "data/api/restaurant/reservation_api.h"
#include "data/api/restaurant/waitlist_api.h"
#include "data/models/restaurant/reservation_model.h"
#include "data/models/restaurant/waitlist_page_entry.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class ReservationRepository {
public:
    explicit ReservationRepository(std::shared_ptr<ReservationApi> api);

    QCoro::Task<QList<ReservationModel>> reservationsOn(QDate day);
    QCoro::Task<QList<WaitlistEntryModel>> waitlist();
    QCoro::Task<ReservationModel> reservation(QString id);
    QCoro::Task<ReservationBookingOptions> bookingOptions(QDateTime start, std::int64_t partySize,
                                                          std::int64_t durationMinutes,
                                                          QString tableId);
    QCoro::Task<ReservationModel> create(NewReservation booking, QString idempotencyKey);
    QCoro::Task<> confirm(QString id);
    QCoro::Task<ReservationModel> confirmed(QString id);
    QCoro::Task<> seat(QString id, QString tableId);
    QCoro::Task<> markNoShow(QString id);
    QCoro::Task<> notifyWaitlistGuest(QString id);
    QCoro::Task<> seatWaitlistGuest(QString id, QString tableId);
    QCoro::Task<> removeFromWaitlist(QString id);

private:
    std::shared_ptr<ReservationApi> m_api;
};

class WaitlistRepository {
public:
    explicit WaitlistRepository(std::shared_ptr<WaitlistApi> api);

    QCoro::Task<QList<WaitlistPageEntry>> list();
    QCoro::Task<> add(NewWaitlistParty party, QString idempotencyKey);
    // Whole minutes, or none for any failure or an answer without a number.
    QCoro::Task<std::optional<std::int64_t>> estimateWait(std::int64_t partySize);
    QCoro::Task<> notify(QString id);
    QCoro::Task<> seat(QString id, QString tableId);
    QCoro::Task<> remove(QString id);

private:
    std::shared_ptr<WaitlistApi> m_api;
};

extern const Provider<std::shared_ptr<ReservationRepository>> reservationRepositoryProvider;
extern const Provider<std::shared_ptr<WaitlistRepository>> waitlistRepositoryProvider;

} // namespace kelvra
