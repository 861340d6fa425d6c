#pragma once
// The device's copy of the selected restaurant's floor plans and tables (tables in
// restaurant_tables.h). Saves write the server's copy over the stored one; status changes
// alter a stored table's service columns only. A JSON column that does not decode fails the
// whole read: no row is skipped.

#include "data/local/tables/restaurant_tables.h"
#include "data/models/restaurant/floor_plan_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class AppDatabase;
class SqliteConnection;

class RestaurantFloorPlanDao {
public:
    explicit RestaurantFloorPlanDao(AppDatabase &database);

    // Every stored plan of the restaurant, active or not, by sort order.
    QCoro::Task<QList<FloorPlanModel>> getFloorPlans(QString storeId);
    // Upsert on the id; the stored sort order is kept.
    QCoro::Task<> saveFloorPlan(FloorPlanModel plan);
    // Every stored table of the plan, in no particular order.
    QCoro::Task<QList<TableModel>> getTables(QString floorPlanId);
    QCoro::Task<std::optional<TableModel>> getTable(QString tableId);
    // A whole row, upserted on the id.
    QCoro::Task<> saveTable(TableModel table);
    // All of them in one transaction, or none.
    QCoro::Task<> saveTables(QList<TableModel> tables);
    // Sets the status and the order (none clears it), clears the server, guests, seating time
    // and total, and stamps updated_at; nothing happens for an unknown id.
    QCoro::Task<> updateTableStatus(QString tableId, TableStatus status,
                                    std::optional<QString> currentOrderId = std::nullopt);
    // The same as updateTableStatus(available) without an order.
    QCoro::Task<> clearTable(QString tableId);
    // A complete server list of the restaurant's plans: saves them and, in the same
    // transaction, removes the restaurant's stored plans the list no longer holds (with their
    // tables).
    QCoro::Task<> replaceFloorPlansOfStore(QString storeId, QList<FloorPlanModel> plans);
    // A complete server list of one floor's tables: saves them and, in the same transaction,
    // removes that floor's stored tables the list no longer holds.
    QCoro::Task<> replaceTablesOfFloorPlan(QString floorPlanId, QList<TableModel> tables);

    // The same on the worker, for use inside a transaction; `now` is what is stamped.
    static QList<FloorPlanModel> getFloorPlans(SqliteConnection &connection,
                                               const QString &storeId);
    static void saveFloorPlan(SqliteConnection &connection, const FloorPlanModel &plan,
                              const QDateTime &now);
    static QList<TableModel> getTables(SqliteConnection &connection, const QString &floorPlanId);
    static std::optional<TableModel> getTable(SqliteConnection &connection, const QString &tableId);
    static void saveTable(SqliteConnection &connection, const TableModel &table,
                          const QDateTime &now);
    static void saveTables(SqliteConnection &connection, const QList<TableModel> &tables,
                           const QDateTime &now);
    static void updateTableStatus(SqliteConnection &connection, const QString &tableId,
                                  TableStatus status, const std::optional<QString> &currentOrderId,
                                  const QDateTime &now);
    static void clearTable(SqliteConnection &connection, const QString &tableId,
                           const QDateTime &now);
    static void replaceFloorPlansOfStore(SqliteConnection &connection, const QString &storeId,
                                         const QList<FloorPlanModel> &plans, const QDateTime &now);
    static void replaceTablesOfFloorPlan(SqliteConnection &connection, const QString &floorPlanId,
                                         const QList<TableModel> &tables, const QDateTime &now);

private:
    // Throw RecordFormatException for a JSON column that does not decode to its shape.
    static FloorPlanModel floorPlanFromRow(const RestaurantFloorPlan &row);
    static TableModel tableFromRow(const RestaurantTable &row);
    static RestaurantTablesCompanion tableToCompanion(const TableModel &table,
                                                      const QDateTime &now);

    AppDatabase &m_database;
};

} // namespace kelvra
