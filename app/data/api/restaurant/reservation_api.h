#pragma once
// The restaurant backend's reservations, as far as the floor uses them: cancelling a table's
// linked reservation.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class ReservationApi {
public:
    explicit ReservationApi(std::shared_ptr<ApiClient> client);

    // DELETE "/api/v1/reservations/" + id; request failures as the client raises them.
    QCoro::Task<> deleteReservation(QString reservationId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
