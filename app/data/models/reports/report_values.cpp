#include "data/models/reports/report_values.h"

#include "foundation/utils/format/formatting.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra::reports {

namespace {

const Json &reportValuesEmptyObject()
{
    static const Json empty = Json::object();
    return empty;
}

std::int64_t roundedHalfAway(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

} // namespace

QString textForm(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString asString(const Json &value)
{
    const QString text = textForm(value);
    return text.isEmpty() ? u"-"_s : text;
}

const Json &asMap(const Json &value)
{
    return value.is_object() ? value : reportValuesEmptyObject();
}

double asDouble(const Json &value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? number : 0.0;
    }
    return json::parseRealText(textForm(value).trimmed()).value_or(0.0);
}

std::int64_t asInt(const Json &value)
{
    if (value.is_number_integer())
        return value.is_number_unsigned()
                   ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                         value.get<std::uint64_t>(),
                         static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
                   : value.get<std::int64_t>();
    if (value.is_number_float())
        return roundedHalfAway(value.get<double>());
    return json::parseIntegerText(textForm(value).trimmed()).value_or(0);
}

std::int64_t asCents(const Json &value)
{
    const double amount = asDouble(value);
    return isMoneyInRange(amount) ? toCents(amount) : 0;
}

QString dateOnly(const QDate &date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

} // namespace kelvra::reports
