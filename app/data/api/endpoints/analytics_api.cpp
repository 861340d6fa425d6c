#include "data/api/endpoints/analytics_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "data/models/dashboard/dashboard_range.h"

using namespace Qt::StringLiterals;

namespace kelvra {

AnalyticsApi::AnalyticsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> AnalyticsApi::getDashboard(QDateTime from, QDateTime to)
{
    return getJson(m_client, u"/api/v1/analytics/dashboard"_s, answerOrEmptyObject,
                   {{u"from"_s, DashboardRange::requestText(from)},
                    {u"to"_s, DashboardRange::requestText(to)}});
}

} // namespace kelvra
