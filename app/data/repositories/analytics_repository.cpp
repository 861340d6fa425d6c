#include "data/repositories/analytics_repository.h"

#include "data/api/endpoints/analytics_api.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/text_utils.h"

namespace kelvra {

AnalyticsRepository::AnalyticsRepository(std::shared_ptr<AnalyticsApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<DashboardSnapshot> AnalyticsRepository::getDashboard(QDateTime from, QDateTime to,
                                                                 QDateTime now)
{
    // The API is held by the task, so the load completes even if the repository is rebuilt.
    std::shared_ptr<AnalyticsApi> api = m_api;
    auto request = api->getDashboard(toLocalIso8601(from), toLocalIso8601(to));
    const Json body = co_await std::move(request);
    if (!body.is_object())
        throw RecordFormatException(
            QStringLiteral("Unexpected dashboard answer: the body is not an object"));
    const Json &data = json::member(body, "data");
    if (data.is_null())
        co_return DashboardSnapshot::fromJson(Json::object(), now);
    if (!data.is_object())
        throw RecordFormatException(
            QStringLiteral("Unexpected dashboard answer: \"data\" is not an object"));
    co_return DashboardSnapshot::fromJson(data, now);
}

} // namespace kelvra
