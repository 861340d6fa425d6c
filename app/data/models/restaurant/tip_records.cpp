#include "data/models/restaurant/tip_records.h"

#include "data/models/record_fields.h"

namespace kelvra {

std::int64_t tipsCents(const Json &value)
{
    return field::amountCentsWithin(value).value_or(0);
}

double tipsNumber(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        if (const std::optional<double> parsed =
                json::parseRealText(QString::fromStdString(value.get<std::string>()).trimmed()))
            return *parsed;
    }
    return 0;
}

std::optional<QString> tipsText(const Json &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(map, key);
        if (value.is_null())
            continue;
        const QString text = json::textOf(value);
        if (!text.isEmpty())
            return text;
    }
    return std::nullopt;
}

Json tipsAsMap(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

QList<Json> tipsAsList(const Json &value)
{
    QList<Json> out;
    if (!value.is_array())
        return out;
    for (const Json &entry : value)
        if (entry.is_object())
            out.append(entry);
    return out;
}

TipRecord TipRecord::fromJson(const Json &tip)
{
    TipRecord record;
    record.staffName = tipsText(tip, {"staff_name", "staffName"});
    if (!record.staffName)
        record.staffName = tipsText(json::member(tip, "staff"), {"display_name"});
    record.kind = tipsText(tip, {"type", "method", "payment_method"});
    record.orderId = tipsText(tip, {"order_id", "orderId"});
    record.createdAt = tipsText(tip, {"created_at", "createdAt"});
    record.amountCents = tipsCents(json::member(tip, "amount"));
    return record;
}

bool TipPoolRecord::hasAllocations() const
{
    return distribution.is_array() && !distribution.empty();
}

TipPoolRecord TipPoolRecord::fromJson(const Json &pool)
{
    TipPoolRecord record;
    const Json &id = json::member(pool, "id");
    record.id = id.is_null() ? QString() : json::textOf(id);
    record.hasMatchableId = id.is_string() || id.is_number_integer();
    record.shiftType = tipsText(pool, {"shift_type"});
    record.status = tipsText(pool, {"status"});
    record.date = tipsText(pool, {"date"});
    const Json &total = json::member(pool, "total_amount");
    if (!total.is_null())
        record.totalAmountCents = tipsCents(total);
    record.distribution = json::member(pool, "distribution");
    return record;
}

TipsSummaryRecord TipsSummaryRecord::fromJson(const Json &summary)
{
    const auto first = [&summary](const char *key, const char *other) -> const Json & {
        const Json &value = json::member(summary, key);
        return value.is_null() ? json::member(summary, other) : value;
    };
    TipsSummaryRecord record;
    record.totalCents = tipsCents(json::member(summary, "total_tips"));
    record.count = tipsNumber(first("count", "tip_count"));
    record.averageCents = tipsCents(first("average", "avg"));
    return record;
}

} // namespace kelvra
