#pragma once
// The restaurant backend's floor plans, sections and tables. Each call builds its request,
// sends it once through the restaurant client (which adds the selected restaurant's header)
// and reads "data" into the floor records. Nothing is caught: request failures arrive as the
// client's AppException; a missing body, a "data" of the wrong kind or a record that fails to
// read fails the call, and one bad element fails a whole list. No local fall-back here.

#include "data/models/restaurant/floor_plan_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

// A table's fields for an update; only the given ones are sent, in this order.
struct TableUpdateFields {
    std::optional<QString> name;
    std::optional<QString> number;
    std::optional<std::int64_t> maxCapacity;
    std::optional<std::int64_t> minCapacity;
    std::optional<QString> sectionId;
    std::optional<TableShape> shape;
    std::optional<std::int64_t> positionX;
    std::optional<std::int64_t> positionY;
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    std::optional<bool> isActive;
    std::optional<bool> isReservable;
};

// A new table; "max_capacity" and "shape" are always sent, the optional ones when given.
struct TableCreateFields {
    QString floorPlanId;
    QString name;
    std::int64_t maxCapacity = 4;
    std::optional<QString> sectionId;
    TableShape shape = TableShape::square;
    std::optional<QString> number;
    std::optional<std::int64_t> minCapacity;
    std::optional<bool> isActive;
    std::optional<bool> isReservable;
    // Sent as "Idempotency-Key": one per dialog or run step, the same on every retry.
    std::optional<QString> idempotencyKey;
};

class FloorPlanApi {
public:
    explicit FloorPlanApi(std::shared_ptr<ApiClient> client);

    static QString floorPlansPath() { return QStringLiteral("/api/v1/floor-plans"); }
    static QString sectionsPath() { return QStringLiteral("/api/v1/sections"); }
    static QString tablesPath() { return QStringLiteral("/api/v1/tables"); }
    static QString combinePath() { return QStringLiteral("/api/v1/tables/combine"); }
    static QString splitPath() { return QStringLiteral("/api/v1/tables/split"); }
    // The table's path + "/bus".
    static QString busPath(const QString &tableId);

    // A UUID of versions 1 to 8 with the standard variant, either letter case: the only server
    // ids the seat (and order) calls send.
    static bool isServerUuid(const QString &id);

    QCoro::Task<QList<FloorPlanModel>> getFloorPlans();
    QCoro::Task<FloorPlanModel> createFloorPlan(QString name, std::optional<QString> description,
                                                bool isActive);
    // The same with an "Idempotency-Key" made once by the caller and resent on every retry.
    QCoro::Task<FloorPlanModel> createFloorPlan(QString name, std::optional<QString> description,
                                                bool isActive, QString idempotencyKey);
    QCoro::Task<FloorPlanModel> updateFloorPlan(QString floorPlanId, QString name,
                                                std::optional<QString> description, bool isActive);
    QCoro::Task<> deleteFloorPlan(QString floorPlanId);

    // Every section of the restaurant, of every plan.
    QCoro::Task<QList<FloorSectionModel>> getSections();
    QCoro::Task<FloorSectionModel> createSection(QString floorPlanId, QString name,
                                                 std::optional<QString> color, bool isActive);
    QCoro::Task<FloorSectionModel> createSection(QString floorPlanId, QString name,
                                                 std::optional<QString> color, bool isActive,
                                                 QString idempotencyKey);
    QCoro::Task<FloorSectionModel> updateSection(QString sectionId, QString name,
                                                 std::optional<QString> color, bool isActive);
    QCoro::Task<> deleteSection(QString sectionId);
    QCoro::Task<FloorSectionModel> assignServerToSection(QString sectionId, QString serverId);

    // Without a plan id no query parameter is sent.
    QCoro::Task<QList<TableModel>> getTables(std::optional<QString> floorPlanId = std::nullopt);
    QCoro::Task<TableModel> createTable(TableCreateFields fields);
    QCoro::Task<TableModel> updateTable(QString tableId, TableUpdateFields fields);
    QCoro::Task<> deleteTable(QString tableId);
    // Sends tableStatusRequestText ("dirty" for cleaning).
    QCoro::Task<TableModel> updateTableStatus(QString tableId, TableStatus status);
    // "guest_count", "server_id" only when a UUID, "reservation_id" when given. The table of
    // the answer takes "data.order_id" as its current order when it names none itself.
    QCoro::Task<TableModel> seatTable(QString tableId, std::int64_t guestCount,
                                      std::optional<QString> serverId = std::nullopt,
                                      std::optional<QString> reservationId = std::nullopt);
    QCoro::Task<TableModel> busTable(QString tableId);
    QCoro::Task<> combineTables(QStringList tableIds);
    QCoro::Task<> splitTables(QString combinationId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
