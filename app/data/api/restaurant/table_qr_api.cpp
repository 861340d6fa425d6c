#include "data/api/restaurant/table_qr_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "foundation/errors/exceptions.h"

namespace kelvra {
namespace {

QList<Json> tableQrApiObjects(const Json &body)
{
    const Json &data = json::member(body, "data");
    QList<Json> out;
    if (!data.is_array())
        return out;
    for (const Json &element : data) {
        if (element.is_object())
            out.append(element);
    }
    return out;
}

Json tableQrApiObject(const Json &body)
{
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        throw FormatException(QStringLiteral("The table QR answer has no \"data\" object."));
    return data;
}

} // namespace

TableQrApi::TableQrApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Paths are built inside the coroutines, so a refused id fails the call's task.

QCoro::Task<QList<Json>> TableQrApi::tables(QString floorPlanId)
{
    const auto client = m_client;
    ApiClient::QueryParameters query;
    query.append({QStringLiteral("floor_plan_id"), floorPlanId});
    auto request = client->get(QStringLiteral("/api/v1/tables"), std::move(query));
    const HttpResponse response = co_await std::move(request);
    co_return tableQrApiObjects(response.body);
}

QCoro::Task<Json> TableQrApi::qr(QString tableId)
{
    const auto client = m_client;
    auto request = client->get(RestaurantApiEndpoints::tableQr(tableId));
    const HttpResponse response = co_await std::move(request);
    co_return tableQrApiObject(response.body);
}

QCoro::Task<Json> TableQrApi::update(QString tableId, bool enabled, bool rotate)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::tableQr(tableId);
    Json body = Json::object();
    body["enabled"] = enabled;
    body["rotate"] = rotate;
    auto request = client->put(path, std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return tableQrApiObject(response.body);
}

QCoro::Task<QList<Json>> TableQrApi::requests()
{
    const auto client = m_client;
    auto request = client->get(guestRequestsPath());
    const HttpResponse response = co_await std::move(request);
    co_return tableQrApiObjects(response.body);
}

QCoro::Task<> TableQrApi::acknowledge(QString sessionId, QString requestId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::guestRequestAcknowledge(sessionId, requestId);
    auto request = client->post(path);
    co_await std::move(request);
}

} // namespace kelvra
