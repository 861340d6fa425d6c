#pragma once
// Time clock calls of a restaurant: the station's staff list, PIN verification and the four
// punches, the team's status, pages of time entries, clearing a flag, and setting or unlocking
// a staff member's separate time-clock PIN. Every path is restaurant-scoped and the
// restaurant id comes from the caller.
//
// The time-clock PIN travels only in the bodies of the requests that need it: nothing here
// keeps it, and the request log redacts "pin" and "pin_confirmation". Answers come back as
// their decoded object (an empty one for an empty body); failures are the client's.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

// The filters of one page of time entries. Dates are "YYYY-MM-DD"; pages start at 1.
struct TimeClockEntriesQuery {
    bool flaggedOnly = false;
    std::optional<QString> startDate;
    int page = 1;
    std::optional<QString> staffId;
    std::optional<QString> endDate;

    bool operator==(const TimeClockEntriesQuery &) const = default;
};

class TimeClockApi {
public:
    explicit TimeClockApi(std::shared_ptr<ApiClient> client);

    static QString invalidStaffMessage() { return QStringLiteral("Invalid clock staff response"); }

    // The staff objects under "data"; a missing body or a "data" that is no list fails with
    // FormatException, an element that is no object with std::invalid_argument.
    QCoro::Task<QList<Json>> stationStaff(QString restaurantId);
    QCoro::Task<Json> verifyPin(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<Json> clockIn(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<Json> clockOut(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<Json> startBreak(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<Json> endBreak(QString restaurantId, QString pin, QString staffId);
    QCoro::Task<Json> teamStatus(QString restaurantId);
    QCoro::Task<Json> listEntries(QString restaurantId, TimeClockEntriesQuery query);
    // POSTs {} as the body.
    QCoro::Task<Json> clearEntryFlag(QString restaurantId, QString entryId);
    QCoro::Task<Json> setPin(QString restaurantId, QString pin, QString confirmation,
                             QString staffId);
    // Unlocks a PIN the server locked, leaving it unchanged; POSTs no body at all.
    QCoro::Task<Json> resetPin(QString restaurantId, QString staffId);

private:
    // A PIN-carrying POST whose answer's payload must be an object.
    QCoro::Task<Json> post(QString path, Json body);
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
