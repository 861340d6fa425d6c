#pragma once
// The stock of one variant at one location. Apart from the two ids, every member must have its
// JSON type (text, number, or null); one of another type fails the whole level.

#include "data/models/record_fields.h"
#include "data/models/stock_quantity.h"

namespace kelvra {

namespace field {

// A JSON string; null or missing is the empty text; another type fails the record.
struct TextOrEmpty : Plain<QString> {
    static QString read(const Json &value, const QString &where);
    static Json write(const QString &value) { return Text::write(value); }
};

// A JSON number kept as sent; null or missing is `Default`; another type fails the record.
template<int Default> struct Quantity {
    using type = StockQuantity;
    static StockQuantity initial() { return StockQuantity(Default); }
    static StockQuantity read(const Json &value, const QString &where)
    {
        if (value.is_null())
            return initial();
        if (value.is_number_integer())
            return StockQuantity(value.get<std::int64_t>());
        if (value.is_number())
            return StockQuantity(value.get<double>());
        record::fail(where, QStringLiteral("expected a number"));
    }
    static Json write(const StockQuantity &value) { return value.toJson(); }
};

} // namespace field

#define KELVRA_INVENTORY_LEVEL_FIELDS(X)                                                           \
    X(variantId, "variant_id", field::Id)                                                          \
    X(productId, "product_id", field::Id)                                                          \
    X(productTitle, "product_title", field::TextOrEmpty)                                           \
    X(variantTitle, "variant_title", field::TextOrEmpty)                                           \
    X(productStatus, "product_status", field::OptionalText)                                        \
    X(vendor, "vendor", field::OptionalText)                                                       \
    X(productType, "product_type", field::OptionalText)                                            \
    X(sku, "sku", field::OptionalText)                                                             \
    X(available, "available", field::Quantity<0>)                                                  \
    X(committed, "committed", field::Quantity<0>)                                                  \
    X(incoming, "incoming", field::Quantity<0>)                                                    \
    X(onHand, "on_hand", field::Quantity<0>)                                                       \
    X(locationId, "location_id", field::OptionalText)                                              \
    X(locationName, "location_name", field::OptionalText)                                          \
    X(barcode, "barcode", field::OptionalText)                                                     \
    X(unit, "unit", field::OptionalText)                                                           \
    X(lowStockThreshold, "low_stock_threshold", field::Quantity<10>)                               \
    X(outOfStockThreshold, "out_of_stock_threshold", field::Quantity<0>)                           \
    X(updatedAt, "updated_at", field::OptionalText)

class InventoryLevel {
public:
    KELVRA_RECORD_MEMBERS(InventoryLevel, KELVRA_INVENTORY_LEVEL_FIELDS)
    KELVRA_RECORD_VALUE(InventoryLevel)
    static InventoryLevel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(InventoryLevel)

} // namespace kelvra
