#include "data/models/tax_model.h"

#include <cmath>

namespace kelvra {

std::int64_t field::TruncatedInt::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return 0;
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned())
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_float()) {
        // Checked before the cast, which would overflow past the qint64 range.
        const double real = std::trunc(value.get<double>());
        if (std::isfinite(real) && std::fabs(real) < 9.2e18)
            return static_cast<std::int64_t>(real);
    }
    record::fail(where, QStringLiteral("expected a whole number within range"));
}

Json field::TruncatedInt::write(std::int64_t value)
{
    return value;
}

QString field::ScalarTextOrFalse::read(const Json &value, const QString &)
{
    return value.is_null() ? initial() : json::textOf(value);
}

Json field::ScalarTextOrFalse::write(const QString &value)
{
    return value.toStdString();
}

QString field::ScalarTextOrEmpty::read(const Json &value, const QString &)
{
    return value.is_null() ? QString() : json::textOf(value);
}

Json field::ScalarTextOrEmpty::write(const QString &value)
{
    return value.toStdString();
}

double TaxRate::ratePercent() const
{
    return json::parseRealText(m_fields.rate).value_or(0.0);
}

QString TaxRate::formattedRate() const
{
    const double percent = ratePercent();
    if (percent == std::trunc(percent))
        return QString::number(percent, 'f', 0);
    QString text = QString::number(percent, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // 0.00001 rounds to "0.0000", which must not read "-0" for a tiny negative rate either.
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString TaxRate::displayLabel() const
{
    return m_fields.name + QStringLiteral(" (") + formattedRate() + QStringLiteral("%)");
}

bool TaxConfiguration::areTaxesIncluded() const
{
    return m_fields.taxesIncluded.toLower() == QStringLiteral("true");
}

KELVRA_DEFINE_RECORD_COPY(TaxSettings, KELVRA_TAX_SETTINGS_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TaxSettings, KELVRA_TAX_SETTINGS_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(TaxSettings, KELVRA_TAX_SETTINGS_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(TaxSettings, KELVRA_TAX_SETTINGS_FIELDS)

KELVRA_DEFINE_RECORD_COPY(TaxRate, KELVRA_TAX_RATE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TaxRate, KELVRA_TAX_RATE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(TaxRate, KELVRA_TAX_RATE_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(TaxRate, KELVRA_TAX_RATE_FIELDS)

KELVRA_DEFINE_RECORD_COPY(TaxConfiguration, KELVRA_TAX_CONFIGURATION_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TaxConfiguration, KELVRA_TAX_CONFIGURATION_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(TaxConfiguration, KELVRA_TAX_CONFIGURATION_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(TaxConfiguration, KELVRA_TAX_CONFIGURATION_FIELDS)

KELVRA_DEFINE_RECORD_COPY(TaxCalculationItem, KELVRA_TAX_CALCULATION_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TaxCalculationItem, KELVRA_TAX_CALCULATION_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(TaxCalculationItem, KELVRA_TAX_CALCULATION_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(TaxCalculationItem, KELVRA_TAX_CALCULATION_ITEM_FIELDS)

KELVRA_DEFINE_RECORD_COPY(TaxBreakdownEntry, KELVRA_TAX_BREAKDOWN_ENTRY_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TaxBreakdownEntry, KELVRA_TAX_BREAKDOWN_ENTRY_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(TaxBreakdownEntry, KELVRA_TAX_BREAKDOWN_ENTRY_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(TaxBreakdownEntry, KELVRA_TAX_BREAKDOWN_ENTRY_FIELDS)

} // namespace kelvra
