#pragma once
// The table actions of service that go through an order or a reservation rather than the floor
// plan client: presenting the check, releasing a settled table, moving an order to another table
// and cancelling a table's reservation. Each shows its effect on the floor state: the tables an
// answer carries are applied, and the floor is reloaded where the answer leaves one out.
// Failures reach the caller unchanged.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

class FloorOrderActions {
public:
    explicit FloorOrderActions(ProviderContainer &container);

    static QString noReservationMessage()
    {
        return QStringLiteral("No linked reservation was found");
    }

    // The presented table applied, or the floor reloaded when the answer has none.
    QCoro::Task<> presentCheck(QString orderId);
    // Closes the settled order; the table the answer carries is applied.
    QCoro::Task<> releaseSettledTable(QString orderId);
    // The source table applied first, then the target; a reload when either is missing.
    QCoro::Task<> transferOrder(QString orderId, QString targetTableId);
    // Fails with noReservationMessage() before any request when there is no reservation.
    QCoro::Task<> cancelReservation(std::optional<QString> reservationId);

private:
    ProviderContainer &m_container;
};

} // namespace kelvra
