#pragma once
// The one place typed numbers are read. Stricter than QString::toDouble, which takes "inf"
// and "nan", and than QLocale::toDouble, which reads "1,000" as 1000: only ASCII digits, one
// optional decimal point, surrounding blanks ignored.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct ParseOptions {
    int maxDecimals = 2;        // digits after the point; a negative value means no limit
    bool allowNegative = false; // a leading "-"
    bool allowGrouping = false; // "," between groups of three digits: "12,345.67"
    bool allowExponent = false; // "1e5", "2.5E-3"
};

// Accepts "12", "12.5", ".5", "12." ; rejects empty text, "inf", "nan", "+1", "1.2.3",
// "1 000", more decimals than allowed, and whatever the options do not allow.
std::optional<double> parseDecimal(const QString &text, const ParseOptions &options = {});

// Money typed as text, read exactly into minor units (no floating point on the way). At
// most two decimals (fewer when options.maxDecimals says so; a negative maxDecimals takes any
// number and rounds half away from zero at the cent, on the digits as typed); no exponent;
// nothing when the value does not fit in qint64.
std::optional<qint64> parseMoneyToCents(const QString &text, const ParseOptions &options = {});

// How a field reads what a person typed into an amount or a quantity: exactly, at a fixed
// number of decimals, never rounded or cut.
struct TypedDecimalRule {
    int decimals = 2;                // kept exactly, from 0 to 9; more typed digits are refused
    bool roundPastDecimals = false;  // more typed digits round half away from zero instead
    bool commaAsPoint = false;       // "12,5" is 12.5 (and "1,234.5" is no number)
    bool allowNegative = false;      // a leading "-"
    bool blankIsZero = false;        // an empty field reads 0
    qint64 maxWhole = 1'000'000'000; // the largest size taken, either way
};

enum class TypedDecimalRefusal { none, notANumber, negative, tooManyDecimals, tooLarge };

struct TypedDecimal {
    // The value times 10^decimals; none when the text is refused.
    std::optional<qint64> scaled;
    // Why the text is refused, as the field shows it; empty when it reads.
    QString problem;
    TypedDecimalRefusal refusal = TypedDecimalRefusal::none;
};

// The rules of the usual fields, each with the shop's bounds (kMaxMoneyAmount, kMaxLineQuantity).
// Money kept to the cent: prices, payments, totals.
TypedDecimalRule typedMoneyRule();
// A unit cost kept to the millionth, as a pack's per-piece cost needs.
TypedDecimalRule typedUnitCostRule();
// A quantity with the decimals its unit allows (0 for whole pieces).
TypedDecimalRule typedQuantityRule(int decimals);
// A whole number typed into a count, a position or a number of days.
TypedDecimalRule typedWholeRule(qint64 maxWhole = 1'000'000'000);

// The value typed, or why not: "Enter a number." (blank, letters, "1.2.3", "inf", an
// exponent), "Enter 0 or more." (a minus the rule does not take), "Use at most 6 decimals.",
// "Enter 1000000 or less." (past maxWhole). Surrounding blanks are ignored.
TypedDecimal readTypedDecimal(const QString &text, const TypedDecimalRule &rule);

// For a request body only: the real nearest the exact figure, so its shortest form is the
// decimal typed (12995000 at 6 decimals is 12.995).
double typedDecimalToReal(qint64 scaled, int decimals);

} // namespace kelvra
