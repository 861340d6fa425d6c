#pragma once
// The time clock between its client and its holder: pages of time entries, the team's status,
// and the answers of verifications and punches, each read into its record. The PIN passes
// through to the client and is kept nowhere.

#include "data/api/restaurant/time_clock_api.h"
#include "data/models/restaurant/staff_model.h"
#include "data/models/restaurant/time_clock_records.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class TimeClockRepository {
public:
    static QString invalidResponseMessage()
    {
        return QStringLiteral("Invalid attendance response");
    }
    static QString invalidActionsMessage() { return QStringLiteral("Invalid attendance actions"); }
    static QString invalidPageMessage() { return QStringLiteral("Invalid attendance page"); }

    explicit TimeClockRepository(std::shared_ptr<TimeClockApi> api);

    QCoro::Task<QList<RestaurantStaffModel>> stationStaff(QString restaurantId);
    // The entries under "data", else under "entries" (objects only); a page number that is
    // there but no integer fails with FormatException, a missing one is 1.
    QCoro::Task<TimeEntryPage> entries(QString restaurantId, TimeClockEntriesQuery query);
    // The objects under "data".
    QCoro::Task<QList<TeamMemberStatus>> teamStatus(QString restaurantId);

    // A verification counts only with a known status and a non-empty list of known punches
    // (FormatException otherwise): the pad offers exactly those.
    QCoro::Task<TimeClockPunch> verifyPin(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<TimeClockPunch> clockIn(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<TimeClockPunch> clockOut(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<TimeClockPunch> startBreak(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<TimeClockPunch> endBreak(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<TimeClockPunch> clearEntryFlag(QString restaurantId, QString entryId);

private:
    std::shared_ptr<TimeClockApi> m_api;
};

extern const Provider<std::shared_ptr<TimeClockRepository>> timeClockRepositoryProvider;

} // namespace kelvra
