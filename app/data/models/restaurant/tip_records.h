#pragma once
// The tips page's answers as records: tips, pools and the range's summary. The tip service
// answers loosely (keys in two spellings, numbers as texts), so these read leniently: what
// cannot be read shows as nothing, never fails the page. Amounts are whole cents.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace kelvra {

// A number unchanged, a text that parses as a number parsed, anything else 0.
double tipsNumber(const Json &value);
// An amount (a number or a text holding one) in cents; unreadable or beyond the shop's range
// is 0.
std::int64_t tipsCents(const Json &value);
// The text of the first value under `keys`, in order, that is present, not null and not empty
// as text; none when there is none.
std::optional<QString> tipsText(const Json &map, std::initializer_list<const char *> keys);
// A copy of a map, else an empty map.
Json tipsAsMap(const Json &value);
// The maps of a list, in order (anything else dropped); an empty list for anything else.
QList<Json> tipsAsList(const Json &value);

struct TipRecord {
    // "staff_name" or "staffName", else the staff member's "display_name".
    std::optional<QString> staffName;
    // "type", "method" or "payment_method".
    std::optional<QString> kind;
    std::optional<QString> orderId;
    std::optional<QString> createdAt;
    std::int64_t amountCents = 0;

    static TipRecord fromJson(const Json &tip);
    bool operator==(const TipRecord &) const = default;
};

struct TipPoolRecord {
    // The id's text; a whole-number id gives its digits. Empty when it is neither.
    QString id;
    // The id was a text or a whole number, so a screen's text id can name it.
    bool hasMatchableId = false;
    std::optional<QString> shiftType;
    std::optional<QString> status;
    std::optional<QString> date;
    std::optional<std::int64_t> totalAmountCents;
    // The saved staff allocations exactly as the server sent them: a distribution sends them
    // back unchanged.
    Json distribution;

    bool isPending() const { return status == QStringLiteral("pending"); }
    bool hasAllocations() const;

    static TipPoolRecord fromJson(const Json &pool);
    bool operator==(const TipPoolRecord &) const = default;
};

struct TipsSummaryRecord {
    std::int64_t totalCents = 0;
    // "count", else "tip_count".
    double count = 0;
    // "average", else "avg".
    std::int64_t averageCents = 0;

    static TipsSummaryRecord fromJson(const Json &summary);
    bool operator==(const TipsSummaryRecord &) const = default;
};

} // namespace kelvra
