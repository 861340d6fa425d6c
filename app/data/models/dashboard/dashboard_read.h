#pragma once
// How the dashboard answer's values are read: numbers and dates leniently (an unreadable one
// is 0 or none, never a failure), nested objects and lists strictly as to their kind (a value
// of another kind fails the whole answer with a RecordFormatException).

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra::dashboard_read {

// Null gives 0; numbers as they are; anything else by its text form, blanks around it
// ignored ("1,234.50" and words give 0).
double toDouble(const Json &value);
// Null gives 0; a real is truncated toward zero (12.9 gives 12); text must be a whole number
// ("12.0" gives 0). Beyond ±1e15 it stops there.
std::int64_t toInt(const Json &value);
// toDouble in whole cents, refused (RecordFormatException) beyond the shop's money range.
std::int64_t toCents(const Json &value);
// The text form of any value: "42" for the number 42; empty for null.
QString text(const Json &value);
// Null gives none; else the value's text form read by parseIsoDateTime.
std::optional<QDateTime> parseDate(const Json &value);

// Status to count, in the answer's order: an object's members, or a list of objects with
// "status" (else "name") and "count" (else "total"); an empty label is skipped, a repeated one
// replaces the count in its first place. Any other value gives none.
using CountMap = QList<QPair<QString, std::int64_t>>;
CountMap parseCountMap(const Json &value);

// The member `key` of `object` when it is an object, null when absent or null; any other kind
// fails.
const Json &objectMember(const Json &object, const char *key);
// The same for a list.
const Json &listMember(const Json &object, const char *key);
// The same for a text, taken unchanged.
std::optional<QString> textMember(const Json &object, const char *key);

} // namespace kelvra::dashboard_read
