#pragma once
// Lenient readers of report answers: a report never fails over one odd member. A missing or
// mistyped object reads empty, a text "-", a count 0, an amount 0.

#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <cstdint>

namespace kelvra::reports {

// "-" for null or an empty text form.
QString asString(const Json &value);
// The value when it is an object, else an empty object.
const Json &asMap(const Json &value);
// A number as it is; else its text form parsed as a real; 0 when it does not parse.
double asDouble(const Json &value);
// An integer as it is; a real rounded half away from zero; else the text form parsed as a
// decimal integer ("2.5" and "abc" give 0).
std::int64_t asInt(const Json &value);
// asDouble in whole cents; beyond the shop's money range reads 0.
std::int64_t asCents(const Json &value);
// The value's text form: a text as it is, null empty, another value its JSON.
QString textForm(const Json &value);
// The calendar date as the backend reads it, "2024-03-07".
QString dateOnly(const QDate &date);

} // namespace kelvra::reports
