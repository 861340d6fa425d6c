#pragma once
// The restaurant backend's reservations and the typed side of its waitlist: the day's
// bookings, one booking, availability, create and the booking's steps, and the queue's seat,
// notify and remove. Every answer carrying a booking or an entry is read into its record; a
// body without a "data" of the right kind, or one element that does not read, fails the call.
// Paths are flat: the restaurant connection names the selected restaurant per request.

#include "data/models/restaurant/reservation_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

// What a new booking is made of; day "yyyy-MM-dd" and start "HH:mm:00", local wall-clock.
struct NewReservation {
    QString date;
    QString time;
    QString guestName;
    QString guestPhone; // left out of the request when empty
    std::int64_t partySize = 0;
    QString tableId;
    std::int64_t durationMinutes = 90;
};

class ReservationApi {
public:
    explicit ReservationApi(std::shared_ptr<ApiClient> client);

    static QString reservationsPath() { return QStringLiteral("/api/v1/reservations"); }
    static QString availabilityPath()
    {
        return QStringLiteral("/api/v1/reservations/availability");
    }
    static QString waitlistPath() { return QStringLiteral("/api/v1/waitlist"); }

    // GET with "date" as given, in the server's order.
    QCoro::Task<QList<ReservationModel>> getReservations(QString date);
    QCoro::Task<ReservationModel> getReservation(QString reservationId);
    // POST under `idempotencyKey` (none when empty), so a create resent after a lost answer
    // is the same booking.
    QCoro::Task<ReservationModel> createReservation(NewReservation booking, QString idempotencyKey);
    QCoro::Task<ReservationModel> confirmReservation(QString reservationId);
    QCoro::Task<ReservationModel> seatReservation(QString reservationId, QString tableId);
    QCoro::Task<ReservationModel> markNoShow(QString reservationId);
    // DELETE "/api/v1/reservations/" + id; request failures as the client raises them.
    QCoro::Task<> deleteReservation(QString reservationId);
    // GET with "date" and "time" (HH:mm) of `start` as it is held, "party_size",
    // "duration_minutes" and "table_id".
    QCoro::Task<ReservationBookingOptions> getBookingOptions(QDateTime start,
                                                             std::int64_t partySize,
                                                             std::int64_t durationMinutes,
                                                             QString tableId);

    QCoro::Task<QList<WaitlistEntryModel>> getWaitlist();
    QCoro::Task<WaitlistEntryModel> seatWaitlistGuest(QString entryId, QString tableId);
    QCoro::Task<WaitlistEntryModel> notifyWaitlistGuest(QString entryId);
    QCoro::Task<> removeFromWaitlist(QString entryId);

    // The create's body: keys in the server's order, "guest_phone" only when not empty.
    static Json createBody(const NewReservation &booking);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
