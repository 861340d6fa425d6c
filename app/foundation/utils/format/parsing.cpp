#include "foundation/utils/format/parsing.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QList>
#include <QtCore/QStringView>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvra {
namespace {

bool isAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

struct Scanned {
    bool negative = false;
    QString whole;    // digits, grouping removed
    QString fraction; // digits after the point
    QString exponent; // "e" form, sign included, or empty
};

// "1,234" style: a first group of one to three digits, then groups of exactly three.
bool validGrouping(QStringView digits)
{
    const auto groups = digits.split(QLatin1Char(','));
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype size = groups.at(i).size();
        if (i == 0 ? (size < 1 || size > 3) : size != 3)
            return false;
    }
    return true;
}

std::optional<Scanned> scan(const QString &raw, const ParseOptions &options, bool exponentAllowed,
                            int maxDecimals)
{
    const QString text = raw.trimmed();
    const qsizetype n = text.size();
    qsizetype i = 0;
    Scanned out;
    if (i < n && text.at(i) == QLatin1Char('-')) {
        if (!options.allowNegative)
            return std::nullopt;
        out.negative = true;
        ++i;
    }

    const qsizetype wholeStart = i;
    bool grouped = false;
    while (i < n && (isAsciiDigit(text.at(i)) || text.at(i) == QLatin1Char(','))) {
        grouped = grouped || text.at(i) == QLatin1Char(',');
        ++i;
    }
    const QStringView whole = QStringView(text).mid(wholeStart, i - wholeStart);
    if (grouped && (!options.allowGrouping || !validGrouping(whole)))
        return std::nullopt;
    out.whole = whole.toString().remove(QLatin1Char(','));

    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        const qsizetype fractionStart = i;
        while (i < n && isAsciiDigit(text.at(i)))
            ++i;
        out.fraction = text.mid(fractionStart, i - fractionStart);
        if (maxDecimals >= 0 && out.fraction.size() > maxDecimals)
            return std::nullopt;
    }
    if (out.whole.isEmpty() && out.fraction.isEmpty())
        return std::nullopt;

    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        if (!exponentAllowed)
            return std::nullopt;
        out.exponent = QStringLiteral("e");
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            out.exponent += text.at(i++);
        const qsizetype digitsStart = i;
        while (i < n && isAsciiDigit(text.at(i)))
            out.exponent += text.at(i++);
        if (i == digitsStart)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<double> parseDecimal(const QString &text, const ParseOptions &options)
{
    const auto scanned = scan(text, options, options.allowExponent, options.maxDecimals);
    if (!scanned)
        return std::nullopt;
    QString normal = scanned->negative ? QStringLiteral("-") : QString();
    normal += scanned->whole.isEmpty() ? QStringLiteral("0") : scanned->whole;
    if (!scanned->fraction.isEmpty())
        normal += QLatin1Char('.') + scanned->fraction;
    normal += scanned->exponent;
    bool ok = false;
    const double value = normal.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseMoneyToCents(const QString &text, const ParseOptions &options)
{
    const bool rounded = options.maxDecimals < 0;
    const int maxDecimals = rounded ? -1 : std::min(options.maxDecimals, 2);
    const auto scanned = scan(text, options, false, maxDecimals);
    if (!scanned)
        return std::nullopt;
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 cents = 0;
    const QString digits =
        scanned->whole + scanned->fraction.left(2).leftJustified(2, QLatin1Char('0'));
    for (const QChar ch : digits) {
        const int digit = ch.unicode() - '0';
        if (cents > (limit - digit) / 10)
            return std::nullopt;
        cents = cents * 10 + digit;
    }
    if (rounded && scanned->fraction.size() > 2 && scanned->fraction.at(2) >= QLatin1Char('5')) {
        if (cents == limit)
            return std::nullopt;
        ++cents;
    }
    return scanned->negative ? -cents : cents;
}

TypedDecimalRule typedMoneyRule()
{
    return {.decimals = 2, .maxWhole = qint64(kMaxMoneyAmount)};
}

TypedDecimalRule typedUnitCostRule()
{
    return {.decimals = 6, .maxWhole = qint64(kMaxMoneyAmount)};
}

TypedDecimalRule typedQuantityRule(int decimals)
{
    return {.decimals = decimals, .maxWhole = kMaxLineQuantity};
}

TypedDecimalRule typedWholeRule(qint64 maxWhole)
{
    return {.decimals = 0, .maxWhole = maxWhole};
}

double typedDecimalToReal(qint64 scaled, int decimals)
{
    // Exact in a double for money and unit costs in the shop's range, so the quotient is the
    // real nearest the decimal.
    double scale = 1;
    for (int i = 0; i < std::clamp(decimals, 0, 9); ++i)
        scale *= 10;
    return static_cast<double>(scaled) / scale;
}

TypedDecimal readTypedDecimal(const QString &text, const TypedDecimalRule &rule)
{
    const int decimals = std::clamp(rule.decimals, 0, 9);
    QString typed = text.trimmed();
    if (typed.isEmpty()) {
        if (rule.blankIsZero)
            return {0, QString()};
        return {std::nullopt, QStringLiteral("Enter a number."), TypedDecimalRefusal::notANumber};
    }
    if (rule.commaAsPoint)
        typed.replace(QLatin1Char(','), QLatin1Char('.'));
    // Every sign and any number of decimals scanned, so the refusal can say what is wrong.
    const auto scanned =
        scan(typed, ParseOptions{.maxDecimals = -1, .allowNegative = true}, false, -1);
    if (!scanned)
        return {std::nullopt, QStringLiteral("Enter a number."), TypedDecimalRefusal::notANumber};
    qsizetype leadingZeros = 0;
    while (leadingZeros < scanned->whole.size() &&
           scanned->whole.at(leadingZeros) == QLatin1Char('0'))
        ++leadingZeros;
    const QString whole = scanned->whole.mid(leadingZeros);
    QString fraction = scanned->fraction;
    while (fraction.size() > decimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const bool zero = whole.isEmpty() && fraction.count(QLatin1Char('0')) == fraction.size();
    if (scanned->negative && !rule.allowNegative && !zero)
        return {std::nullopt, QStringLiteral("Enter 0 or more."), TypedDecimalRefusal::negative};
    bool roundUp = false;
    if (fraction.size() > decimals && rule.roundPastDecimals) {
        // Rounded on the digits as typed, so 2.675 is 2.68 and not the 2.67 of its double.
        roundUp = fraction.at(decimals) >= QLatin1Char('5');
        fraction.truncate(decimals);
    }
    if (fraction.size() > decimals) {
        return {std::nullopt,
                decimals == 0   ? QStringLiteral("Enter a whole number.")
                : decimals == 1 ? QStringLiteral("Use at most 1 decimal.")
                                : QStringLiteral("Use at most %1 decimals.").arg(decimals),
                TypedDecimalRefusal::tooManyDecimals};
    }
    const TypedDecimal tooLarge{std::nullopt,
                                QStringLiteral("Enter %1 or less.").arg(rule.maxWhole),
                                TypedDecimalRefusal::tooLarge};
    // Beyond 18 digits a whole part cannot be within any limit a qint64 holds at 9 decimals.
    if (whole.size() > 18)
        return tooLarge;
    const qint64 units = whole.isEmpty() ? 0 : whole.toLongLong();
    if (units > rule.maxWhole)
        return tooLarge;
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    if (units > std::numeric_limits<qint64>::max() / scale - 1)
        return tooLarge;
    const qint64 parts =
        fraction.leftJustified(decimals, QLatin1Char('0')).left(decimals).toLongLong();
    const qint64 rest = parts + (roundUp ? 1 : 0);
    if (units == rule.maxWhole && rest > 0)
        return tooLarge;
    const qint64 scaled = units * scale + rest;
    return {scanned->negative ? -scaled : scaled, QString(), TypedDecimalRefusal::none};
}

} // namespace kelvra
