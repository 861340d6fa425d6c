#include "data/models/quotation_stats_model.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// "count", else "total", else "value": the first present and not null.
const Json &quotationStatMember(const Json &object)
{
    for (const char *key : {"count", "total", "value"}) {
        const Json &member = json::member(object, key);
        if (!member.is_null())
            return member;
    }
    return json::member(object, "count");
}

double quotationStatScalar(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return json::parseRealText(QString::fromStdString(value.get<std::string>())).value_or(0);
    return 0;
}

} // namespace

double statNum(const Json &value)
{
    if (value.is_object())
        return quotationStatScalar(quotationStatMember(value));
    return quotationStatScalar(value);
}

Json byStatusMap(const Json &value)
{
    if (value.is_object())
        return value;
    Json map = Json::object();
    if (!value.is_array())
        return map;
    for (const Json &element : value) {
        if (!element.is_object())
            continue;
        const Json &status = json::member(element, "status");
        const QString key = json::textOf(status.is_null() ? json::member(element, "name") : status);
        if (key.isEmpty() || key == u"null"_s)
            continue;
        Json figure = element;
        for (const char *member : {"count", "total"}) {
            const Json &candidate = json::member(element, member);
            if (!candidate.is_null()) {
                figure = candidate;
                break;
            }
        }
        // A later element of the same status replaces the earlier one.
        map[key.toStdString()] = figure;
    }
    return map;
}

int statFigure(const Json &value)
{
    const double figure = std::trunc(statNum(value));
    if (!std::isfinite(figure))
        return 0;
    if (figure >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (figure <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(figure);
}

QuotationStats QuotationStats::fromJson(const Json &document)
{
    QuotationStats stats;
    const Json byStatus = byStatusMap(json::member(document, "by_status"));
    for (auto it = byStatus.begin(); it != byStatus.end(); ++it)
        stats.m_byStatus.insert(QString::fromStdString(it.key()), statFigure(it.value()));
    stats.m_expiringSoon = statFigure(json::member(document, "expiring_soon"));
    stats.m_pendingApproval = statFigure(json::member(document, "pending_approval"));
    return stats;
}

std::optional<int> QuotationStats::statusFigure(const QString &wire) const
{
    const auto found = m_byStatus.constFind(wire);
    if (found == m_byStatus.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace kelvra
