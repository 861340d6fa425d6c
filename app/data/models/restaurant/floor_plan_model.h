#pragma once
// The restaurant floor: a floor plan with its canvas and sections, and a dining table with its
// place on the canvas and a snapshot of the service at it. The nested records (section, canvas,
// place) have JSON forms of their own, which the local copy keeps as column text.

#include "data/models/change.h"
#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

namespace kelvra {

// Service state of a table; declaration order is the value's index.
enum class TableStatus {
    available,
    occupied,
    ordered,
    checkPresented,
    reserved,
    dirty,
    cleaning,
    blocked,
};

const QList<TableStatus> &allTableStatuses();
// The value's own name ("checkPresented"), the form the local copy stores.
QString tableStatusName(TableStatus status);
// The server's text: "seated" for occupied, "check_presented" for checkPresented, else the name.
QString tableStatusWireText(TableStatus status);
// The first value whose name equals `name` exactly (case included); `fallback` when none does.
TableStatus tableStatusFromName(const QString &name, TableStatus fallback = TableStatus::available);
// What the status change request sends: the wire text, but "dirty" for cleaning.
QString tableStatusRequestText(TableStatus status);
// Reads a record's wire text; any other text throws std::invalid_argument naming the value and
// listing the accepted texts in order.
TableStatus tableStatusFromWireText(const QString &text);

enum class TableShape {
    square,
    round,
    rectangle,
    oval,
};

const QList<TableShape> &allTableShapes();
QString tableShapeName(TableShape shape);
// The same words as the names.
QString tableShapeWireText(TableShape shape);
TableShape tableShapeFromName(const QString &name, TableShape fallback = TableShape::square);
// Throws std::invalid_argument naming the value and listing the accepted texts.
TableShape tableShapeFromWireText(const QString &text);

// A named area of a floor plan.
class FloorSectionModel {
public:
    struct Fields {
        QString id;
        QString name;
        QString floorPlanId;
        std::int64_t sortOrder = 0;
        bool isActive = true;
        QStringList tableIds;
        std::optional<QString> color;
        std::optional<QString> icon;

        bool operator==(const Fields &) const = default;
    };

    FloorSectionModel() = default;
    explicit FloorSectionModel(Fields fields)
        : m_fields(std::move(fields))
    {}

    // Throws RecordFormatException when "id", "name" or "floor_plan_id" is not a text, or a
    // value has the wrong kind; absent and null take the defaults above.
    static FloorSectionModel fromJson(const Json &json);
    // All eight keys, nulls included.
    Json toJson() const;

    const Fields &fields() const { return m_fields; }
    const QString &id() const { return m_fields.id; }
    const QString &name() const { return m_fields.name; }
    const QString &floorPlanId() const { return m_fields.floorPlanId; }
    std::int64_t sortOrder() const { return m_fields.sortOrder; }
    bool isActive() const { return m_fields.isActive; }
    const QStringList &tableIds() const { return m_fields.tableIds; }
    const std::optional<QString> &color() const { return m_fields.color; }
    const std::optional<QString> &icon() const { return m_fields.icon; }

    bool operator==(const FloorSectionModel &) const = default;

private:
    Fields m_fields;
};

// The canvas of a floor plan, in canvas units.
class FloorLayoutModel {
public:
    struct Fields {
        std::int64_t width = 1000;
        std::int64_t height = 800;
        std::optional<QString> backgroundImage;
        std::int64_t gridSize = 20;
        bool showGrid = true;

        bool operator==(const Fields &) const = default;
    };

    FloorLayoutModel() = default;
    explicit FloorLayoutModel(Fields fields)
        : m_fields(std::move(fields))
    {}

    // Sizes from any number, truncated toward zero. Throws RecordFormatException for a value
    // of the wrong kind.
    static FloorLayoutModel fromJson(const Json &json);
    Json toJson() const;

    const Fields &fields() const { return m_fields; }
    std::int64_t width() const { return m_fields.width; }
    std::int64_t height() const { return m_fields.height; }
    const std::optional<QString> &backgroundImage() const { return m_fields.backgroundImage; }
    std::int64_t gridSize() const { return m_fields.gridSize; }
    bool showGrid() const { return m_fields.showGrid; }

    bool operator==(const FloorLayoutModel &) const = default;

private:
    Fields m_fields;
};

// A table's rectangle on the canvas.
class TablePositionModel {
public:
    struct Fields {
        double x = 0;
        double y = 0;
        double width = 100;
        double height = 100;
        double rotation = 0;

        bool operator==(const Fields &) const = default;
    };

    TablePositionModel() = default;
    explicit TablePositionModel(Fields fields)
        : m_fields(std::move(fields))
    {}

    // Throws RecordFormatException for a value that is not a number.
    static TablePositionModel fromJson(const Json &json);
    // The five keys, all as reals.
    Json toJson() const;

    const Fields &fields() const { return m_fields; }
    double x() const { return m_fields.x; }
    double y() const { return m_fields.y; }
    double width() const { return m_fields.width; }
    double height() const { return m_fields.height; }
    double rotation() const { return m_fields.rotation; }

    bool operator==(const TablePositionModel &) const = default;

private:
    Fields m_fields;
};

class FloorPlanModel {
public:
    struct Fields {
        QString id;
        QString name;
        // The restaurant the plan belongs to.
        QString storeId;
        bool isActive = true;
        bool isDefault = false;
        QList<FloorSectionModel> sections;
        std::optional<FloorLayoutModel> layout;
        std::optional<QDateTime> createdAt;
        std::optional<QDateTime> updatedAt;

        bool operator==(const Fields &) const = default;
    };

    FloorPlanModel() = default;
    explicit FloorPlanModel(Fields fields)
        : m_fields(std::move(fields))
    {}

    // Strict: "id", "name" and "restaurant_id" must be texts; a "layout" that is not an object
    // or a section that fails to read fails the plan (RecordFormatException).
    static FloorPlanModel fromJson(const Json &json);
    // "id", "name", "restaurant_id", "is_active", "is_default", "sections", "layout",
    // "created_at", "updated_at".
    Json toJson() const;

    const Fields &fields() const { return m_fields; }
    const QString &id() const { return m_fields.id; }
    const QString &name() const { return m_fields.name; }
    const QString &storeId() const { return m_fields.storeId; }
    bool isActive() const { return m_fields.isActive; }
    bool isDefault() const { return m_fields.isDefault; }
    const QList<FloorSectionModel> &sections() const { return m_fields.sections; }
    const std::optional<FloorLayoutModel> &layout() const { return m_fields.layout; }
    const std::optional<QDateTime> &createdAt() const { return m_fields.createdAt; }
    const std::optional<QDateTime> &updatedAt() const { return m_fields.updatedAt; }

    bool operator==(const FloorPlanModel &) const = default;

private:
    Fields m_fields;
};

// One dining table. Defaults are those of a table the server sends without the field.
class TableModel {
public:
    struct Fields {
        QString id;
        QString name;
        QString floorPlanId;
        // Empty when the table has no section.
        QString sectionId;
        std::int64_t seats = 4;
        std::int64_t minSeats = 0;
        std::int64_t maxSeats = 0;
        TableShape shape = TableShape::square;
        TableStatus status = TableStatus::available;
        std::optional<TablePositionModel> position;
        std::optional<QString> currentOrderId;
        std::optional<QString> currentOrderNumber;
        // The order's own status text as the server sends it, not a TableStatus.
        std::optional<QString> currentOrderStatus;
        std::optional<std::int64_t> currentOrderTotalCents;
        std::optional<std::int64_t> currentOrderSubtotalCents;
        std::optional<std::int64_t> unsentItemCount;
        std::optional<QDateTime> lastActivityAt;
        std::optional<QString> currentServerId;
        std::optional<QString> serverName;
        std::optional<std::int64_t> guestCount;
        std::optional<QDateTime> seatedAt;
        std::optional<std::int64_t> currentTotalCents;
        bool isActive = true;
        bool isCombined = false;
        bool isReservable = true;
        QStringList combinedTableIds;
        std::optional<QString> combinationId;
        bool isCombinationPrimary = false;
        std::optional<std::int64_t> combinedCapacity;
        std::optional<QString> reservationId;
        std::optional<QString> reservationGuestName;
        std::optional<std::int64_t> reservationPartySize;
        std::optional<QDateTime> nextReservationAt;
        std::optional<QDateTime> createdAt;
        std::optional<QDateTime> updatedAt;

        bool operator==(const Fields &) const = default;
    };

    // A field given replaces, an optional one given as std::nullopt clears; others are kept.
    struct Changes {
        Change<QString> id;
        Change<QString> name;
        Change<QString> floorPlanId;
        Change<QString> sectionId;
        Change<std::int64_t> seats;
        Change<std::int64_t> minSeats;
        Change<std::int64_t> maxSeats;
        Change<TableShape> shape;
        Change<TableStatus> status;
        Change<std::optional<TablePositionModel>> position;
        Change<std::optional<QString>> currentOrderId;
        Change<std::optional<QString>> currentOrderNumber;
        Change<std::optional<QString>> currentOrderStatus;
        Change<std::optional<std::int64_t>> currentOrderTotalCents;
        Change<std::optional<std::int64_t>> currentOrderSubtotalCents;
        Change<std::optional<std::int64_t>> unsentItemCount;
        Change<std::optional<QDateTime>> lastActivityAt;
        Change<std::optional<QString>> currentServerId;
        Change<std::optional<QString>> serverName;
        Change<std::optional<std::int64_t>> guestCount;
        Change<std::optional<QDateTime>> seatedAt;
        Change<std::optional<std::int64_t>> currentTotalCents;
        Change<bool> isActive;
        Change<bool> isCombined;
        Change<bool> isReservable;
        Change<QStringList> combinedTableIds;
        Change<std::optional<QString>> combinationId;
        Change<bool> isCombinationPrimary;
        Change<std::optional<std::int64_t>> combinedCapacity;
        Change<std::optional<QString>> reservationId;
        Change<std::optional<QString>> reservationGuestName;
        Change<std::optional<std::int64_t>> reservationPartySize;
        Change<std::optional<QDateTime>> nextReservationAt;
        Change<std::optional<QDateTime>> createdAt;
        Change<std::optional<QDateTime>> updatedAt;
    };

    TableModel() = default;
    explicit TableModel(Fields fields)
        : m_fields(std::move(fields))
    {}

    // Every answer that carries a table is read here. The server's variants are folded first
    // ("server_id" for "current_server_id", "current_order_total" for "current_total", a
    // "section" object's id, flat "position_x"/"position_y"/"width"/"height"); then strict:
    // a value of the wrong kind, a bad date or an unknown status or shape fails the read.
    // The order's figures are whole cents; one below 0 or beyond the shop's range fails too.
    static TableModel fromJson(const Json &json);
    // The 35 keys in field order, nulls written; dates ISO 8601 (UTC with Z).
    Json toJson() const;
    TableModel copyWith(const Changes &changes) const;

    // The order at the table is ready to serve: status text "ready" with an order id.
    bool isFoodReady() const;
    // From seatedAt to `now`; none without seatedAt. Negative when the server's clock is ahead.
    std::optional<std::chrono::milliseconds> seatedDuration(const QDateTime &now) const;
    // "45m", "1h 0m", "2h 5m"; a seating time in the future reads "0m"; none without seatedAt.
    std::optional<QString> seatedDurationFormatted(const QDateTime &now) const;
    // "T4 (+2)" for a table combined with two others; else the name.
    QString displayName() const;
    std::size_t hash() const;
    // "TableModel(id: T1, name: ...)", every field in order.
    QString toString() const;

    const Fields &fields() const { return m_fields; }
    const QString &id() const { return m_fields.id; }
    const QString &name() const { return m_fields.name; }
    const QString &floorPlanId() const { return m_fields.floorPlanId; }
    const QString &sectionId() const { return m_fields.sectionId; }
    std::int64_t seats() const { return m_fields.seats; }
    std::int64_t minSeats() const { return m_fields.minSeats; }
    std::int64_t maxSeats() const { return m_fields.maxSeats; }
    TableShape shape() const { return m_fields.shape; }
    TableStatus status() const { return m_fields.status; }
    const std::optional<TablePositionModel> &position() const { return m_fields.position; }
    const std::optional<QString> &currentOrderId() const { return m_fields.currentOrderId; }
    const std::optional<QString> &currentOrderNumber() const { return m_fields.currentOrderNumber; }
    const std::optional<QString> &currentOrderStatus() const { return m_fields.currentOrderStatus; }
    const std::optional<std::int64_t> &currentOrderTotalCents() const
    {
        return m_fields.currentOrderTotalCents;
    }
    const std::optional<std::int64_t> &currentOrderSubtotalCents() const
    {
        return m_fields.currentOrderSubtotalCents;
    }
    // The table's figures carry no currency of their own: the default one.
    std::optional<Money> currentOrderTotal() const { return tableMoney(currentOrderTotalCents()); }
    std::optional<Money> currentOrderSubtotal() const
    {
        return tableMoney(currentOrderSubtotalCents());
    }
    const std::optional<std::int64_t> &unsentItemCount() const { return m_fields.unsentItemCount; }
    const std::optional<QDateTime> &lastActivityAt() const { return m_fields.lastActivityAt; }
    const std::optional<QString> &currentServerId() const { return m_fields.currentServerId; }
    const std::optional<QString> &serverName() const { return m_fields.serverName; }
    const std::optional<std::int64_t> &guestCount() const { return m_fields.guestCount; }
    const std::optional<QDateTime> &seatedAt() const { return m_fields.seatedAt; }
    const std::optional<std::int64_t> &currentTotalCents() const
    {
        return m_fields.currentTotalCents;
    }
    std::optional<Money> currentTotal() const { return tableMoney(currentTotalCents()); }
    bool isActive() const { return m_fields.isActive; }
    bool isCombined() const { return m_fields.isCombined; }
    bool isReservable() const { return m_fields.isReservable; }
    const QStringList &combinedTableIds() const { return m_fields.combinedTableIds; }
    const std::optional<QString> &combinationId() const { return m_fields.combinationId; }
    bool isCombinationPrimary() const { return m_fields.isCombinationPrimary; }
    const std::optional<std::int64_t> &combinedCapacity() const
    {
        return m_fields.combinedCapacity;
    }
    const std::optional<QString> &reservationId() const { return m_fields.reservationId; }
    const std::optional<QString> &reservationGuestName() const
    {
        return m_fields.reservationGuestName;
    }
    const std::optional<std::int64_t> &reservationPartySize() const
    {
        return m_fields.reservationPartySize;
    }
    const std::optional<QDateTime> &nextReservationAt() const { return m_fields.nextReservationAt; }
    const std::optional<QDateTime> &createdAt() const { return m_fields.createdAt; }
    const std::optional<QDateTime> &updatedAt() const { return m_fields.updatedAt; }

    bool operator==(const TableModel &) const = default;

private:
    static std::optional<Money> tableMoney(const std::optional<std::int64_t> &cents)
    {
        return cents ? std::optional<Money>(Money::fromCents(*cents)) : std::nullopt;
    }

    Fields m_fields;
};

} // namespace kelvra
