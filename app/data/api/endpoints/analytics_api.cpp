#include "data/api/endpoints/analytics_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"

using namespace Qt::StringLiterals;

namespace kelvra {

AnalyticsApi::AnalyticsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> AnalyticsApi::getDashboard(QString from, QString to)
{
    ApiClient::QueryParameters query;
    if (!from.isEmpty())
        query.append({u"from"_s, from});
    if (!to.isEmpty())
        query.append({u"to"_s, to});
    return getJson(m_client, u"/api/v1/analytics/dashboard"_s, answerOrEmptyObject,
                   std::move(query));
}

} // namespace kelvra
