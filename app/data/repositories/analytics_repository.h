#pragma once
// The back-office dashboard's figures: one request per period, read into a snapshot.

#include "data/models/dashboard/dashboard_snapshot.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class AnalyticsApi;

class AnalyticsRepository {
public:
    explicit AnalyticsRepository(std::shared_ptr<AnalyticsApi> api);

    // Both moments as local ISO 8601 texts with their offset. The answer's "data": none or
    // null reads as an empty object (a snapshot of defaults at `now`), an object is read, any
    // other kind fails with a RecordFormatException, as a nested value of the wrong kind does.
    // Request failures are the client's.
    QCoro::Task<DashboardSnapshot> getDashboard(QDateTime from, QDateTime to, QDateTime now);

private:
    std::shared_ptr<AnalyticsApi> m_api;
};

} // namespace kelvra
