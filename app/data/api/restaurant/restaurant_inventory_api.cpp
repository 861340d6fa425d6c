#include "data/api/restaurant/restaurant_inventory_api.h"

#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/restaurant/restaurant_inventory_api_provider.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/state/ref.h"

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantInventoryApi::RestaurantInventoryApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

Json RestaurantInventoryApi::quantityJson(double value)
{
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15)
        return static_cast<std::int64_t>(value);
    return value;
}

QCoro::Task<Json> RestaurantInventoryApi::stockLevels(int page)
{
    const auto client = m_client;
    auto call =
        getJson(client, inventoryPath(), answerOrEmptyObject, {{u"page"_s, QString::number(page)}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::listIngredients(int page)
{
    const auto client = m_client;
    auto call = getJson(client, ingredientsPath(), answerOrEmptyObject,
                        {{u"active_only"_s, u"false"_s}, {u"page"_s, QString::number(page)}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::listSuppliers()
{
    const auto client = m_client;
    auto call =
        getJson(client, suppliersPath(), answerOrEmptyObject, {{u"active_only"_s, u"false"_s}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::listWaste(int page)
{
    const auto client = m_client;
    auto call =
        getJson(client, wastePath(), answerOrEmptyObject, {{u"page"_s, QString::number(page)}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::recordWaste(QString ingredientId, QString location,
                                                      double quantity, QString reason,
                                                      QString idempotencyKey)
{
    const auto client = m_client;
    Json body = Json::object();
    body["ingredient_id"] = ingredientId.toStdString();
    body["quantity"] = quantityJson(quantity);
    body["reason"] = reason.toStdString();
    body["location"] = location.toStdString();
    auto call = postJson(client, wastePath(), std::move(body), answerOrEmptyObject,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::adjust(double delta, QString ingredientId,
                                                 QString location, std::optional<QString> reason,
                                                 QString idempotencyKey)
{
    const auto client = m_client;
    Json body = Json::object();
    body["ingredient_id"] = ingredientId.toStdString();
    body["delta"] = quantityJson(delta);
    if (reason)
        body["reason"] = reason->toStdString();
    body["location"] = location.toStdString();
    auto call = postJson(client, adjustPath(), std::move(body), answerOrEmptyObject,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::history(QString ingredientId)
{
    const auto client = m_client;
    auto call =
        getJson(client, historyPath(), answerOrEmptyObject, {{u"ingredient_id"_s, ingredientId}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::variance(QDate from, QDate to)
{
    const auto client = m_client;
    auto call = getJson(
        client, variancePath(), answerOrEmptyObject,
        {{u"from"_s, from.toString(u"yyyy-MM-dd"_s)}, {u"to"_s, to.toString(u"yyyy-MM-dd"_s)}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::count(QList<InventoryCountLine> counts, QString location,
                                                QString idempotencyKey)
{
    const auto client = m_client;
    Json lines = Json::array();
    for (const InventoryCountLine &line : counts)
        lines.push_back(Json{{"ingredient_id", line.ingredientId.toStdString()},
                             {"counted_qty", quantityJson(line.countedQuantity)}});
    Json body = Json::object();
    body["counts"] = std::move(lines);
    body["location"] = location.toStdString();
    auto call = postJson(client, countPath(), std::move(body), answerOrEmptyObject,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::createSupplier(Json fields)
{
    const auto client = m_client;
    auto call = postJson(client, suppliersPath(), std::move(fields), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::updateSupplier(QString supplierId, Json fields)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::supplier(supplierId);
    auto call = putJson(client, std::move(path), std::move(fields), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<> RestaurantInventoryApi::deleteSupplier(QString supplierId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::supplier(supplierId);
    auto call = deleteJson(client, std::move(path));
    co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::createIngredient(Json fields)
{
    const auto client = m_client;
    auto call = postJson(client, ingredientsPath(), std::move(fields), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantInventoryApi::updateIngredient(QString ingredientId, Json fields)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::ingredient(ingredientId);
    auto call = putJson(client, std::move(path), std::move(fields), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<> RestaurantInventoryApi::deleteIngredient(QString ingredientId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::ingredient(ingredientId);
    auto call = deleteJson(client, std::move(path));
    co_await std::move(call);
}

const Provider<std::shared_ptr<RestaurantInventoryApi>> restaurantInventoryApiProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantInventoryApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{u"restaurantInventoryApiProvider"_s});

} // namespace kelvra
