#pragma once
// The restaurant's analytics for a range of days: sales figures, the hourly pattern, the days of
// the week, the payment mix, menu performance and engineering, and labour. Every call sends
// "start_date" and "end_date" (yyyy-MM-dd) on a flat path (the restaurant client names the
// restaurant) and returns the answer's JSON object, an empty one for an empty body; an answer
// that is not an object fails like any other failure, which passes through.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class AnalyticsV2Api {
public:
    explicit AnalyticsV2Api(std::shared_ptr<ApiClient> client);

    static QString salesSummaryPath()
    {
        return QStringLiteral("/api/v1/analytics-v2/sales/summary");
    }
    static QString salesHourlyPatternPath()
    {
        return QStringLiteral("/api/v1/analytics-v2/sales/hourly-pattern");
    }
    static QString salesDayOfWeekPath()
    {
        return QStringLiteral("/api/v1/analytics-v2/sales/day-of-week");
    }
    static QString salesPaymentsPath()
    {
        return QStringLiteral("/api/v1/analytics-v2/sales/payments");
    }
    static QString menuPerformancePath()
    {
        return QStringLiteral("/api/v1/analytics-v2/menu/performance");
    }
    static QString menuEngineeringPath()
    {
        return QStringLiteral("/api/v1/analytics-v2/menu/engineering");
    }
    static QString laborSummaryPath()
    {
        return QStringLiteral("/api/v1/analytics-v2/labor/summary");
    }

    QCoro::Task<Json> salesSummary(QString startDate, QString endDate);
    QCoro::Task<Json> salesHourlyPattern(QString startDate, QString endDate);
    QCoro::Task<Json> salesDayOfWeek(QString startDate, QString endDate);
    QCoro::Task<Json> salesPayments(QString startDate, QString endDate);
    QCoro::Task<Json> menuPerformance(QString startDate, QString endDate);
    QCoro::Task<Json> menuEngineering(QString startDate, QString endDate);
    QCoro::Task<Json> laborSummary(QString startDate, QString endDate);

private:
    QCoro::Task<Json> get(QString path, QString startDate, QString endDate);
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
