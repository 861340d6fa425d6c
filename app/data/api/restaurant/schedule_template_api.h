#pragma once
// Schedule templates: reusable coverage patterns, their copies, and their application to a
// range of days with a staff member per slot. The paths are flat: the restaurant reaches the
// server only through the connection's "X-Restaurant-Id". Answers come back as their decoded
// object (an empty one for an empty body); failures are the client's. The writes that make
// something (a template, a copy, roster shifts) take the caller's "Idempotency-Key", kept from
// the first attempt to the last, so a resend after a lost answer makes nothing twice.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class ScheduleTemplateApi {
public:
    explicit ScheduleTemplateApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> list();
    QCoro::Task<Json> create(Json body, QString idempotencyKey = QString());
    QCoro::Task<Json> update(QString templateId, Json body);
    // POSTs {"name": name}.
    QCoro::Task<Json> duplicate(QString templateId, QString name,
                                QString idempotencyKey = QString());
    // Dates as "yyyy-MM-dd", both included; `staffAssignments` maps each row id that occurs in
    // the range to its slots' staff ids.
    QCoro::Task<Json> apply(QString templateId, QString startDate, QString endDate,
                            Json staffAssignments, QString idempotencyKey = QString());

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
