#include "data/api/restaurant/food_safety_api.h"

#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/restaurant/food_safety_api_provider.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "foundation/state/ref.h"

#include <cmath>
#include <cstdint>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json foodSafetyObject(HttpResponse response)
{
    return response.body.is_object() ? response.body : Json::object();
}

} // namespace

FoodSafetyApi::FoodSafetyApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> FoodSafetyApi::listTemperatures()
{
    const auto client = m_client;
    auto call = getJson(client, temperaturesPath(), foodSafetyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> FoodSafetyApi::listChecklists()
{
    const auto client = m_client;
    auto call = getJson(client, checklistsPath(), foodSafetyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> FoodSafetyApi::listBatches()
{
    const auto client = m_client;
    auto call = getJson(client, batchesPath(), foodSafetyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> FoodSafetyApi::expiringBatches()
{
    const auto client = m_client;
    auto call = getJson(client, expiringPath(), foodSafetyObject,
                        {{u"days"_s, QString::number(expiringDays)}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> FoodSafetyApi::quarantineBatch(QString batchId, QString reason)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::foodSafetyBatchQuarantine(batchId);
    Json body = Json::object();
    body["reason"] = reason.toStdString();
    auto call = postJson(client, std::move(path), std::move(body), foodSafetyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> FoodSafetyApi::logTemperature(QString equipmentId, std::optional<QString> note,
                                                double temperature)
{
    const auto client = m_client;
    Json body = Json::object();
    body["equipment_id"] = equipmentId.toStdString();
    if (std::isfinite(temperature) && std::trunc(temperature) == temperature &&
        std::fabs(temperature) < 9.0e15)
        body["temperature"] = static_cast<std::int64_t>(temperature);
    else
        body["temperature"] = temperature;
    if (note)
        body["note"] = note->toStdString();
    auto call = postJson(client, temperaturesPath(), std::move(body), foodSafetyObject);
    co_return co_await std::move(call);
}

const Provider<std::shared_ptr<FoodSafetyApi>> foodSafetyApiProvider(
    [](Ref &ref) {
        return std::make_shared<FoodSafetyApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{u"foodSafetyApiProvider"_s});

} // namespace kelvra
