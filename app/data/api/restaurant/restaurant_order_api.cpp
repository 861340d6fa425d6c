#include "data/api/restaurant/restaurant_order_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"

#include <stdexcept>

namespace kelvra {
namespace {

// A body whose "data" is an object; anything else is an answer of the wrong shape.
const Json &restaurantOrderApiData(const Json &body, const QString &what)
{
    if (body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty()))
        throw FormatException(QStringLiteral("The %1 answer has no body.").arg(what));
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        throw FormatException(QStringLiteral("The %1 answer has no \"data\" object.").arg(what));
    return data;
}

std::optional<TableModel> restaurantOrderApiTable(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    return TableModel::fromJson(value);
}

} // namespace

OrderMutationResult OrderMutationResult::fromJson(const Json &json)
{
    const Json &order = json::member(json, "order");
    if (!order.is_object())
        return OrderMutationResult{RestaurantOrderModel::fromJson(json), std::nullopt,
                                   std::nullopt};
    const Json &table = json::member(json, "table");
    return OrderMutationResult{
        RestaurantOrderModel::fromJson(order),
        restaurantOrderApiTable(table.is_null() ? json::member(json, "target_table") : table),
        restaurantOrderApiTable(json::member(json, "source_table"))};
}

RestaurantOrderApi::RestaurantOrderApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Each call copies the client before its first await and builds the request outside the
// co_await: GCC 12 destroys default-argument temporaries inside a co_await expression twice.

QCoro::Task<std::optional<TableModel>> RestaurantOrderApi::presentCheck(QString orderId)
{
    const auto client = m_client;
    auto checkRequest = client->get(RestaurantApiEndpoints::orderCheck(orderId));
    const HttpResponse check = co_await std::move(checkRequest);
    const Json &data = json::member(check.body, "data");
    const Json &id = json::member(data, "id");
    // A numeric id is the same check written as digits.
    const QString checkId =
        data.is_object() && (id.is_string() || id.is_number()) ? json::textOf(id) : QString();
    if (checkId.isEmpty())
        throw std::logic_error(noCheckIdMessage().toStdString());

    auto presentRequest = client->post(RestaurantApiEndpoints::orderCheckPresent(orderId, checkId),
                                       {}, newIdempotentWriteOptions());
    const HttpResponse presented = co_await std::move(presentRequest);
    // The presented table travels beside "data", not in it.
    co_return restaurantOrderApiTable(json::member(presented.body, "table"));
}

QCoro::Task<OrderMutationResult> RestaurantOrderApi::closeOrder(QString orderId)
{
    const auto client = m_client;
    auto request =
        client->post(RestaurantApiEndpoints::orderClose(orderId), {}, newIdempotentWriteOptions());
    const HttpResponse response = co_await std::move(request);
    co_return OrderMutationResult::fromJson(
        restaurantOrderApiData(response.body, QStringLiteral("order close")));
}

QCoro::Task<OrderMutationResult> RestaurantOrderApi::transferOrder(QString orderId,
                                                                   QString targetTableId)
{
    const auto client = m_client;
    Json body = Json::object();
    body["table_id"] = targetTableId.toStdString();
    auto request = client->post(RestaurantApiEndpoints::orderTransfer(orderId), std::move(body),
                                newIdempotentWriteOptions());
    const HttpResponse response = co_await std::move(request);
    co_return OrderMutationResult::fromJson(
        restaurantOrderApiData(response.body, QStringLiteral("order transfer")));
}

} // namespace kelvra
