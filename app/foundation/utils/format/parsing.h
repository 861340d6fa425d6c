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

} // namespace kelvra
