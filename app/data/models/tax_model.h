#pragma once
// The store's tax rules as the retail backend sends them: its tax switches (TaxSettings) and
// its rates with the store-level flags (TaxConfiguration). Read strictly: a member of the
// wrong JSON type fails the whole read, so a misshapen answer never becomes the rules in use.

#include "data/models/inventory_level_model.h" // field::TextOrEmpty
#include "data/models/money.h"
#include "data/models/record_fields.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

namespace field {

// Any JSON number with its fraction dropped; null or missing is 0; another type fails.
struct TruncatedInt : Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t value);
};

// The text form of whatever scalar the server sent (true -> "true", 1 -> "1"); null or
// missing is "false".
struct ScalarTextOrFalse : Plain<QString> {
    static QString initial() { return QStringLiteral("false"); }
    static QString read(const Json &value, const QString &where);
    static Json write(const QString &value);
};

// The same, with the empty text for null or missing.
struct ScalarTextOrEmpty : Plain<QString> {
    static QString read(const Json &value, const QString &where);
    static Json write(const QString &value);
};

} // namespace field

#define KELVRA_TAX_SETTINGS_FIELDS(X)                                                              \
    X(taxesIncluded, "taxes_included", field::Flag)                                                \
    X(taxShipping, "tax_shipping", field::Flag)                                                    \
    X(taxCountryCode, "tax_country_code", field::OptionalText)                                     \
    X(taxVatNumber, "tax_vat_number", field::OptionalText)                                         \
    X(taxExemptEuB2b, "tax_exempt_eu_b2b", field::Flag)

class TaxSettings {
public:
    KELVRA_RECORD_MEMBERS(TaxSettings, KELVRA_TAX_SETTINGS_FIELDS)
    KELVRA_RECORD_VALUE(TaxSettings)
    static TaxSettings fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(TaxSettings)

#define KELVRA_TAX_RATE_FIELDS(X)                                                                  \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(rate, "rate", field::Text)                                                                   \
    X(countryCode, "country_code", field::OptionalText)                                            \
    X(provinceCode, "province_code", field::OptionalText)                                          \
    X(zipCode, "zip_code", field::TextOrEmpty)                                                     \
    X(compound, "compound", field::Flag)                                                           \
    X(shippingTaxable, "shipping_taxable", field::Flag)                                            \
    X(priority, "priority", field::TruncatedInt)

class TaxRate {
public:
    KELVRA_RECORD_MEMBERS(TaxRate, KELVRA_TAX_RATE_FIELDS)
    KELVRA_RECORD_VALUE(TaxRate)
    // `id`, `name` and `rate` must be texts; the rate is a percentage ("7.5" is 7.5 %).
    static TaxRate fromJson(const Json &json);
    Json toJson() const;

    // The rate as a number; 0 when the text does not parse.
    double ratePercent() const;
    // 8 for a whole number, else at most four decimals without trailing zeros: 7.5, 12.3456.
    QString formattedRate() const;
    // "GST (8%)".
    QString displayLabel() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(TaxRate)

#define KELVRA_TAX_CONFIGURATION_FIELDS(X)                                                         \
    X(rates, "rates", field::RecordList<TaxRate>)                                                  \
    X(taxesIncluded, "taxes_included", field::ScalarTextOrFalse)                                   \
    X(taxShipping, "tax_shipping", field::ScalarTextOrFalse)                                       \
    X(defaultCountryCode, "default_country_code", field::ScalarTextOrEmpty)

// Default-constructed: no rates, prices exclusive of tax.
class TaxConfiguration {
public:
    KELVRA_RECORD_MEMBERS(TaxConfiguration, KELVRA_TAX_CONFIGURATION_FIELDS)
    KELVRA_RECORD_VALUE(TaxConfiguration)
    static TaxConfiguration fromJson(const Json &json);
    Json toJson() const;

    // Only the text "true" in any case counts; "1" and "yes" do not.
    bool areTaxesIncluded() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(TaxConfiguration)

#define KELVRA_TAX_CALCULATION_ITEM_FIELDS(X)                                                      \
    X(priceCents, "price", field::Amount)                                                          \
    X(quantity, "quantity", field::IntOr<0>)                                                       \
    X(taxable, "taxable", field::FlagOr<true>)

// One cart line as the tax calculation sees it: its amount is price × quantity, in cents.
class TaxCalculationItem {
public:
    KELVRA_RECORD_MEMBERS(TaxCalculationItem, KELVRA_TAX_CALCULATION_ITEM_FIELDS)
    KELVRA_RECORD_VALUE(TaxCalculationItem)
    static TaxCalculationItem fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(TaxCalculationItem)

#define KELVRA_TAX_BREAKDOWN_ENTRY_FIELDS(X)                                                       \
    X(name, "name", field::Text)                                                                   \
    X(amountCents, "amount", field::Amount)

// The amount one applied rate contributes, under the rate's name, in cents.
class TaxBreakdownEntry {
public:
    KELVRA_RECORD_MEMBERS(TaxBreakdownEntry, KELVRA_TAX_BREAKDOWN_ENTRY_FIELDS)
    KELVRA_RECORD_VALUE(TaxBreakdownEntry)
    static TaxBreakdownEntry fromJson(const Json &json);
    Json toJson() const;

    Money amount() const { return Money::fromCents(amountCents()); }

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(TaxBreakdownEntry)

} // namespace kelvra
