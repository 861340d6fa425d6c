#pragma once
// The record kit's exact decimal: a figure kept to six decimals, held in millionths, for unit
// costs (a pack's 0.416667 per piece would drift if kept as cents). It reads a JSON number or
// a text holding one, rounded once to six decimals half away from zero on the digits the
// double shows; null or missing is absent. Sign, range (±kMaxMoneyAmount) and an unreadable
// value are treated as the money kinds of record_fields.h treat them. The writer gives the
// real whose shortest form is the exact decimal, so 416667 goes as 0.416667.

#include "data/models/record_fields.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QString>

#include <cmath>
#include <cstdint>
#include <optional>

namespace kelvra::field {

inline constexpr std::int64_t kMicrosPerUnit = 1'000'000;

// The millionths of a finite real within ±kMaxMoneyAmount; none otherwise.
inline std::optional<std::int64_t> microsOf(double value)
{
    if (!std::isfinite(value) || value > kMaxMoneyAmount || value < -kMaxMoneyAmount)
        return std::nullopt;
    // The digits QString::number shows at six decimals, as toCents reads two, so a figure and
    // its text never disagree.
    const QString text = QString::number(value, 'f', 6);
    std::int64_t micros = 0;
    for (const QChar ch : text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            micros = micros * 10 + (ch.unicode() - '0');
    }
    return text.startsWith(QLatin1Char('-')) ? -micros : micros;
}

// Both exact in a double within the shop's range, so the quotient is the double nearest the
// decimal, and its shortest form is that decimal.
inline double microsToReal(std::int64_t micros)
{
    return static_cast<double>(micros) / static_cast<double>(kMicrosPerUnit);
}

// Whole cents, rounded once, half away from zero.
inline std::int64_t microsToCents(std::int64_t micros)
{
    constexpr std::int64_t perCent = kMicrosPerUnit / 100;
    const std::int64_t rest = micros % perCent;
    std::int64_t cents = micros / perCent;
    if (rest * 2 >= perCent)
        ++cents;
    else if (rest * 2 <= -perCent)
        --cents;
    return cents;
}

namespace detail {
inline std::optional<std::int64_t> readMicros(const Json &value, const QString &where,
                                              AmountSign sign, AmountText text)
{
    if (value.is_null())
        return std::nullopt;
    const std::optional<double> real = NullableDoubleConverter::fromJson(value);
    if (!real || !std::isfinite(*real)) {
        if (text == AmountText::lenient)
            return std::nullopt;
        record::fail(where, QStringLiteral("expected an amount"));
    }
    const bool unsignedOnly = sign == AmountSign::unsignedOnly;
    const std::optional<std::int64_t> micros = microsOf(*real);
    if (!micros || (unsignedOnly && *micros < 0)) {
        record::fail(where, unsignedOnly ? QStringLiteral("an amount from 0 to %1 expected")
                                               .arg(formatAmount(kMaxMoneyAmount))
                                         : QStringLiteral("an amount within ±%1 expected")
                                               .arg(formatAmount(kMaxMoneyAmount)));
    }
    return micros;
}
} // namespace detail

template<AmountSign S, AmountText T> struct OptionalMicrosOf : Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &where)
    {
        return detail::readMicros(value, where, S, T);
    }
    static Json write(const std::optional<std::int64_t> &micros)
    {
        return micros ? Json(microsToReal(*micros)) : Json(nullptr);
    }
};

// A cost a server fills loosely: unreadable is absent, below 0 or past the range fails.
using OptionalLenientUnsignedMicros =
    OptionalMicrosOf<AmountSign::unsignedOnly, AmountText::lenient>;

} // namespace kelvra::field
