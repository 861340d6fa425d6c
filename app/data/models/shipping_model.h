#pragma once
// Shipping as a sale or an order carries it: the store's zones with their rates, and the one
// shipping choice of a sale. Read strictly: a value of the wrong type fails the whole answer.

#include "data/models/location_model.h"
#include "data/models/money.h"
#include "data/models/record_fields.h"

#include <optional>

namespace kelvra {

namespace field {

// A rate amount in whole cents, rounded once: null or missing is absent, a JSON number as it
// is, anything else read as text that must be a real number (a price of "abc" fails the whole
// answer). Beyond ±kMaxMoneyAmount fails too: no sum could hold it.
struct ShippingAmount : Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &where);
    static Json write(const std::optional<std::int64_t> &cents);
};

// A price in whole cents that must be a JSON number; a price sent as text is refused, and so
// is one beyond ±kMaxMoneyAmount.
struct ShippingPrice : Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t cents) { return detail::writeAmount(cents); }
};

// A JSON string; null or missing gives the default, another type fails the record.
struct ShippingCodeText : Plain<QString> {
    static QString initial() { return QStringLiteral("standard"); }
    static QString read(const Json &value, const QString &where);
    static Json write(const QString &value) { return value.toStdString(); }
};
struct ShippingSourceText : Plain<QString> {
    static QString initial() { return QStringLiteral("rate"); }
    static QString read(const Json &value, const QString &where);
    static Json write(const QString &value) { return value.toStdString(); }
};

} // namespace field

#define KELVRA_SHIPPING_RATE_FIELDS(X)                                                             \
    X(id, "id", field::Text)                                                                       \
    X(zoneId, "zone_id", field::OptionalText)                                                      \
    X(name, "name", field::Text)                                                                   \
    X(type, "type", field::OptionalText)                                                           \
    X(priceCents, "price", field::ShippingAmount)                                                  \
    X(calculatedPriceCents, "calculated_price", field::ShippingAmount)                             \
    X(description, "description", field::OptionalText)                                             \
    X(estimatedDaysMin, "estimated_days_min", field::TruncatedOptionalInt)                         \
    X(estimatedDaysMax, "estimated_days_max", field::TruncatedOptionalInt)                         \
    X(isActive, "is_active", field::FlagOr<true>)

class ShippingRate {
public:
    KELVRA_RECORD_MEMBERS(ShippingRate, KELVRA_SHIPPING_RATE_FIELDS)
    KELVRA_RECORD_VALUE(ShippingRate)
    static ShippingRate fromJson(const Json &json);
    Json toJson() const;

    // What every consumer charges: the destination's worked-out price, else the listed one.
    std::int64_t effectivePriceCents() const;
    Money effectivePrice(const QString &currency) const;
    // "2–5 days", "Same day", "1 day", "3 days"; none when no estimate is known.
    std::optional<QString> etaLabel() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ShippingRate)

#define KELVRA_SHIPPING_ZONE_FIELDS(X)                                                             \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(countries, "countries", field::StrictTextList)                                               \
    X(provinces, "provinces", field::StrictTextList)                                               \
    X(isRestOfWorld, "is_rest_of_world", field::FlagOr<false>)                                     \
    X(rates, "rates", field::RecordList<ShippingRate>)

class ShippingZone {
public:
    KELVRA_RECORD_MEMBERS(ShippingZone, KELVRA_SHIPPING_ZONE_FIELDS)
    KELVRA_RECORD_VALUE(ShippingZone)
    static ShippingZone fromJson(const Json &json);
    Json toJson() const;

    // Where the zone applies, short: "Rest of world", "Any location", "MV, IN", "MV, IN +3".
    QString locationLabel() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ShippingZone)

#define KELVRA_SELECTED_SHIPPING_METHOD_FIELDS(X)                                                  \
    X(title, "title", field::Text)                                                                 \
    X(priceCents, "price", field::ShippingPrice)                                                   \
    X(code, "code", field::ShippingCodeText)                                                       \
    X(source, "source", field::ShippingSourceText)                                                 \
    X(refId, "ref_id", field::OptionalText)

// The shipping line of a cart or order; sent as the single entry of "shipping_lines".
class SelectedShippingMethod {
public:
    KELVRA_RECORD_MEMBERS(SelectedShippingMethod, KELVRA_SELECTED_SHIPPING_METHOD_FIELDS)
    KELVRA_RECORD_VALUE(SelectedShippingMethod)
    static SelectedShippingMethod fromJson(const Json &json);
    Json toJson() const;

    // The choice of a zone rate: code "free" for a free rate or a price of 0.
    static SelectedShippingMethod fromRate(const ShippingRate &rate);
    // Collection at a stock location (none when no location is selected).
    static SelectedShippingMethod inStorePickup(std::optional<QString> locationId);

    // Whether this choice is the given rate, as the pickers mark the current one.
    bool isRate(const ShippingRate &rate) const;

    Money price(const QString &currency) const { return Money::fromCents(priceCents(), currency); }

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(SelectedShippingMethod)

// The rates that apply to one destination and order total.
class ShippingCalculateResult {
public:
    ShippingCalculateResult() = default;
    explicit ShippingCalculateResult(QList<ShippingRate> rates)
        : m_rates(std::move(rates))
    {}

    const QList<ShippingRate> &rates() const { return m_rates; }

    // The body itself, or its "data" object when there is one; non-object rates are skipped.
    static ShippingCalculateResult fromJson(const Json &body);

    bool operator==(const ShippingCalculateResult &) const = default;
    std::size_t hash() const;
    QString toString() const;

private:
    QList<ShippingRate> m_rates;
};
KELVRA_RECORD_QHASH(ShippingCalculateResult)

} // namespace kelvra
