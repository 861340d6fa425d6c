#include "data/models/paginated_result.h"

#include <cmath>
#include <limits>

namespace kelvra {
namespace {

std::int64_t pageMetaMember(const Json &meta, const char *key, std::int64_t fallback)
{
    const Json &value = json::member(meta, key);
    if (value.is_null())
        return fallback;
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto big = value.get<std::uint64_t>();
        return big > std::uint64_t(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : std::int64_t(big);
    }
    if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        if (!std::isfinite(truncated) || std::fabs(truncated) >= 9.2e18)
            throw RecordFormatException(QStringLiteral("page meta.") + QLatin1String(key) +
                                        QStringLiteral(": number out of range"));
        return std::int64_t(truncated);
    }
    throw RecordFormatException(QStringLiteral("page meta.") + QLatin1String(key) +
                                QStringLiteral(": expected a number"));
}

} // namespace

PaginatedMeta PaginatedMeta::fromJson(const Json &json)
{
    if (json.is_null())
        return {};
    if (!json.is_object())
        throw RecordFormatException(QStringLiteral("page meta: expected an object"));
    const std::int64_t current = pageMetaMember(json, "current_page", 1);
    const std::int64_t last = pageMetaMember(json, "last_page", 1);
    (void)pageMetaMember(json, "per_page", 0); // checked, not kept
    const std::int64_t total = pageMetaMember(json, "total", 0);
    return PaginatedMeta(current, last, total);
}

} // namespace kelvra
