#include "data/models/restaurant/floor_plan_model.h"

#include "data/models/record_fields.h"
#include "data/models/record_format_exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kelvra {

namespace {

[[noreturn]] void floorPlanFieldWrongKind(const char *record, const char *key, const char *expected)
{
    throw RecordFormatException(
        QStringLiteral("%1: \"%2\" must be %3")
            .arg(QLatin1String(record), QLatin1String(key), QLatin1String(expected)));
}

void requireFloorPlanObject(const Json &json, const char *record)
{
    if (!json.is_object())
        throw RecordFormatException(QStringLiteral("%1: not an object").arg(QLatin1String(record)));
}

QString requiredFloorPlanText(const Json &json, const char *record, const char *key)
{
    const Json &value = json::member(json, key);
    if (!value.is_string())
        floorPlanFieldWrongKind(record, key, "a text");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

std::optional<QString> optionalFloorPlanText(const Json &json, const char *record, const char *key)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        floorPlanFieldWrongKind(record, key, "a text or null");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

bool floorPlanFlag(const Json &json, const char *record, const char *key, bool fallback)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return fallback;
    if (!value.is_boolean())
        floorPlanFieldWrongKind(record, key, "a boolean or null");
    return value.get<bool>();
}

double floorPlanReal(const Json &json, const char *record, const char *key, double fallback)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return fallback;
    if (!value.is_number())
        floorPlanFieldWrongKind(record, key, "a number or null");
    return value.get<double>();
}

// Any number, truncated toward zero; one beyond the 64-bit range is refused rather than wrapped.
std::int64_t floorPlanInteger(const Json &json, const char *record, const char *key,
                              std::int64_t fallback)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return fallback;
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::int64_t(unsignedValue);
    } else if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        // 2^63 is the first real past the range; the lowest value is exactly -2^63.
        if (std::isfinite(truncated) && truncated >= -9223372036854775808.0 &&
            truncated < 9223372036854775808.0)
            return std::int64_t(truncated);
    } else {
        floorPlanFieldWrongKind(record, key, "a number or null");
    }
    floorPlanFieldWrongKind(record, key, "a number within the 64-bit range");
}

QStringList floorPlanTextList(const Json &json, const char *record, const char *key)
{
    QStringList texts;
    const Json &value = json::member(json, key);
    if (value.is_null())
        return texts;
    if (!value.is_array())
        floorPlanFieldWrongKind(record, key, "an array of texts or null");
    texts.reserve(qsizetype(value.size()));
    for (const Json &element : value) {
        if (!element.is_string())
            floorPlanFieldWrongKind(record, key, "an array of texts or null");
        texts.append(QString::fromStdString(element.get_ref<const std::string &>()));
    }
    return texts;
}

Json floorPlanTextArray(const QStringList &texts)
{
    Json array = Json::array();
    for (const QString &text : texts)
        array.push_back(text.toStdString());
    return array;
}

// A number (no text) read into whole cents as every amount is, refused below 0 or out of range.
std::optional<std::int64_t> optionalFloorPlanAmount(const Json &json, const char *record,
                                                    const char *key)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number())
        floorPlanFieldWrongKind(record, key, "a number or null");
    return field::OptionalUnsignedAmount::read(value, QString::fromLatin1(record) +
                                                          QLatin1Char('.') + QLatin1String(key));
}

std::optional<std::int64_t> optionalFloorPlanInteger(const Json &json, const char *record,
                                                     const char *key)
{
    if (json::member(json, key).is_null())
        return std::nullopt;
    return floorPlanInteger(json, record, key, 0);
}

// The shared ISO-8601 reader; a time given with an offset is held in UTC, so it is written
// back with "Z" like one that came with it.
std::optional<QDateTime> optionalFloorPlanDate(const Json &json, const char *record,
                                               const char *key)
{
    std::optional<QDateTime> date =
        field::DateTime::read(json::member(json, key),
                              QString::fromLatin1(record) + QLatin1Char('.') + QLatin1String(key));
    if (date && date->timeSpec() == Qt::OffsetFromUTC)
        date = date->toUTC();
    return date;
}

Json floorPlanDateJson(const std::optional<QDateTime> &date)
{
    return field::DateTime::write(date);
}

template<class T> Json floorPlanOptionalJson(const std::optional<T> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

template<class Value>
[[noreturn]] void floorPlanUnknownText(const QString &text, const char *what,
                                       const QList<Value> &values, QString (*wireText)(Value))
{
    QStringList accepted;
    for (const Value value : values)
        accepted << QLatin1Char('"') + wireText(value) + QLatin1Char('"');
    throw std::invalid_argument(
        QStringLiteral("\"%1\" is not a known %2; accepted: %3")
            .arg(text, QLatin1String(what), accepted.join(QStringLiteral(", ")))
            .toStdString());
}

// "section_id", else the id of a "section" object.
QString floorPlanTableSectionId(const Json &json)
{
    constexpr const char *record = "TableModel";
    if (std::optional<QString> id = optionalFloorPlanText(json, record, "section_id"))
        return *id;
    const Json &section = json::member(json, "section");
    if (section.is_object()) {
        if (std::optional<QString> id = optionalFloorPlanText(section, "TableModel.section", "id"))
            return *id;
    }
    return QString();
}

// A "position" object, else one built from the flat keys; none when the flat x, y, width and
// height are all missing (a rotation alone places nothing).
std::optional<TablePositionModel> floorPlanTablePosition(const Json &json)
{
    const Json &position = json::member(json, "position");
    if (position.is_object())
        return TablePositionModel::fromJson(position);
    const Json &x = json::member(json, "position_x");
    const Json &y = json::member(json, "position_y");
    const Json &width = json::member(json, "width");
    const Json &height = json::member(json, "height");
    if (x.is_null() && y.is_null() && width.is_null() && height.is_null())
        return std::nullopt;
    Json built = Json::object();
    built["x"] = x.is_null() ? Json(0) : x;
    built["y"] = y.is_null() ? Json(0) : y;
    for (const char *key : {"width", "height", "rotation"}) {
        if (json.is_object() && json.contains(key))
            built[key] = json.at(key);
    }
    return TablePositionModel::fromJson(built);
}

QString floorPlanPositionText(const std::optional<TablePositionModel> &position)
{
    if (!position)
        return QStringLiteral("null");
    return QStringLiteral("TablePositionModel(x: %1, y: %2, width: %3, height: %4, rotation: %5)")
        .arg(record::text(position->x()), record::text(position->y()),
             record::text(position->width()), record::text(position->height()),
             record::text(position->rotation()));
}

std::size_t floorPlanPositionHash(const std::optional<TablePositionModel> &position)
{
    if (!position)
        return 0;
    return qHashMulti(1, position->x(), position->y(), position->width(), position->height(),
                      position->rotation());
}

} // namespace

const QList<TableStatus> &allTableStatuses()
{
    static const QList<TableStatus> statuses{TableStatus::available, TableStatus::occupied,
                                             TableStatus::ordered,   TableStatus::checkPresented,
                                             TableStatus::reserved,  TableStatus::dirty,
                                             TableStatus::cleaning,  TableStatus::blocked};
    return statuses;
}

QString tableStatusName(TableStatus status)
{
    switch (status) {
    case TableStatus::available:
        return QStringLiteral("available");
    case TableStatus::occupied:
        return QStringLiteral("occupied");
    case TableStatus::ordered:
        return QStringLiteral("ordered");
    case TableStatus::checkPresented:
        return QStringLiteral("checkPresented");
    case TableStatus::reserved:
        return QStringLiteral("reserved");
    case TableStatus::dirty:
        return QStringLiteral("dirty");
    case TableStatus::cleaning:
        return QStringLiteral("cleaning");
    case TableStatus::blocked:
        return QStringLiteral("blocked");
    }
    return QStringLiteral("available");
}

QString tableStatusWireText(TableStatus status)
{
    switch (status) {
    case TableStatus::occupied:
        return QStringLiteral("seated");
    case TableStatus::checkPresented:
        return QStringLiteral("check_presented");
    default:
        return tableStatusName(status);
    }
}

TableStatus tableStatusFromName(const QString &name, TableStatus fallback)
{
    for (const TableStatus status : allTableStatuses()) {
        if (tableStatusName(status) == name)
            return status;
    }
    return fallback;
}

QString tableStatusRequestText(TableStatus status)
{
    // The backend's status change knows no cleaning: a table being cleaned is still dirty.
    if (status == TableStatus::cleaning)
        return tableStatusWireText(TableStatus::dirty);
    return tableStatusWireText(status);
}

TableStatus tableStatusFromWireText(const QString &text)
{
    for (const TableStatus status : allTableStatuses()) {
        if (tableStatusWireText(status) == text)
            return status;
    }
    floorPlanUnknownText(text, "table status", allTableStatuses(), &tableStatusWireText);
}

const QList<TableShape> &allTableShapes()
{
    static const QList<TableShape> shapes{TableShape::square, TableShape::round,
                                          TableShape::rectangle, TableShape::oval};
    return shapes;
}

QString tableShapeName(TableShape shape)
{
    switch (shape) {
    case TableShape::square:
        return QStringLiteral("square");
    case TableShape::round:
        return QStringLiteral("round");
    case TableShape::rectangle:
        return QStringLiteral("rectangle");
    case TableShape::oval:
        return QStringLiteral("oval");
    }
    return QStringLiteral("square");
}

QString tableShapeWireText(TableShape shape)
{
    return tableShapeName(shape);
}

TableShape tableShapeFromName(const QString &name, TableShape fallback)
{
    for (const TableShape shape : allTableShapes()) {
        if (tableShapeName(shape) == name)
            return shape;
    }
    return fallback;
}

TableShape tableShapeFromWireText(const QString &text)
{
    for (const TableShape shape : allTableShapes()) {
        if (tableShapeWireText(shape) == text)
            return shape;
    }
    floorPlanUnknownText(text, "table shape", allTableShapes(), &tableShapeWireText);
}

FloorSectionModel FloorSectionModel::fromJson(const Json &json)
{
    constexpr const char *record = "FloorSectionModel";
    requireFloorPlanObject(json, record);
    Fields fields;
    fields.id = requiredFloorPlanText(json, record, "id");
    fields.name = requiredFloorPlanText(json, record, "name");
    fields.floorPlanId = requiredFloorPlanText(json, record, "floor_plan_id");
    fields.sortOrder = floorPlanInteger(json, record, "sort_order", 0);
    fields.isActive = floorPlanFlag(json, record, "is_active", true);
    fields.tableIds = floorPlanTextList(json, record, "table_ids");
    fields.color = optionalFloorPlanText(json, record, "color");
    fields.icon = optionalFloorPlanText(json, record, "icon");
    return FloorSectionModel(std::move(fields));
}

Json FloorSectionModel::toJson() const
{
    Json json = Json::object();
    json["id"] = m_fields.id.toStdString();
    json["name"] = m_fields.name.toStdString();
    json["floor_plan_id"] = m_fields.floorPlanId.toStdString();
    json["sort_order"] = m_fields.sortOrder;
    json["is_active"] = m_fields.isActive;
    json["table_ids"] = floorPlanTextArray(m_fields.tableIds);
    json["color"] = json::fromOptionalQString(m_fields.color);
    json["icon"] = json::fromOptionalQString(m_fields.icon);
    return json;
}

FloorLayoutModel FloorLayoutModel::fromJson(const Json &json)
{
    constexpr const char *record = "FloorLayoutModel";
    requireFloorPlanObject(json, record);
    Fields fields;
    fields.width = floorPlanInteger(json, record, "width", 1000);
    fields.height = floorPlanInteger(json, record, "height", 800);
    fields.backgroundImage = optionalFloorPlanText(json, record, "background_image");
    fields.gridSize = floorPlanInteger(json, record, "grid_size", 20);
    fields.showGrid = floorPlanFlag(json, record, "show_grid", true);
    return FloorLayoutModel(std::move(fields));
}

Json FloorLayoutModel::toJson() const
{
    Json json = Json::object();
    json["width"] = m_fields.width;
    json["height"] = m_fields.height;
    json["background_image"] = json::fromOptionalQString(m_fields.backgroundImage);
    json["grid_size"] = m_fields.gridSize;
    json["show_grid"] = m_fields.showGrid;
    return json;
}

TablePositionModel TablePositionModel::fromJson(const Json &json)
{
    constexpr const char *record = "TablePositionModel";
    requireFloorPlanObject(json, record);
    Fields fields;
    fields.x = floorPlanReal(json, record, "x", 0);
    fields.y = floorPlanReal(json, record, "y", 0);
    fields.width = floorPlanReal(json, record, "width", 100);
    fields.height = floorPlanReal(json, record, "height", 100);
    fields.rotation = floorPlanReal(json, record, "rotation", 0);
    return TablePositionModel(fields);
}

Json TablePositionModel::toJson() const
{
    Json json = Json::object();
    json["x"] = m_fields.x;
    json["y"] = m_fields.y;
    json["width"] = m_fields.width;
    json["height"] = m_fields.height;
    json["rotation"] = m_fields.rotation;
    return json;
}

FloorPlanModel FloorPlanModel::fromJson(const Json &json)
{
    constexpr const char *record = "FloorPlanModel";
    requireFloorPlanObject(json, record);
    Fields fields;
    fields.id = requiredFloorPlanText(json, record, "id");
    fields.name = requiredFloorPlanText(json, record, "name");
    fields.storeId = requiredFloorPlanText(json, record, "restaurant_id");
    fields.isActive = floorPlanFlag(json, record, "is_active", true);
    fields.isDefault = floorPlanFlag(json, record, "is_default", false);
    const Json &sections = json::member(json, "sections");
    if (!sections.is_null()) {
        if (!sections.is_array())
            floorPlanFieldWrongKind(record, "sections", "an array of objects or null");
        fields.sections.reserve(qsizetype(sections.size()));
        for (const Json &section : sections) {
            if (!section.is_object())
                floorPlanFieldWrongKind(record, "sections", "an array of objects or null");
            fields.sections.append(FloorSectionModel::fromJson(section));
        }
    }
    const Json &layout = json::member(json, "layout");
    if (!layout.is_null()) {
        if (!layout.is_object())
            floorPlanFieldWrongKind(record, "layout", "an object or null");
        fields.layout = FloorLayoutModel::fromJson(layout);
    }
    fields.createdAt = optionalFloorPlanDate(json, record, "created_at");
    fields.updatedAt = optionalFloorPlanDate(json, record, "updated_at");
    return FloorPlanModel(std::move(fields));
}

Json FloorPlanModel::toJson() const
{
    Json sections = Json::array();
    for (const FloorSectionModel &section : m_fields.sections)
        sections.push_back(section.toJson());
    Json json = Json::object();
    json["id"] = m_fields.id.toStdString();
    json["name"] = m_fields.name.toStdString();
    json["restaurant_id"] = m_fields.storeId.toStdString();
    json["is_active"] = m_fields.isActive;
    json["is_default"] = m_fields.isDefault;
    json["sections"] = std::move(sections);
    json["layout"] = m_fields.layout ? m_fields.layout->toJson() : Json(nullptr);
    json["created_at"] = floorPlanDateJson(m_fields.createdAt);
    json["updated_at"] = floorPlanDateJson(m_fields.updatedAt);
    return json;
}

TableModel TableModel::fromJson(const Json &json)
{
    constexpr const char *record = "TableModel";
    requireFloorPlanObject(json, record);
    Fields fields;
    fields.id = requiredFloorPlanText(json, record, "id");
    fields.name = requiredFloorPlanText(json, record, "name");
    fields.floorPlanId = requiredFloorPlanText(json, record, "floor_plan_id");
    fields.sectionId = floorPlanTableSectionId(json);
    // The crossing is the backend's: seats travel as "max_capacity", the own maximum apart.
    fields.seats = floorPlanInteger(json, record, "max_capacity", 4);
    fields.minSeats = floorPlanInteger(json, record, "min_capacity", 0);
    fields.maxSeats = floorPlanInteger(json, record, "max_seats", 0);
    if (const std::optional<QString> shape = optionalFloorPlanText(json, record, "shape"))
        fields.shape = tableShapeFromWireText(*shape);
    if (const std::optional<QString> status = optionalFloorPlanText(json, record, "status"))
        fields.status = tableStatusFromWireText(*status);
    fields.position = floorPlanTablePosition(json);
    fields.currentOrderId = optionalFloorPlanText(json, record, "current_order_id");
    fields.currentOrderNumber = optionalFloorPlanText(json, record, "current_order_number");
    fields.currentOrderStatus = optionalFloorPlanText(json, record, "current_order_status");
    fields.currentOrderTotalCents = optionalFloorPlanAmount(json, record, "current_order_total");
    fields.currentOrderSubtotalCents =
        optionalFloorPlanAmount(json, record, "current_order_subtotal");
    fields.unsentItemCount = optionalFloorPlanInteger(json, record, "unsent_item_count");
    fields.lastActivityAt = optionalFloorPlanDate(json, record, "last_activity_at");
    // Some answers name the server "server_id" and carry the total only as the order's.
    fields.currentServerId = json::member(json, "current_server_id").is_null()
                                 ? optionalFloorPlanText(json, record, "server_id")
                                 : optionalFloorPlanText(json, record, "current_server_id");
    fields.serverName = optionalFloorPlanText(json, record, "server_name");
    fields.guestCount = optionalFloorPlanInteger(json, record, "guest_count");
    fields.seatedAt = optionalFloorPlanDate(json, record, "seated_at");
    fields.currentTotalCents = json::member(json, "current_total").is_null()
                                   ? fields.currentOrderTotalCents
                                   : optionalFloorPlanAmount(json, record, "current_total");
    fields.isActive = floorPlanFlag(json, record, "is_active", true);
    fields.isCombined = floorPlanFlag(json, record, "is_combined", false);
    fields.isReservable = floorPlanFlag(json, record, "is_reservable", true);
    fields.combinedTableIds = floorPlanTextList(json, record, "combined_table_ids");
    fields.combinationId = optionalFloorPlanText(json, record, "combination_id");
    fields.isCombinationPrimary = floorPlanFlag(json, record, "is_combination_primary", false);
    fields.combinedCapacity = optionalFloorPlanInteger(json, record, "combined_capacity");
    fields.reservationId = optionalFloorPlanText(json, record, "reservation_id");
    fields.reservationGuestName = optionalFloorPlanText(json, record, "reservation_guest_name");
    fields.reservationPartySize = optionalFloorPlanInteger(json, record, "reservation_party_size");
    fields.nextReservationAt = optionalFloorPlanDate(json, record, "next_reservation_at");
    fields.createdAt = optionalFloorPlanDate(json, record, "created_at");
    fields.updatedAt = optionalFloorPlanDate(json, record, "updated_at");
    return TableModel(std::move(fields));
}

Json TableModel::toJson() const
{
    const Fields &f = m_fields;
    Json json = Json::object();
    json["id"] = f.id.toStdString();
    json["name"] = f.name.toStdString();
    json["floor_plan_id"] = f.floorPlanId.toStdString();
    json["section_id"] = f.sectionId.toStdString();
    json["max_capacity"] = f.seats;
    json["min_capacity"] = f.minSeats;
    json["max_seats"] = f.maxSeats;
    json["shape"] = tableShapeWireText(f.shape).toStdString();
    json["status"] = tableStatusWireText(f.status).toStdString();
    json["position"] = f.position ? f.position->toJson() : Json(nullptr);
    json["current_order_id"] = json::fromOptionalQString(f.currentOrderId);
    json["current_order_number"] = json::fromOptionalQString(f.currentOrderNumber);
    json["current_order_status"] = json::fromOptionalQString(f.currentOrderStatus);
    json["current_order_total"] = field::OptionalUnsignedAmount::write(f.currentOrderTotalCents);
    json["current_order_subtotal"] =
        field::OptionalUnsignedAmount::write(f.currentOrderSubtotalCents);
    json["unsent_item_count"] = floorPlanOptionalJson(f.unsentItemCount);
    json["last_activity_at"] = floorPlanDateJson(f.lastActivityAt);
    json["current_server_id"] = json::fromOptionalQString(f.currentServerId);
    json["server_name"] = json::fromOptionalQString(f.serverName);
    json["guest_count"] = floorPlanOptionalJson(f.guestCount);
    json["seated_at"] = floorPlanDateJson(f.seatedAt);
    json["current_total"] = field::OptionalUnsignedAmount::write(f.currentTotalCents);
    json["is_active"] = f.isActive;
    json["is_combined"] = f.isCombined;
    json["is_reservable"] = f.isReservable;
    json["combined_table_ids"] = floorPlanTextArray(f.combinedTableIds);
    json["combination_id"] = json::fromOptionalQString(f.combinationId);
    json["is_combination_primary"] = f.isCombinationPrimary;
    json["combined_capacity"] = floorPlanOptionalJson(f.combinedCapacity);
    json["reservation_id"] = json::fromOptionalQString(f.reservationId);
    json["reservation_guest_name"] = json::fromOptionalQString(f.reservationGuestName);
    json["reservation_party_size"] = floorPlanOptionalJson(f.reservationPartySize);
    json["next_reservation_at"] = floorPlanDateJson(f.nextReservationAt);
    json["created_at"] = floorPlanDateJson(f.createdAt);
    json["updated_at"] = floorPlanDateJson(f.updatedAt);
    return json;
}

TableModel TableModel::copyWith(const Changes &changes) const
{
    Fields f = m_fields;
    changes.id.applyTo(f.id);
    changes.name.applyTo(f.name);
    changes.floorPlanId.applyTo(f.floorPlanId);
    changes.sectionId.applyTo(f.sectionId);
    changes.seats.applyTo(f.seats);
    changes.minSeats.applyTo(f.minSeats);
    changes.maxSeats.applyTo(f.maxSeats);
    changes.shape.applyTo(f.shape);
    changes.status.applyTo(f.status);
    changes.position.applyTo(f.position);
    changes.currentOrderId.applyTo(f.currentOrderId);
    changes.currentOrderNumber.applyTo(f.currentOrderNumber);
    changes.currentOrderStatus.applyTo(f.currentOrderStatus);
    changes.currentOrderTotalCents.applyTo(f.currentOrderTotalCents);
    changes.currentOrderSubtotalCents.applyTo(f.currentOrderSubtotalCents);
    changes.unsentItemCount.applyTo(f.unsentItemCount);
    changes.lastActivityAt.applyTo(f.lastActivityAt);
    changes.currentServerId.applyTo(f.currentServerId);
    changes.serverName.applyTo(f.serverName);
    changes.guestCount.applyTo(f.guestCount);
    changes.seatedAt.applyTo(f.seatedAt);
    changes.currentTotalCents.applyTo(f.currentTotalCents);
    changes.isActive.applyTo(f.isActive);
    changes.isCombined.applyTo(f.isCombined);
    changes.isReservable.applyTo(f.isReservable);
    changes.combinedTableIds.applyTo(f.combinedTableIds);
    changes.combinationId.applyTo(f.combinationId);
    changes.isCombinationPrimary.applyTo(f.isCombinationPrimary);
    changes.combinedCapacity.applyTo(f.combinedCapacity);
    changes.reservationId.applyTo(f.reservationId);
    changes.reservationGuestName.applyTo(f.reservationGuestName);
    changes.reservationPartySize.applyTo(f.reservationPartySize);
    changes.nextReservationAt.applyTo(f.nextReservationAt);
    changes.createdAt.applyTo(f.createdAt);
    changes.updatedAt.applyTo(f.updatedAt);
    return TableModel(std::move(f));
}

std::size_t TableModel::hash() const
{
    using record::hashOf;
    const Fields &f = m_fields;
    std::size_t seed =
        qHashMulti(0, hashOf(f.id), hashOf(f.name), hashOf(f.floorPlanId), hashOf(f.sectionId),
                   hashOf(f.seats), hashOf(f.minSeats), hashOf(f.maxSeats), hashOf(f.shape),
                   hashOf(f.status), floorPlanPositionHash(f.position));
    seed = qHashMulti(seed, hashOf(f.currentOrderId), hashOf(f.currentOrderNumber),
                      hashOf(f.currentOrderStatus), hashOf(f.currentOrderTotalCents),
                      hashOf(f.currentOrderSubtotalCents), hashOf(f.unsentItemCount),
                      hashOf(f.lastActivityAt), hashOf(f.currentServerId), hashOf(f.serverName),
                      hashOf(f.guestCount), hashOf(f.seatedAt), hashOf(f.currentTotalCents));
    return qHashMulti(seed, hashOf(f.isActive), hashOf(f.isCombined), hashOf(f.isReservable),
                      hashOf(f.combinedTableIds), hashOf(f.combinationId),
                      hashOf(f.isCombinationPrimary), hashOf(f.combinedCapacity),
                      hashOf(f.reservationId), hashOf(f.reservationGuestName),
                      hashOf(f.reservationPartySize), hashOf(f.nextReservationAt),
                      hashOf(f.createdAt), hashOf(f.updatedAt));
}

QString TableModel::toString() const
{
    using record::text;
    const Fields &f = m_fields;
    const auto statusText = QStringLiteral("TableStatus.") + tableStatusName(f.status);
    const auto shapeText = QStringLiteral("TableShape.") + tableShapeName(f.shape);
    const QStringList parts{
        QStringLiteral("id: ") + text(f.id),
        QStringLiteral("name: ") + text(f.name),
        QStringLiteral("floorPlanId: ") + text(f.floorPlanId),
        QStringLiteral("sectionId: ") + text(f.sectionId),
        QStringLiteral("seats: ") + text(f.seats),
        QStringLiteral("minSeats: ") + text(f.minSeats),
        QStringLiteral("maxSeats: ") + text(f.maxSeats),
        QStringLiteral("shape: ") + shapeText,
        QStringLiteral("status: ") + statusText,
        QStringLiteral("position: ") + floorPlanPositionText(f.position),
        QStringLiteral("currentOrderId: ") + text(f.currentOrderId),
        QStringLiteral("currentOrderNumber: ") + text(f.currentOrderNumber),
        QStringLiteral("currentOrderStatus: ") + text(f.currentOrderStatus),
        QStringLiteral("currentOrderTotalCents: ") + text(f.currentOrderTotalCents),
        QStringLiteral("currentOrderSubtotalCents: ") + text(f.currentOrderSubtotalCents),
        QStringLiteral("unsentItemCount: ") + text(f.unsentItemCount),
        QStringLiteral("lastActivityAt: ") + text(f.lastActivityAt),
        QStringLiteral("currentServerId: ") + text(f.currentServerId),
        QStringLiteral("serverName: ") + text(f.serverName),
        QStringLiteral("guestCount: ") + text(f.guestCount),
        QStringLiteral("seatedAt: ") + text(f.seatedAt),
        QStringLiteral("currentTotalCents: ") + text(f.currentTotalCents),
        QStringLiteral("isActive: ") + text(f.isActive),
        QStringLiteral("isCombined: ") + text(f.isCombined),
        QStringLiteral("isReservable: ") + text(f.isReservable),
        QStringLiteral("combinedTableIds: ") + text(f.combinedTableIds),
        QStringLiteral("combinationId: ") + text(f.combinationId),
        QStringLiteral("isCombinationPrimary: ") + text(f.isCombinationPrimary),
        QStringLiteral("combinedCapacity: ") + text(f.combinedCapacity),
        QStringLiteral("reservationId: ") + text(f.reservationId),
        QStringLiteral("reservationGuestName: ") + text(f.reservationGuestName),
        QStringLiteral("reservationPartySize: ") + text(f.reservationPartySize),
        QStringLiteral("nextReservationAt: ") + text(f.nextReservationAt),
        QStringLiteral("createdAt: ") + text(f.createdAt),
        QStringLiteral("updatedAt: ") + text(f.updatedAt),
    };
    return QStringLiteral("TableModel(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace kelvra

namespace kelvra {

bool TableModel::isFoodReady() const
{
    return m_fields.currentOrderStatus == QStringLiteral("ready") &&
           m_fields.currentOrderId.has_value();
}

std::optional<std::chrono::milliseconds> TableModel::seatedDuration(const QDateTime &now) const
{
    if (!m_fields.seatedAt)
        return std::nullopt;
    return std::chrono::milliseconds(m_fields.seatedAt->msecsTo(now));
}

std::optional<QString> TableModel::seatedDurationFormatted(const QDateTime &now) const
{
    const std::optional<std::chrono::milliseconds> duration = seatedDuration(now);
    if (!duration)
        return std::nullopt;
    // A seating stamped ahead of this device's clock has only just begun.
    const std::int64_t totalMinutes = std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::minutes>(*duration).count());
    const std::int64_t hours = totalMinutes / 60;
    const std::int64_t minutes = totalMinutes % 60;
    if (hours < 1)
        return QString::number(minutes) + QStringLiteral("m");
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) +
           QStringLiteral("m");
}

QString TableModel::displayName() const
{
    if (m_fields.isCombined && !m_fields.combinedTableIds.isEmpty())
        return m_fields.name + QStringLiteral(" (+") +
               QString::number(m_fields.combinedTableIds.size()) + QStringLiteral(")");
    return m_fields.name;
}

} // namespace kelvra
