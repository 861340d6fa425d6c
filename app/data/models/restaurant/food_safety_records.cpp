#include "data/models/restaurant/food_safety_records.h"

#include "foundation/utils/iso_date_time.h"

#include <QtCore/QStringList>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> foodSafetyText(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(object, key);
        if (!value.is_null())
            return json::textOf(value);
    }
    return std::nullopt;
}

bool foodSafetyTrue(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    return value.is_boolean() && value.get<bool>();
}

} // namespace

QString FoodSafetyTemperature::reading() const
{
    return temperature + u"°"_s + unit;
}

QString FoodSafetyTemperature::takenAtText() const
{
    return formatMoment(createdAt).value_or(takenAt);
}

FoodSafetyTemperature FoodSafetyTemperature::fromJson(const Json &reading)
{
    FoodSafetyTemperature out;
    out.title = foodSafetyText(reading, {"equipment_name", "equipment_id"}).value_or(u"—"_s);
    out.equipmentId = foodSafetyText(reading, {"equipment_id"});
    out.temperature = foodSafetyText(reading, {"temperature"}).value_or(QString());
    out.unit = foodSafetyText(reading, {"unit"}).value_or(u"F"_s);
    out.outOfRange = foodSafetyTrue(reading, "flagged") || foodSafetyTrue(reading, "out_of_range");
    out.createdAt = foodSafetyText(reading, {"created_at"}).value_or(QString());
    out.takenAt = out.createdAt.left(16);
    return out;
}

FoodSafetyChecklist FoodSafetyChecklist::fromJson(const Json &checklist)
{
    FoodSafetyChecklist out;
    out.title = foodSafetyText(checklist, {"name"}).value_or(u"Checklist"_s);
    QStringList parts;
    for (const char *key : {"type", "frequency"})
        if (const std::optional<QString> part = foodSafetyText(checklist, {key});
            part && !part->isEmpty())
            parts.append(*part);
    out.subtitle = parts.join(u" · "_s);
    return out;
}

QString FoodSafetyBatch::subtitle() const
{
    QStringList parts;
    if (lot)
        parts.append(u"Lot "_s + *lot);
    if (expiry && !expiry->isEmpty())
        parts.append(u"Exp "_s + *expiry);
    if (quarantined)
        parts.append(u"QUARANTINED"_s);
    return parts.join(u" · "_s);
}

FoodSafetyBatch FoodSafetyBatch::fromJson(const Json &batch)
{
    FoodSafetyBatch out;
    out.id = foodSafetyText(batch, {"id"}).value_or(QString());
    out.name = foodSafetyText(batch, {"product_name", "name"}).value_or(u"—"_s);
    out.lot = foodSafetyText(batch, {"lot_number", "batch_number"});
    if (std::optional<QString> expiry = foodSafetyText(batch, {"expires_at", "expiration_date"}))
        out.expiry = expiry->left(10);
    const Json &status = json::member(batch, "status");
    out.quarantined = (status.is_string() && status.get<std::string>() == "quarantined") ||
                      foodSafetyTrue(batch, "quarantined");
    return out;
}

QList<Json> foodSafetyRows(const Json &answer, const char *fallback)
{
    const Json &data = json::member(answer, "data");
    const Json &rows = data.is_null() ? json::member(answer, fallback) : data;
    QList<Json> out;
    if (rows.is_array())
        for (const Json &row : rows)
            if (row.is_object())
                out.append(row);
    return out;
}

} // namespace kelvra
