#include "data/models/inventory_adjustment_model.h"

#include <array>
#include <cmath>
#include <utility>

namespace kelvra {

namespace {

struct AdjustmentReasonRow {
    AdjustmentReason reason;
    const char *wire;
    const char *label;
};

constexpr std::array<AdjustmentReasonRow, 10> kAdjustmentReasonRows{{
    {AdjustmentReason::correction, "correction", "Correction"},
    {AdjustmentReason::damaged, "damaged", "Damaged"},
    {AdjustmentReason::theft, "theft", "Theft"},
    {AdjustmentReason::loss, "loss", "Loss"},
    {AdjustmentReason::received, "received", "Received"},
    {AdjustmentReason::returned, "returned", "Returned"},
    {AdjustmentReason::transferIn, "transfer_in", "Transfer in"},
    {AdjustmentReason::transferOut, "transfer_out", "Transfer out"},
    {AdjustmentReason::cycleCount, "cycle_count", "Cycle count"},
    {AdjustmentReason::other, "other", "Other"},
}};

const AdjustmentReasonRow &adjustmentReasonRow(AdjustmentReason reason)
{
    for (const AdjustmentReasonRow &row : kAdjustmentReasonRows) {
        if (row.reason == reason)
            return row;
    }
    return kAdjustmentReasonRows.back();
}

constexpr std::array<std::pair<AdjustmentType, const char *>, 4> kAdjustmentTypeWires{{
    {AdjustmentType::set, "set"},
    {AdjustmentType::add, "add"},
    {AdjustmentType::remove, "remove"},
    {AdjustmentType::unknown, "unknown"},
}};

} // namespace

const QList<AdjustmentReason> &allAdjustmentReasons()
{
    static const QList<AdjustmentReason> reasons = [] {
        QList<AdjustmentReason> list;
        for (const AdjustmentReasonRow &row : kAdjustmentReasonRows)
            list << row.reason;
        return list;
    }();
    return reasons;
}

QString adjustmentReasonWire(AdjustmentReason reason)
{
    return QString::fromLatin1(adjustmentReasonRow(reason).wire);
}

QString adjustmentReasonLabel(AdjustmentReason reason)
{
    return QString::fromLatin1(adjustmentReasonRow(reason).label);
}

AdjustmentReason adjustmentReasonFromWire(const QString &wire)
{
    for (const AdjustmentReasonRow &row : kAdjustmentReasonRows) {
        if (wire == QLatin1String(row.wire))
            return row.reason;
    }
    return AdjustmentReason::other;
}

QString adjustmentTypeWire(AdjustmentType type)
{
    for (const auto &[member, wire] : kAdjustmentTypeWires) {
        if (member == type)
            return QString::fromLatin1(wire);
    }
    return QStringLiteral("unknown");
}

AdjustmentType adjustmentTypeFromWire(const QString &wire)
{
    for (const auto &[member, text] : kAdjustmentTypeWires) {
        if (wire == QLatin1String(text))
            return member;
    }
    return AdjustmentType::unknown;
}

QString enumText(AdjustmentReason reason)
{
    return adjustmentReasonWire(reason);
}

QString enumText(AdjustmentType type)
{
    return adjustmentTypeWire(type);
}

namespace field {

double StockFigure::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return 0;
    if (!value.is_number())
        record::fail(where, QStringLiteral("expected a number"));
    const double figure = value.get<double>();
    if (!std::isfinite(figure) || std::fabs(figure) > kMax)
        record::fail(where, QStringLiteral("out of range"));
    return figure;
}

Json stockFigureJson(double value)
{
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= StockFigure::kMax)
        return static_cast<std::int64_t>(value);
    return value;
}

Json StockFigure::write(double value)
{
    return stockFigureJson(value);
}

std::optional<double> OptionalStockFigure::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    return StockFigure::read(value, where);
}

Json OptionalStockFigure::write(const std::optional<double> &value)
{
    return value ? stockFigureJson(*value) : Json(nullptr);
}

std::optional<AdjustmentReason> OptionalAdjustmentReason::read(const Json &value,
                                                               const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    return adjustmentReasonFromWire(Text::read(value, where));
}

Json OptionalAdjustmentReason::write(const std::optional<AdjustmentReason> &value)
{
    return value ? Json(adjustmentReasonWire(*value).toStdString()) : Json(nullptr);
}

std::optional<AdjustmentType> OptionalAdjustmentType::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    return adjustmentTypeFromWire(Text::read(value, where));
}

Json OptionalAdjustmentType::write(const std::optional<AdjustmentType> &value)
{
    return value ? Json(adjustmentTypeWire(*value).toStdString()) : Json(nullptr);
}

} // namespace field

KELVRA_DEFINE_RECORD_COPY(LocationStub, KELVRA_LOCATION_STUB_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(LocationStub, KELVRA_LOCATION_STUB_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(LocationStub, KELVRA_LOCATION_STUB_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(LocationStub, KELVRA_LOCATION_STUB_FIELDS)

KELVRA_DEFINE_RECORD_COPY(InventoryAdjustment, KELVRA_INVENTORY_ADJUSTMENT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(InventoryAdjustment, KELVRA_INVENTORY_ADJUSTMENT_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(InventoryAdjustment, KELVRA_INVENTORY_ADJUSTMENT_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(InventoryAdjustment, KELVRA_INVENTORY_ADJUSTMENT_FIELDS)

QString InventoryAdjustment::reasonLabel() const
{
    return m_fields.reason ? adjustmentReasonLabel(*m_fields.reason) : QStringLiteral("—");
}

InventoryMutationResult InventoryMutationResult::fromJson(const Json &data)
{
    if (!data.is_null() && !data.is_object())
        record::fail(QStringLiteral("InventoryMutationResult"),
                     QStringLiteral("expected an object"));
    const QString where = QStringLiteral("InventoryMutationResult.");
    field::StockFigure::read(json::member(data, "adjustment"),
                             where + QStringLiteral("adjustment"));
    return InventoryMutationResult(
        field::StockFigure::read(json::member(data, "old_quantity"),
                                 where + QStringLiteral("old_quantity")),
        field::StockFigure::read(json::member(data, "new_quantity"),
                                 where + QStringLiteral("new_quantity")));
}

} // namespace kelvra
