#pragma once
// Rostered shifts of the selected restaurant: the list of a date range, today's schedule, the
// editor's create and update, and what happens to a shift during the day (clock in, breaks,
// clock out, cancel, no-show). Every path is flat: the restaurant reaches the server only
// through the client's "X-Restaurant-Id" header. Answers come back as their decoded object (an
// empty one for an empty body); failures are the client's, untouched.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

// The narrowing of one list request; each given value is sent, an absent one is left out.
struct ShiftListQuery {
    std::optional<QString> startDate; // "yyyy-MM-dd"
    std::optional<QString> endDate;   // "yyyy-MM-dd", included
    std::optional<QString> staffId;
    std::optional<QString> status;

    bool operator==(const ShiftListQuery &) const = default;
};

class ShiftApi {
public:
    explicit ShiftApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> list(ShiftListQuery query = {});
    QCoro::Task<Json> todaySchedule();
    // A non-empty `idempotencyKey` goes as the "Idempotency-Key" header, so a repeat of an
    // unanswered create makes no second shift.
    QCoro::Task<Json> create(Json body, QString idempotencyKey = QString());
    QCoro::Task<Json> update(QString shiftId, Json body);
    // No body.
    QCoro::Task<Json> clockIn(QString shiftId);
    // {} as the body.
    QCoro::Task<Json> startBreak(QString shiftId);
    // No body.
    QCoro::Task<Json> endBreak(QString shiftId);
    // No body.
    QCoro::Task<Json> clockOut(QString shiftId);
    // {} as the body.
    QCoro::Task<Json> cancel(QString shiftId);
    // {"note": note} with a note (already trimmed by the caller), else {}.
    QCoro::Task<Json> markNoShow(QString shiftId, std::optional<QString> note = std::nullopt);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
