#pragma once
// Today's bookings and the waitlist of the reservations page, with the host's row actions.
// Both lists load at once, each with its own progress and error, and a refresh keeps what each
// showed until its answer lands; only the latest refresh lands. "Today" is the Clock's local
// day when the refresh starts. An action answers its failure's sentence (none on success) and,
// on success, refreshes both lists without being waited for. A row without an id sends nothing.
// Store-scoped.

#include "data/models/restaurant/reservation_model.h"
#include "data/repositories/restaurant/reservation_repository.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;

// One tab's list as last loaded: none before its first answer.
template<class Row> struct ReservationsTab {
    std::optional<QList<Row>> rows;
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const ReservationsTab &) const = default;
};

struct ReservationsState {
    QDate day;
    ReservationsTab<ReservationModel> today;
    ReservationsTab<WaitlistEntryModel> waitlist;

    bool operator==(const ReservationsState &) const = default;
};

// The tabs' orders: earliest start first; smallest queue position first. Stable, so equal
// keys keep the server's order.
QList<ReservationModel> reservationsByStart(QList<ReservationModel> reservations);
QList<WaitlistEntryModel> waitlistByPosition(QList<WaitlistEntryModel> entries);

class ReservationsNotifier final : public Notifier<ReservationsState> {
public:
    // Told after a booking or a party was seated: the floor reads its tables again.
    using TablesChanged = std::function<void()>;

    ReservationsNotifier(std::shared_ptr<ReservationRepository> repository, const Clock *clock,
                         TablesChanged tablesChanged = {});

    // Both lists, asked at once; true when both loaded.
    QCoro::Task<bool> refreshAll();

    // The failure's sentence, or none once the server accepted the action.
    QCoro::Task<std::optional<QString>> confirm(QString reservationId);
    QCoro::Task<std::optional<QString>> seat(QString reservationId, QString tableId);
    QCoro::Task<std::optional<QString>> markNoShow(QString reservationId);
    QCoro::Task<std::optional<QString>> notifyWaitlistGuest(QString entryId);
    QCoro::Task<std::optional<QString>> seatWaitlistGuest(QString entryId, QString tableId);
    QCoro::Task<std::optional<QString>> removeFromWaitlist(QString entryId);

    // The clear-all: back to the initial state, and nothing under way lands any more.
    void forget();

private:
    using Call = std::function<QCoro::Task<>()>;
    QCoro::Task<std::optional<QString>> perform(QString id, Call call);

    // The seat's answer as it came; the floor hears of a seat the server accepted.
    QCoro::Task<std::optional<QString>> seated(QCoro::Task<std::optional<QString>> performing);

    std::shared_ptr<ReservationRepository> m_repository;
    const Clock *m_clock;
    TablesChanged m_tablesChanged;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

extern const NotifierProvider<ReservationsNotifier> reservationsProvider;

} // namespace kelvra
