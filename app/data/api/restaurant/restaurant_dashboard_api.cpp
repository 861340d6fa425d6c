#include "data/api/restaurant/restaurant_dashboard_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantDashboardApi::RestaurantDashboardApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<RestaurantDashboardOverview> RestaurantDashboardApi::overview(QString from, QString to)
{
    const auto client = m_client;
    auto request = client->get(u"/api/v1/dashboard/overview"_s,
                               {{u"from"_s, std::move(from)}, {u"to"_s, std::move(to)}});
    const HttpResponse response = co_await std::move(request);
    const Json &data = json::member(response.body, "data");
    if (!data.is_object())
        throw std::logic_error(missingMessage().toStdString());
    co_return RestaurantDashboardOverview::fromJson(data);
}

const Provider<std::shared_ptr<RestaurantDashboardApi>> restaurantDashboardApiProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantDashboardApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{u"restaurantDashboardApiProvider"_s});

} // namespace kelvra
