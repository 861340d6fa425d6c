#include "data/local/daos/restaurant_floor_plan_dao.h"

#include "data/local/database/app_database.h"
#include "data/local/tables/table_writer.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/json.h"

namespace kelvra {
namespace {

// Decodes a stored `_json` column; text that is not JSON fails the read it belongs to.
Json floorPlanColumnJson(const QString &text, const char *column)
{
    Json json = json::parse(text);
    if (json.is_discarded())
        throw RecordFormatException(
            QStringLiteral("%1 does not hold JSON text").arg(QLatin1String(column)));
    return json;
}

Json floorPlanColumnArray(const QString &text, const char *column)
{
    Json json = floorPlanColumnJson(text, column);
    if (!json.is_array())
        throw RecordFormatException(
            QStringLiteral("%1 does not hold a JSON array").arg(QLatin1String(column)));
    return json;
}

QString floorPlanJsonText(const Json &json)
{
    return QString::fromUtf8(json::dump(json));
}

// The status columns a status change writes besides status and order; the rest of the row,
// synced_at included, keeps its value.
RestaurantTablesCompanion floorPlanStatusChange(TableStatus status,
                                                const std::optional<QString> &currentOrderId,
                                                const QDateTime &now)
{
    RestaurantTablesCompanion changes;
    changes.status = tableStatusName(status);
    changes.currentOrderId = currentOrderId;
    changes.currentServerId = std::optional<QString>();
    changes.serverName = std::optional<QString>();
    changes.guestCount = std::optional<std::int64_t>();
    changes.seatedAt = std::optional<QDateTime>();
    changes.currentTotal = std::optional<double>();
    changes.updatedAt = std::optional<QDateTime>(now);
    return changes;
}

} // namespace

RestaurantFloorPlanDao::RestaurantFloorPlanDao(AppDatabase &database)
    : m_database(database)
{}

QCoro::Task<QList<FloorPlanModel>> RestaurantFloorPlanDao::getFloorPlans(QString storeId)
{
    return m_database.run(
        [storeId = std::move(storeId)](SqliteConnection &c) { return getFloorPlans(c, storeId); });
}

QCoro::Task<> RestaurantFloorPlanDao::saveFloorPlan(FloorPlanModel plan)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [plan = std::move(plan), now](SqliteConnection &c) { saveFloorPlan(c, plan, now); });
}

QCoro::Task<QList<TableModel>> RestaurantFloorPlanDao::getTables(QString floorPlanId)
{
    return m_database.run([floorPlanId = std::move(floorPlanId)](SqliteConnection &c) {
        return getTables(c, floorPlanId);
    });
}

QCoro::Task<std::optional<TableModel>> RestaurantFloorPlanDao::getTable(QString tableId)
{
    return m_database.run(
        [tableId = std::move(tableId)](SqliteConnection &c) { return getTable(c, tableId); });
}

QCoro::Task<> RestaurantFloorPlanDao::saveTable(TableModel table)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [table = std::move(table), now](SqliteConnection &c) { saveTable(c, table, now); });
}

QCoro::Task<> RestaurantFloorPlanDao::saveTables(QList<TableModel> tables)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [tables = std::move(tables), now](SqliteConnection &c) { saveTables(c, tables, now); });
}

QCoro::Task<> RestaurantFloorPlanDao::updateTableStatus(QString tableId, TableStatus status,
                                                        std::optional<QString> currentOrderId)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [tableId = std::move(tableId), status, currentOrderId = std::move(currentOrderId),
         now](SqliteConnection &c) { updateTableStatus(c, tableId, status, currentOrderId, now); });
}

QCoro::Task<> RestaurantFloorPlanDao::clearTable(QString tableId)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [tableId = std::move(tableId), now](SqliteConnection &c) { clearTable(c, tableId, now); });
}

QList<FloorPlanModel> RestaurantFloorPlanDao::getFloorPlans(SqliteConnection &connection,
                                                            const QString &storeId)
{
    auto statement =
        connection.prepare(QStringLiteral("SELECT * FROM \"restaurant_floor_plans\" WHERE "
                                          "\"store_id\" = ? ORDER BY \"sort_order\" ASC"));
    statement.bind(1, storeId);
    QList<FloorPlanModel> plans;
    while (statement.step())
        plans.append(floorPlanFromRow(RestaurantFloorPlan::fromRow(statement)));
    return plans;
}

void RestaurantFloorPlanDao::saveFloorPlan(SqliteConnection &connection, const FloorPlanModel &plan,
                                           const QDateTime &now)
{
    Json sections = Json::array();
    for (const FloorSectionModel &section : plan.sections())
        sections.push_back(section.toJson());
    // sort_order stays absent: 0 for a new plan, the stored value for a known one.
    RestaurantFloorPlansCompanion changes;
    changes.id = plan.id();
    changes.storeId = plan.storeId();
    changes.name = plan.name();
    changes.isDefault = plan.isDefault();
    changes.isActive = plan.isActive();
    changes.layoutJson = plan.layout()
                             ? std::optional<QString>(floorPlanJsonText(plan.layout()->toJson()))
                             : std::optional<QString>();
    changes.sectionsJson = std::optional<QString>(floorPlanJsonText(sections));
    changes.createdAt = plan.createdAt();
    changes.updatedAt = plan.updatedAt();
    changes.syncedAt = now;
    TableWriter::upsert(connection, changes);
}

QList<TableModel> RestaurantFloorPlanDao::getTables(SqliteConnection &connection,
                                                    const QString &floorPlanId)
{
    auto statement = connection.prepare(
        QStringLiteral("SELECT * FROM \"restaurant_tables\" WHERE \"floor_plan_id\" = ?"));
    statement.bind(1, floorPlanId);
    QList<TableModel> tables;
    while (statement.step())
        tables.append(tableFromRow(RestaurantTable::fromRow(statement)));
    return tables;
}

std::optional<TableModel> RestaurantFloorPlanDao::getTable(SqliteConnection &connection,
                                                           const QString &tableId)
{
    auto statement =
        connection.prepare(QStringLiteral("SELECT * FROM \"restaurant_tables\" WHERE \"id\" = ?"));
    statement.bind(1, tableId);
    if (!statement.step())
        return std::nullopt;
    return tableFromRow(RestaurantTable::fromRow(statement));
}

void RestaurantFloorPlanDao::saveTable(SqliteConnection &connection, const TableModel &table,
                                       const QDateTime &now)
{
    TableWriter::upsert(connection, tableToCompanion(table, now));
}

void RestaurantFloorPlanDao::saveTables(SqliteConnection &connection,
                                        const QList<TableModel> &tables, const QDateTime &now)
{
    connection.transaction([&](SqliteConnection &c) {
        for (const TableModel &table : tables)
            saveTable(c, table, now);
    });
}

void RestaurantFloorPlanDao::updateTableStatus(SqliteConnection &connection, const QString &tableId,
                                               TableStatus status,
                                               const std::optional<QString> &currentOrderId,
                                               const QDateTime &now)
{
    connection.transaction([&](SqliteConnection &c) {
        TableWriter::update(c, floorPlanStatusChange(status, currentOrderId, now),
                            QStringLiteral("\"id\" = ?"), {tableId});
        // The order the kept form describes is no longer the table's.
        c.execute(QStringLiteral("UPDATE \"restaurant_tables\" SET \"record_json\" = "
                                 "json_remove(\"record_json\", '$.current_order_number', "
                                 "'$.current_order_status', '$.current_order_total', "
                                 "'$.current_order_subtotal', '$.unsent_item_count', "
                                 "'$.last_activity_at') WHERE \"id\" = ? AND \"record_json\" "
                                 "IS NOT NULL"),
                  {tableId});
    });
}

void RestaurantFloorPlanDao::clearTable(SqliteConnection &connection, const QString &tableId,
                                        const QDateTime &now)
{
    updateTableStatus(connection, tableId, TableStatus::available, std::nullopt, now);
}

QCoro::Task<> RestaurantFloorPlanDao::replaceFloorPlansOfStore(QString storeId,
                                                               QList<FloorPlanModel> plans)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [storeId = std::move(storeId), plans = std::move(plans), now](SqliteConnection &c) {
            replaceFloorPlansOfStore(c, storeId, plans, now);
        });
}

QCoro::Task<> RestaurantFloorPlanDao::replaceTablesOfFloorPlan(QString floorPlanId,
                                                               QList<TableModel> tables)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [floorPlanId = std::move(floorPlanId), tables = std::move(tables),
         now](SqliteConnection &c) { replaceTablesOfFloorPlan(c, floorPlanId, tables, now); });
}

void RestaurantFloorPlanDao::replaceFloorPlansOfStore(SqliteConnection &connection,
                                                      const QString &storeId,
                                                      const QList<FloorPlanModel> &plans,
                                                      const QDateTime &now)
{
    // The kept ids go in as one JSON array (json_each): one statement whatever their number.
    Json planIds = Json::array();
    connection.transaction([&](SqliteConnection &c) {
        for (const FloorPlanModel &plan : plans) {
            // An offline read by restaurant must find every plan of the list it was given.
            FloorPlanModel::Fields fields = plan.fields();
            fields.storeId = storeId;
            saveFloorPlan(c, FloorPlanModel(std::move(fields)), now);
            planIds.push_back(plan.id().toStdString());
        }
        const QString kept = floorPlanJsonText(planIds);
        // Tables first: a removed plan's tables are found through the plan rows still there.
        if (c.execute(QStringLiteral("DELETE FROM \"restaurant_tables\" WHERE \"floor_plan_id\" "
                                     "IN (SELECT \"id\" FROM \"restaurant_floor_plans\" WHERE "
                                     "\"store_id\" = ?1 AND \"id\" NOT IN (SELECT \"value\" "
                                     "FROM json_each(?2)))"),
                      {storeId, kept}) > 0)
            c.markChanged(QStringLiteral("restaurant_tables"));
        if (c.execute(QStringLiteral("DELETE FROM \"restaurant_floor_plans\" WHERE \"store_id\" "
                                     "= ?1 AND \"id\" NOT IN (SELECT \"value\" FROM "
                                     "json_each(?2))"),
                      {storeId, kept}) > 0)
            c.markChanged(QStringLiteral("restaurant_floor_plans"));
    });
}

void RestaurantFloorPlanDao::replaceTablesOfFloorPlan(SqliteConnection &connection,
                                                      const QString &floorPlanId,
                                                      const QList<TableModel> &tables,
                                                      const QDateTime &now)
{
    Json tableIds = Json::array();
    connection.transaction([&](SqliteConnection &c) {
        for (const TableModel &table : tables) {
            saveTable(c, table, now);
            tableIds.push_back(table.id().toStdString());
        }
        if (c.execute(QStringLiteral("DELETE FROM \"restaurant_tables\" WHERE \"floor_plan_id\" "
                                     "= ?1 AND \"id\" NOT IN (SELECT \"value\" FROM "
                                     "json_each(?2))"),
                      {floorPlanId, floorPlanJsonText(tableIds)}) > 0)
            c.markChanged(QStringLiteral("restaurant_tables"));
    });
}

FloorPlanModel RestaurantFloorPlanDao::floorPlanFromRow(const RestaurantFloorPlan &row)
{
    FloorPlanModel::Fields fields;
    fields.id = row.id();
    fields.name = row.name();
    fields.storeId = row.storeId();
    fields.isActive = row.isActive();
    fields.isDefault = row.isDefault();
    if (row.sectionsJson()) {
        for (const Json &element : floorPlanColumnArray(*row.sectionsJson(), "sections_json"))
            fields.sections.append(FloorSectionModel::fromJson(element));
    }
    if (row.layoutJson())
        fields.layout =
            FloorLayoutModel::fromJson(floorPlanColumnJson(*row.layoutJson(), "layout_json"));
    fields.createdAt = row.createdAt();
    fields.updatedAt = row.updatedAt();
    return FloorPlanModel(std::move(fields));
}

TableModel RestaurantFloorPlanDao::tableFromRow(const RestaurantTable &row)
{
    // The fields without a column come from the table's own JSON form, the columns over it; a
    // row written before that form was kept reads their "none" and false defaults.
    TableModel::Fields fields;
    if (row.recordJson()) {
        const Json record = floorPlanColumnJson(*row.recordJson(), "record_json");
        if (!record.is_object())
            throw RecordFormatException(QStringLiteral("record_json does not hold a JSON object"));
        fields = TableModel::fromJson(record).fields();
    }
    fields.id = row.id();
    fields.name = row.name();
    fields.floorPlanId = row.floorPlanId();
    fields.sectionId = row.sectionId().value_or(QString());
    fields.seats = row.seats();
    fields.minSeats = row.minSeats();
    fields.maxSeats = row.maxSeats();
    fields.shape = tableShapeFromName(row.shape(), TableShape::square);
    fields.status = tableStatusFromName(row.status(), TableStatus::available);
    if (row.positionJson())
        fields.position =
            TablePositionModel::fromJson(floorPlanColumnJson(*row.positionJson(), "position_json"));
    fields.currentOrderId = row.currentOrderId();
    fields.currentServerId = row.currentServerId();
    fields.serverName = row.serverName();
    fields.guestCount = row.guestCount();
    fields.seatedAt = row.seatedAt();
    if (row.currentTotal())
        fields.currentTotalCents = toCents(*row.currentTotal());
    fields.isActive = row.isActive();
    fields.isReservable = row.isReservable();
    fields.isCombined = row.isCombined();
    fields.combinedTableIds.clear();
    if (row.combinedTableIdsJson()) {
        for (const Json &element :
             floorPlanColumnArray(*row.combinedTableIdsJson(), "combined_table_ids_json")) {
            if (!element.is_string())
                throw RecordFormatException(
                    QStringLiteral("combined_table_ids_json holds an id that is not a text"));
            fields.combinedTableIds.append(
                QString::fromStdString(element.get_ref<const std::string &>()));
        }
    }
    fields.reservationId = row.reservationId();
    fields.createdAt = row.createdAt();
    fields.updatedAt = row.updatedAt();
    return TableModel(std::move(fields));
}

RestaurantTablesCompanion RestaurantFloorPlanDao::tableToCompanion(const TableModel &table,
                                                                   const QDateTime &now)
{
    Json combined = Json::array();
    for (const QString &id : table.combinedTableIds())
        combined.push_back(id.toStdString());
    RestaurantTablesCompanion changes;
    changes.id = table.id();
    changes.floorPlanId = table.floorPlanId();
    // An empty section stays the empty text, as the server sent it.
    changes.sectionId = std::optional<QString>(table.sectionId());
    changes.name = table.name();
    changes.seats = table.seats();
    changes.minSeats = table.minSeats();
    changes.maxSeats = table.maxSeats();
    changes.shape = tableShapeName(table.shape());
    changes.status = tableStatusName(table.status());
    changes.positionJson =
        table.position() ? std::optional<QString>(floorPlanJsonText(table.position()->toJson()))
                         : std::optional<QString>();
    changes.currentOrderId = table.currentOrderId();
    changes.currentServerId = table.currentServerId();
    changes.serverName = table.serverName();
    changes.guestCount = table.guestCount();
    changes.seatedAt = table.seatedAt();
    changes.currentTotal = table.currentTotalCents()
                               ? std::optional<double>(centsToDouble(*table.currentTotalCents()))
                               : std::optional<double>();
    changes.isActive = table.isActive();
    changes.isReservable = table.isReservable();
    changes.isCombined = table.isCombined();
    changes.combinedTableIdsJson = table.combinedTableIds().isEmpty()
                                       ? std::optional<QString>()
                                       : std::optional<QString>(floorPlanJsonText(combined));
    changes.reservationId = table.reservationId();
    changes.createdAt = table.createdAt();
    changes.updatedAt = table.updatedAt();
    changes.syncedAt = now;
    changes.recordJson = std::optional<QString>(floorPlanJsonText(table.toJson()));
    return changes;
}

} // namespace kelvra
