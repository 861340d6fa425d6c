#include "data/api/restaurant/kitchen_station_api.h"

#include "data/api/api_client.h"
#include "data/models/record_fields.h"
#include "foundation/errors/exceptions.h"

namespace kelvra {
namespace {

bool kitchenStationBodyIsEmpty(const Json &body)
{
    return body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty());
}

Json kitchenStationBodyOrEmpty(const Json &body)
{
    return kitchenStationBodyIsEmpty(body) ? Json::object() : body;
}

} // namespace

KitchenStationApi::KitchenStationApi(std::shared_ptr<ApiClient> client,
                                     std::optional<QString> storeId)
    : m_client(std::move(client))
    , m_storeId(std::move(storeId))
{}

RequestOptions KitchenStationApi::_options() const
{
    RequestOptions options;
    if (m_storeId)
        options.headers.insert("X-Restaurant-Id", m_storeId->toUtf8());
    return options;
}

QCoro::Task<Json> KitchenStationApi::list(bool includeInactive)
{
    const auto client = m_client;
    ApiClient::QueryParameters query;
    if (includeInactive)
        query.append({QStringLiteral("active_only"), QStringLiteral("false")});
    // Made outside the co_await: GCC 12 destroys default-argument temporaries twice there.
    auto request = client->get(stationsPath(), std::move(query), _options());
    const HttpResponse response = co_await std::move(request);
    const Json &body = response.body;
    if (kitchenStationBodyIsEmpty(body))
        co_return Json::object();
    if (!body.is_object())
        throw FormatException(QStringLiteral("The kitchen stations answer is not a JSON object."));
    co_return body;
}

QCoro::Task<Json> KitchenStationApi::create(QString name, Json fields)
{
    const auto client = m_client;
    Json body = Json::object();
    body["name"] = name.toStdString();
    if (fields.is_object()) {
        for (const auto &[key, value] : fields.items())
            body[key] = value;
    }
    auto request = client->post(stationsPath(), RequestBody(std::move(body)), _options());
    const HttpResponse response = co_await std::move(request);
    co_return kitchenStationBodyOrEmpty(response.body);
}

QCoro::Task<Json> KitchenStationApi::update(QString stationId, Json fields)
{
    const auto client = m_client;
    QString path = stationPath(stationId);
    auto request = client->put(std::move(path), RequestBody(std::move(fields)), _options());
    const HttpResponse response = co_await std::move(request);
    co_return kitchenStationBodyOrEmpty(response.body);
}

QCoro::Task<> KitchenStationApi::remove(QString stationId)
{
    const auto client = m_client;
    QString path = stationPath(stationId);
    auto request = client->del(std::move(path), RequestBody(), _options());
    co_await std::move(request);
}

QCoro::Task<QList<Json>> KitchenStationApi::getRouting(QString stationId)
{
    const auto client = m_client;
    QString path = routingPath(stationId);
    auto request = client->get(std::move(path), ApiClient::QueryParameters(), _options());
    const HttpResponse response = co_await std::move(request);
    const Json &body = response.body;
    const Json &data = body.is_object() ? json::member(body, "data") : body;
    if (kitchenStationBodyIsEmpty(body) || !body.is_object() || !data.is_array())
        throw FormatException(invalidRoutingMessage());
    QList<Json> rows;
    for (std::size_t index = 0; index < data.size(); ++index) {
        const Json &row = data[index];
        if (!row.is_object())
            record::fail(QStringLiteral("KitchenStationRouting.data[%1]").arg(index),
                         QStringLiteral("expected an object"));
        Json copy = Json::object();
        for (const auto &[key, value] : row.items())
            copy[key] = value;
        rows << std::move(copy);
    }
    co_return rows;
}

QCoro::Task<> KitchenStationApi::saveRouting(QString stationId, QStringList menuItemIds)
{
    const auto client = m_client;
    QString path = routingPath(stationId);
    Json ids = Json::array();
    for (const QString &id : menuItemIds)
        ids.push_back(id.toStdString());
    auto request = client->put(std::move(path),
                               RequestBody(Json{{"menu_item_ids", std::move(ids)}}), _options());
    co_await std::move(request);
}

} // namespace kelvra
