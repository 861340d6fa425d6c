#include "data/api/restaurant/floor_plan_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QRegularExpression>

namespace kelvra {
namespace {

bool floorPlanApiBodyIsEmpty(const Json &body)
{
    return body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty());
}

const Json &floorPlanApiDataList(const Json &body, const QString &what)
{
    if (floorPlanApiBodyIsEmpty(body))
        throw FormatException(QStringLiteral("The %1 answer has no body.").arg(what));
    const Json &data = json::member(body, "data");
    if (!data.is_array())
        throw FormatException(QStringLiteral("The %1 answer has no \"data\" list.").arg(what));
    return data;
}

const Json &floorPlanApiDataObject(const Json &body, const QString &what)
{
    if (floorPlanApiBodyIsEmpty(body))
        throw FormatException(QStringLiteral("The %1 answer has no body.").arg(what));
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        throw FormatException(QStringLiteral("The %1 answer has no \"data\" object.").arg(what));
    return data;
}

// The records' own failures reach the caller as they are: one bad element fails the list.
template<class Record> QList<Record> readFloorPlanApiList(const Json &body, const QString &what)
{
    const Json &data = floorPlanApiDataList(body, what);
    QList<Record> records;
    records.reserve(qsizetype(data.size()));
    for (const Json &element : data)
        records.append(Record::fromJson(element));
    return records;
}

// Writes that return a table answer either the table or {"table": table, ...}.
const Json &floorPlanApiTablePayload(const Json &data)
{
    const Json &table = json::member(data, "table");
    return table.is_object() ? table : data;
}

Json floorPlanApiText(const QString &text)
{
    return text.toStdString();
}

// A create's options: its caller's key when it has one, so a resent create is one create.
RequestOptions floorPlanApiCreateOptions(const std::optional<QString> &idempotencyKey)
{
    RequestOptions options;
    if (idempotencyKey && !idempotencyKey->isEmpty())
        options.headers.insert(kIdempotencyKeyHeader, idempotencyKey->toUtf8());
    return options;
}

} // namespace

FloorPlanApi::FloorPlanApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QString FloorPlanApi::busPath(const QString &tableId)
{
    return RestaurantApiEndpoints::table(tableId) + QStringLiteral("/bus");
}

bool FloorPlanApi::isServerUuid(const QString &id)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[1-8][0-9a-fA-F]{3}-[89aAbB][0-9a-fA-F]{3}-"
                       "[0-9a-fA-F]{12}$"));
    return uuid.match(id).hasMatch();
}

// Each call copies the client before its first await and builds the request outside the
// co_await: GCC 12 destroys default-argument temporaries inside a co_await expression twice.
// Paths are built inside the coroutine, so a refused id fails the call's task.

QCoro::Task<QList<FloorPlanModel>> FloorPlanApi::getFloorPlans()
{
    const auto client = m_client;
    auto request = client->get(floorPlansPath());
    const HttpResponse response = co_await std::move(request);
    co_return readFloorPlanApiList<FloorPlanModel>(response.body, QStringLiteral("floor plans"));
}

QCoro::Task<FloorPlanModel>
FloorPlanApi::createFloorPlan(QString name, std::optional<QString> description, bool isActive)
{
    return createFloorPlan(std::move(name), std::move(description), isActive, QString());
}

QCoro::Task<FloorPlanModel> FloorPlanApi::createFloorPlan(QString name,
                                                          std::optional<QString> description,
                                                          bool isActive, QString idempotencyKey)
{
    const auto client = m_client;
    Json body = Json::object();
    body["name"] = floorPlanApiText(name);
    body["is_active"] = isActive;
    if (description)
        body["description"] = floorPlanApiText(*description);
    auto request =
        client->post(floorPlansPath(), std::move(body), floorPlanApiCreateOptions(idempotencyKey));
    const HttpResponse response = co_await std::move(request);
    co_return FloorPlanModel::fromJson(
        floorPlanApiDataObject(response.body, QStringLiteral("floor plan")));
}

QCoro::Task<FloorPlanModel> FloorPlanApi::updateFloorPlan(QString floorPlanId, QString name,
                                                          std::optional<QString> description,
                                                          bool isActive)
{
    const auto client = m_client;
    Json body = Json::object();
    body["name"] = floorPlanApiText(name);
    if (description)
        body["description"] = floorPlanApiText(*description);
    body["is_active"] = isActive;
    auto request = client->put(RestaurantApiEndpoints::floorPlan(floorPlanId), std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return FloorPlanModel::fromJson(
        floorPlanApiDataObject(response.body, QStringLiteral("floor plan")));
}

QCoro::Task<> FloorPlanApi::deleteFloorPlan(QString floorPlanId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::floorPlan(floorPlanId));
    co_await std::move(request);
}

QCoro::Task<QList<FloorSectionModel>> FloorPlanApi::getSections()
{
    const auto client = m_client;
    auto request = client->get(sectionsPath());
    const HttpResponse response = co_await std::move(request);
    co_return readFloorPlanApiList<FloorSectionModel>(response.body, QStringLiteral("sections"));
}

QCoro::Task<FloorSectionModel> FloorPlanApi::createSection(QString floorPlanId, QString name,
                                                           std::optional<QString> color,
                                                           bool isActive)
{
    return createSection(std::move(floorPlanId), std::move(name), std::move(color), isActive,
                         QString());
}

QCoro::Task<FloorSectionModel> FloorPlanApi::createSection(QString floorPlanId, QString name,
                                                           std::optional<QString> color,
                                                           bool isActive, QString idempotencyKey)
{
    const auto client = m_client;
    Json body = Json::object();
    body["name"] = floorPlanApiText(name);
    body["floor_plan_id"] = floorPlanApiText(floorPlanId);
    if (color)
        body["color"] = floorPlanApiText(*color);
    body["is_active"] = isActive;
    auto request =
        client->post(sectionsPath(), std::move(body), floorPlanApiCreateOptions(idempotencyKey));
    const HttpResponse response = co_await std::move(request);
    co_return FloorSectionModel::fromJson(
        floorPlanApiDataObject(response.body, QStringLiteral("section")));
}

QCoro::Task<FloorSectionModel> FloorPlanApi::updateSection(QString sectionId, QString name,
                                                           std::optional<QString> color,
                                                           bool isActive)
{
    const auto client = m_client;
    Json body = Json::object();
    body["name"] = floorPlanApiText(name);
    if (color)
        body["color"] = floorPlanApiText(*color);
    body["is_active"] = isActive;
    auto request = client->put(RestaurantApiEndpoints::section(sectionId), std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return FloorSectionModel::fromJson(
        floorPlanApiDataObject(response.body, QStringLiteral("section")));
}

QCoro::Task<> FloorPlanApi::deleteSection(QString sectionId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::section(sectionId));
    co_await std::move(request);
}

QCoro::Task<FloorSectionModel> FloorPlanApi::assignServerToSection(QString sectionId,
                                                                   QString serverId)
{
    const auto client = m_client;
    Json body = Json::object();
    body["server_id"] = floorPlanApiText(serverId);
    auto request = client->put(RestaurantApiEndpoints::sectionAssign(sectionId), std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return FloorSectionModel::fromJson(
        floorPlanApiDataObject(response.body, QStringLiteral("section assignment")));
}

QCoro::Task<QList<TableModel>> FloorPlanApi::getTables(std::optional<QString> floorPlanId)
{
    const auto client = m_client;
    ApiClient::QueryParameters query;
    if (floorPlanId)
        query.append({QStringLiteral("floor_plan_id"), *floorPlanId});
    auto request = client->get(tablesPath(), std::move(query));
    const HttpResponse response = co_await std::move(request);
    co_return readFloorPlanApiList<TableModel>(response.body, QStringLiteral("tables"));
}

QCoro::Task<TableModel> FloorPlanApi::createTable(TableCreateFields fields)
{
    const auto client = m_client;
    Json body = Json::object();
    body["floor_plan_id"] = floorPlanApiText(fields.floorPlanId);
    body["name"] = floorPlanApiText(fields.name);
    body["max_capacity"] = fields.maxCapacity;
    body["shape"] = floorPlanApiText(tableShapeName(fields.shape));
    if (fields.number)
        body["number"] = floorPlanApiText(*fields.number);
    if (fields.sectionId)
        body["section_id"] = floorPlanApiText(*fields.sectionId);
    if (fields.minCapacity)
        body["min_capacity"] = *fields.minCapacity;
    if (fields.isActive)
        body["is_active"] = *fields.isActive;
    if (fields.isReservable)
        body["is_reservable"] = *fields.isReservable;
    auto request = client->post(tablesPath(), std::move(body),
                                floorPlanApiCreateOptions(fields.idempotencyKey));
    const HttpResponse response = co_await std::move(request);
    co_return TableModel::fromJson(
        floorPlanApiTablePayload(floorPlanApiDataObject(response.body, QStringLiteral("table"))));
}

QCoro::Task<TableModel> FloorPlanApi::updateTable(QString tableId, TableUpdateFields fields)
{
    const auto client = m_client;
    Json body = Json::object();
    if (fields.name)
        body["name"] = floorPlanApiText(*fields.name);
    if (fields.number)
        body["number"] = floorPlanApiText(*fields.number);
    if (fields.maxCapacity)
        body["max_capacity"] = *fields.maxCapacity;
    if (fields.minCapacity)
        body["min_capacity"] = *fields.minCapacity;
    if (fields.sectionId)
        body["section_id"] = floorPlanApiText(*fields.sectionId);
    if (fields.shape)
        body["shape"] = floorPlanApiText(tableShapeName(*fields.shape));
    if (fields.positionX)
        body["position_x"] = *fields.positionX;
    if (fields.positionY)
        body["position_y"] = *fields.positionY;
    if (fields.width)
        body["width"] = *fields.width;
    if (fields.height)
        body["height"] = *fields.height;
    if (fields.isActive)
        body["is_active"] = *fields.isActive;
    if (fields.isReservable)
        body["is_reservable"] = *fields.isReservable;
    auto request = client->put(RestaurantApiEndpoints::table(tableId), std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return TableModel::fromJson(
        floorPlanApiTablePayload(floorPlanApiDataObject(response.body, QStringLiteral("table"))));
}

QCoro::Task<> FloorPlanApi::deleteTable(QString tableId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::table(tableId));
    co_await std::move(request);
}

QCoro::Task<TableModel> FloorPlanApi::updateTableStatus(QString tableId, TableStatus status)
{
    const auto client = m_client;
    Json body = Json::object();
    body["status"] = floorPlanApiText(tableStatusRequestText(status));
    auto request = client->put(RestaurantApiEndpoints::tableStatus(tableId), std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return TableModel::fromJson(
        floorPlanApiDataObject(response.body, QStringLiteral("table status")));
}

QCoro::Task<TableModel> FloorPlanApi::seatTable(QString tableId, std::int64_t guestCount,
                                                std::optional<QString> serverId,
                                                std::optional<QString> reservationId)
{
    const auto client = m_client;
    Json body = Json::object();
    body["guest_count"] = guestCount;
    // Anything but a staff UUID (a PIN pad's number, a name) would be refused whole: the
    // table is seated without a server instead.
    if (serverId && isServerUuid(*serverId))
        body["server_id"] = floorPlanApiText(*serverId);
    if (reservationId)
        body["reservation_id"] = floorPlanApiText(*reservationId);
    auto request = client->post(RestaurantApiEndpoints::tableSeat(tableId), std::move(body),
                                newIdempotentWriteOptions());
    const HttpResponse response = co_await std::move(request);
    const Json &data = floorPlanApiDataObject(response.body, QStringLiteral("seating"));
    Json table = floorPlanApiTablePayload(data);
    // The order that seating opened, when the table does not name one itself.
    const Json &orderId = json::member(data, "order_id");
    if (json::member(table, "current_order_id").is_null() && orderId.is_string())
        table["current_order_id"] = orderId;
    co_return TableModel::fromJson(table);
}

QCoro::Task<TableModel> FloorPlanApi::busTable(QString tableId)
{
    const auto client = m_client;
    auto request = client->post(busPath(tableId));
    const HttpResponse response = co_await std::move(request);
    co_return TableModel::fromJson(
        floorPlanApiTablePayload(floorPlanApiDataObject(response.body, QStringLiteral("bussing"))));
}

QCoro::Task<> FloorPlanApi::combineTables(QStringList tableIds)
{
    const auto client = m_client;
    Json ids = Json::array();
    for (const QString &id : tableIds)
        ids.push_back(id.toStdString());
    Json body = Json::object();
    body["table_ids"] = std::move(ids);
    auto request = client->post(combinePath(), std::move(body), newIdempotentWriteOptions());
    co_await std::move(request);
}

QCoro::Task<> FloorPlanApi::splitTables(QString combinationId)
{
    const auto client = m_client;
    Json body = Json::object();
    body["combination_id"] = floorPlanApiText(combinationId);
    auto request = client->post(splitPath(), std::move(body), newIdempotentWriteOptions());
    co_await std::move(request);
}

} // namespace kelvra
