#include "data/api/restaurant/analytics_v2_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/restaurant/analytics_v2_api_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

namespace kelvra {
namespace {

QCoro::Task<Json> analyticsObjectOf(QCoro::Task<HttpResponse> request)
{
    const HttpResponse response = co_await std::move(request);
    if (response.body.is_null())
        co_return Json::object();
    if (!response.body.is_object())
        throw FormatException(QStringLiteral("The analytics answer is not an object."));
    co_return response.body;
}

} // namespace

AnalyticsV2Api::AnalyticsV2Api(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> AnalyticsV2Api::get(QString path, QString startDate, QString endDate)
{
    ApiClient::QueryParameters query;
    query.append({QStringLiteral("start_date"), std::move(startDate)});
    query.append({QStringLiteral("end_date"), std::move(endDate)});
    return analyticsObjectOf(m_client->get(std::move(path), std::move(query)));
}

QCoro::Task<Json> AnalyticsV2Api::salesSummary(QString startDate, QString endDate)
{
    return get(salesSummaryPath(), std::move(startDate), std::move(endDate));
}

QCoro::Task<Json> AnalyticsV2Api::salesHourlyPattern(QString startDate, QString endDate)
{
    return get(salesHourlyPatternPath(), std::move(startDate), std::move(endDate));
}

QCoro::Task<Json> AnalyticsV2Api::salesDayOfWeek(QString startDate, QString endDate)
{
    return get(salesDayOfWeekPath(), std::move(startDate), std::move(endDate));
}

QCoro::Task<Json> AnalyticsV2Api::salesPayments(QString startDate, QString endDate)
{
    return get(salesPaymentsPath(), std::move(startDate), std::move(endDate));
}

QCoro::Task<Json> AnalyticsV2Api::menuPerformance(QString startDate, QString endDate)
{
    return get(menuPerformancePath(), std::move(startDate), std::move(endDate));
}

QCoro::Task<Json> AnalyticsV2Api::menuEngineering(QString startDate, QString endDate)
{
    return get(menuEngineeringPath(), std::move(startDate), std::move(endDate));
}

QCoro::Task<Json> AnalyticsV2Api::laborSummary(QString startDate, QString endDate)
{
    return get(laborSummaryPath(), std::move(startDate), std::move(endDate));
}

const Provider<std::shared_ptr<AnalyticsV2Api>> analyticsV2ApiProvider(
    [](Ref &ref) {
        return std::make_shared<AnalyticsV2Api>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("analyticsV2ApiProvider")});

} // namespace kelvra
