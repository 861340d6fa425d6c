#include "data/models/restaurant/floor_plan_model.h"

#include "data/models/record_format_exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    const std::int64_t totalMinutes =
        std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::minutes>(*duration).count());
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
