#include "data/api/endpoints/analytics_api.h"

#include "data/api/api_client.h"
#include "data/models/dashboard/dashboard_range.h"

using namespace Qt::StringLiterals;

namespace kelvra {

AnalyticsApi::AnalyticsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> AnalyticsApi::getDashboard(QDateTime from, QDateTime to)
{
    const auto client = m_client;
    auto request = client->get(u"/api/v1/analytics/dashboard"_s,
                               {{u"from"_s, DashboardRange::requestText(from)},
                                {u"to"_s, DashboardRange::requestText(to)}});
    HttpResponse response = co_await std::move(request);
    co_return response.body.is_null() ? Json::object() : std::move(response.body);
}

} // namespace kelvra
