#pragma once
// The retail catalogue as the program holds it: products with their variants, images and
// options, the selling-side collections, and the answer of a scanned-code lookup.
//
// Read strictly: ids, money, optional integers and tag lists go through the lenient
// converters; every other member must have its JSON type, and one bad member fails the record
// (and any list read with it). Written back with every key, so the local copy reads back equal.

#include "data/models/record_fields.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

// The statuses a change body sends.
enum class ProductStatus { Draft, Active, Archived };

// "draft", "active", "archived".
QString productStatusWireText(ProductStatus status);
QString enumText(ProductStatus status);

namespace field {

// A product's status text: a JSON string kept as sent; null or missing is "active".
struct TextOrActive : Plain<QString> {
    static QString initial() { return QStringLiteral("active"); }
    static QString read(const Json &value, const QString &where)
    {
        return OptionalText::read(value, where).value_or(initial());
    }
    static Json write(const QString &value) { return Text::write(value); }
};

} // namespace field

#define KELVRA_PRODUCT_IMAGE_FIELDS(X)                                                             \
    X(id, "id", field::Id)                                                                         \
    X(src, "src", field::Text)                                                                     \
    X(alt, "alt", field::OptionalText)                                                             \
    X(position, "position", field::IntOr<1>)                                                       \
    X(variantIds, "variant_ids", field::StrictTextList)

class ProductImage {
public:
    KELVRA_RECORD_MEMBERS(ProductImage, KELVRA_PRODUCT_IMAGE_FIELDS)
    KELVRA_RECORD_VALUE(ProductImage)
    static ProductImage fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ProductImage)

#define KELVRA_PRODUCT_OPTION_FIELDS(X)                                                            \
    X(id, "id", field::Id)                                                                         \
    X(name, "name", field::Text)                                                                   \
    X(position, "position", field::IntOr<1>)                                                       \
    X(values, "values", field::StrictTextList)

class ProductOption {
public:
    KELVRA_RECORD_MEMBERS(ProductOption, KELVRA_PRODUCT_OPTION_FIELDS)
    KELVRA_RECORD_VALUE(ProductOption)
    static ProductOption fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ProductOption)

// A count item has neither sell_by_unit nor sell_by_weight: whole quantities, stock from the
// count fields. A unit or weight item has at least one; its stock is the selling quantity.
#define KELVRA_VARIANT_MODEL_FIELDS(X)                                                             \
    X(id, "id", field::Id)                                                                         \
    X(productId, "product_id", field::NullableId)                                                  \
    X(title, "title", field::Text)                                                                 \
    X(sku, "sku", field::OptionalText)                                                             \
    X(barcode, "barcode", field::OptionalText)                                                     \
    X(pluCode, "plu_code", field::OptionalText)                                                    \
    X(priceCents, "price", field::UnsignedAmount)                                                  \
    X(compareAtPriceCents, "compare_at_price", field::OptionalLenientAmount)                       \
    X(costPriceCents, "cost_price", field::OptionalLenientAmount)                                  \
    X(costMode, "cost_mode", field::OptionalText)                                                  \
    X(packagingCostCents, "packaging_cost", field::OptionalLenientAmount)                          \
    X(inventoryQuantity, "inventory_quantity", field::IntOr<0>)                                    \
    X(locationInventoryQuantity, "location_inventory_quantity", field::TruncatedOptionalInt)       \
    X(inventorySellingQuantity, "inventory_selling_quantity", field::NullableReal)                 \
    X(inventorySellingUnitCode, "inventory_selling_unit_code", field::OptionalText)                \
    X(inventoryPolicy, "inventory_policy", field::OptionalText)                                    \
    X(parentVariantId, "parent_variant_id", field::OptionalText)                                   \
    X(packQuantity, "pack_quantity", field::IntOr<1>)                                              \
    X(isPackVariant, "is_pack_variant", field::FlagOr<false>)                                      \
    X(option1, "option1", field::OptionalText)                                                     \
    X(option2, "option2", field::OptionalText)                                                     \
    X(option3, "option3", field::OptionalText)                                                     \
    X(imageUrl, "image_url", field::OptionalText)                                                  \
    X(image, "image", field::OptionalRecord<ProductImage>)                                         \
    X(requiresShipping, "requires_shipping", field::FlagOr<true>)                                  \
    X(taxable, "taxable", field::FlagOr<true>)                                                     \
    X(inStock, "in_stock", field::FlagOr<true>)                                                    \
    X(onSale, "on_sale", field::FlagOr<false>)                                                     \
    X(weight, "weight", field::NullableReal)                                                       \
    X(weightUnit, "weight_unit", field::OptionalText)                                              \
    X(soldByWeight, "sell_by_weight", field::FlagOr<false>)                                        \
    X(soldByUnit, "sell_by_unit", field::FlagOr<false>)                                            \
    X(weightUnitPriceCents, "weight_unit_price", field::OptionalUnsignedAmount)                    \
    X(unitPriceCents, "unit_price", field::OptionalUnsignedAmount)                                 \
    X(tareWeight, "tare_weight", field::NullableReal)                                              \
    X(tareValue, "tare_value", field::NullableReal)                                                \
    X(tareUnitCode, "tare_unit_code", field::OptionalText)                                         \
    X(sellingUnit, "selling_unit", field::OptionalText)                                            \
    X(baseUnitCode, "base_unit_code", field::OptionalText)                                         \
    X(sellingUnitCode, "selling_unit_code", field::OptionalText)                                   \
    X(priceUnitCode, "price_unit_code", field::OptionalText)                                       \
    X(position, "position", field::IntOr<0>)                                                       \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)

class VariantModel {
public:
    KELVRA_RECORD_MEMBERS(VariantModel, KELVRA_VARIANT_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(VariantModel)
    static VariantModel fromJson(const Json &json);
    Json toJson() const;

    // Selling below zero is allowed ("continue").
    bool allowsOversell() const;
    // Sold by unit or by weight rather than counted.
    bool isMeasured() const { return m_fields.soldByUnit || m_fields.soldByWeight; }
    // A measured item's selling stock (may be absent); a count item's location stock, else
    // its total stock.
    std::optional<double> displayInventoryQuantity() const;
    // Absent for a count item; for a measured item the first unit it names, else "each".
    std::optional<QString> displayInventoryUnitCode() const;
    // "7", "2.500 kg", "3 each"; "" when the quantity is absent.
    QString displayInventoryText() const;
    // The price of one selling unit in cents: the unit price, else the weight price, else the
    // price.
    std::int64_t unitSellingPriceCents() const
    {
        return m_fields.unitPriceCents.value_or(
            m_fields.weightUnitPriceCents.value_or(m_fields.priceCents));
    }
    // The unit the price is quoted per, "each" when nothing names one.
    QString effectivePriceUnit() const;
    // Oversell allowed, else stock above 0, else (stock unknown) the server's in-stock flag.
    bool canSellFromRegister() const;
    // `prefix` then the price with two decimals: "MVR 12.50" for the prefix "MVR ".
    QString formatPrice(const QString &prefix) const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(VariantModel)

#define KELVRA_PRODUCT_MODEL_FIELDS(X)                                                             \
    X(id, "id", field::Id)                                                                         \
    X(title, "title", field::Text)                                                                 \
    X(slug, "slug", field::OptionalText)                                                           \
    X(description, "description", field::OptionalText)                                             \
    X(descriptionHtml, "description_html", field::OptionalText)                                    \
    X(vendor, "vendor", field::OptionalText)                                                       \
    X(productType, "product_type", field::OptionalText)                                            \
    X(status, "status", field::TextOrActive)                                                       \
    X(tags, "tags", field::TextList)                                                               \
    X(images, "images", field::RecordList<ProductImage>)                                           \
    X(variants, "variants", field::RecordList<VariantModel>)                                       \
    X(options, "options", field::RecordList<ProductOption>)                                        \
    X(priceMinCents, "price_min", field::OptionalUnsignedAmount)                                   \
    X(priceMaxCents, "price_max", field::OptionalUnsignedAmount)                                   \
    X(totalInventory, "total_inventory", field::NullableInt)                                       \
    X(isPublished, "is_published", field::FlagOr<false>)                                           \
    X(publishedAt, "published_at", field::DateTime)                                                \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)                                                    \
    X(collectionIds, "collection_ids", field::StrictTextList)

class ProductModel {
public:
    KELVRA_RECORD_MEMBERS(ProductModel, KELVRA_PRODUCT_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(ProductModel)
    static ProductModel fromJson(const Json &json);
    Json toJson() const;

    // The first variant, if any.
    std::optional<VariantModel> defaultVariant() const;
    // Two or more variants: a single one is the product itself.
    bool hasVariants() const { return m_fields.variants.size() >= 2; }
    // priceMin, else the first variant's price, else 0, in cents.
    std::int64_t displayPriceCents() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ProductModel)

#define KELVRA_COLLECTION_MODEL_FIELDS(X)                                                          \
    X(id, "id", field::Id)                                                                         \
    X(title, "title", field::Text)                                                                 \
    X(slug, "slug", field::OptionalText)                                                           \
    X(description, "description", field::OptionalText)                                             \
    X(descriptionHtml, "description_html", field::OptionalText)                                    \
    X(imageUrl, "image_url", field::OptionalText)                                                  \
    X(sortOrder, "sort_order", field::OptionalText)                                                \
    X(publishedAt, "published_at", field::DateTime)                                                \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)

// A collection as the selling side filters by it; its products are fetched separately.
class CollectionModel {
public:
    KELVRA_RECORD_MEMBERS(CollectionModel, KELVRA_COLLECTION_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(CollectionModel)
    static CollectionModel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CollectionModel)

#define KELVRA_BARCODE_LOOKUP_PRODUCT_FIELDS(X)                                                    \
    X(id, "id", field::Id)                                                                         \
    X(title, "title", field::Text)                                                                 \
    X(slug, "slug", field::OptionalText)                                                           \
    X(vendor, "vendor", field::OptionalText)                                                       \
    X(productType, "product_type", field::OptionalText)                                            \
    X(status, "status", field::TextOrActive)                                                       \
    X(priceMinCents, "price_min", field::OptionalUnsignedAmount)                                   \
    X(priceMaxCents, "price_max", field::OptionalUnsignedAmount)                                   \
    X(images, "images", field::RecordList<ProductImage>)

// The summary of the product that owns a looked-up variant.
class BarcodeLookupProduct {
public:
    KELVRA_RECORD_MEMBERS(BarcodeLookupProduct, KELVRA_BARCODE_LOOKUP_PRODUCT_FIELDS)
    KELVRA_RECORD_VALUE(BarcodeLookupProduct)
    static BarcodeLookupProduct fromJson(const Json &json);
    Json toJson() const;

    // The summary of a cached product, field by field.
    static BarcodeLookupProduct fromProduct(const ProductModel &product);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(BarcodeLookupProduct)

#define KELVRA_BARCODE_LOOKUP_RESULT_FIELDS(X)                                                     \
    X(variant, "variant", field::Record<VariantModel>)                                             \
    X(product, "product", field::Record<BarcodeLookupProduct>)

// The variant whose barcode, SKU or PLU code matched, with its product's summary.
class BarcodeLookupResult {
public:
    KELVRA_RECORD_MEMBERS(BarcodeLookupResult, KELVRA_BARCODE_LOOKUP_RESULT_FIELDS)
    KELVRA_RECORD_VALUE(BarcodeLookupResult)
    static BarcodeLookupResult fromJson(const Json &json);
    Json toJson() const;

    // A match found in the cached catalogue: the variant whole, owned by the product's id.
    static BarcodeLookupResult fromCatalogue(const ProductModel &product,
                                             const VariantModel &variant);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(BarcodeLookupResult)

} // namespace kelvra
