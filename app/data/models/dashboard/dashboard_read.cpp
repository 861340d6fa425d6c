#include "data/models/dashboard/dashboard_read.h"

#include "data/models/record_format_exception.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/iso_date_time.h"

#include <algorithm>
#include <cmath>

namespace kelvra::dashboard_read {
namespace {

constexpr double kDashboardIntLimit = 1e15;

[[noreturn]] void wrongKind(const char *key, const char *kind)
{
    throw RecordFormatException(QStringLiteral("Unexpected dashboard answer: \"%1\" is not %2")
                                    .arg(QString::fromLatin1(key), QString::fromLatin1(kind)));
}

} // namespace

double toDouble(const Json &value)
{
    if (value.is_null())
        return 0;
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? number : 0;
    }
    return json::parseRealText(text(value).trimmed()).value_or(0);
}

std::int64_t toInt(const Json &value)
{
    if (value.is_null())
        return 0;
    if (value.is_number_unsigned())
        return std::int64_t(
            std::min<std::uint64_t>(value.get<std::uint64_t>(), std::uint64_t(kDashboardIntLimit)));
    if (value.is_number_integer())
        return std::clamp<std::int64_t>(value.get<std::int64_t>(),
                                        -std::int64_t(kDashboardIntLimit),
                                        std::int64_t(kDashboardIntLimit));
    if (value.is_number()) {
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number))
            return 0;
        return std::int64_t(std::clamp(number, -kDashboardIntLimit, kDashboardIntLimit));
    }
    return json::parseIntegerText(text(value).trimmed()).value_or(0);
}

std::int64_t toCents(const Json &value)
{
    const std::int64_t cents = kelvra::toCents(toDouble(value));
    if (!isCentsInRange(cents))
        throw RecordFormatException(
            QStringLiteral("Unexpected dashboard answer: an amount beyond the money range"));
    return cents;
}

QString text(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

std::optional<QDateTime> parseDate(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return parseIsoDateTime(text(value));
}

CountMap parseCountMap(const Json &value)
{
    CountMap counts;
    const auto put = [&counts](const QString &label, std::int64_t count) {
        for (auto &entry : counts) {
            if (entry.first == label) {
                entry.second = count;
                return;
            }
        }
        counts.append({label, count});
    };
    if (value.is_object()) {
        for (const auto &[key, count] : value.items())
            put(QString::fromStdString(key), toInt(count));
    } else if (value.is_array()) {
        for (const Json &element : value) {
            if (!element.is_object())
                continue;
            const Json &status = json::member(element, "status");
            const QString label = text(status.is_null() ? json::member(element, "name") : status);
            if (label.isEmpty())
                continue;
            const Json &count = json::member(element, "count");
            put(label, toInt(count.is_null() ? json::member(element, "total") : count));
        }
    }
    return counts;
}

const Json &objectMember(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (!value.is_null() && !value.is_object())
        wrongKind(key, "an object");
    return value;
}

const Json &listMember(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (!value.is_null() && !value.is_array())
        wrongKind(key, "a list");
    return value;
}

std::optional<QString> textMember(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrongKind(key, "a text");
    return json::toQString(value);
}

} // namespace kelvra::dashboard_read
