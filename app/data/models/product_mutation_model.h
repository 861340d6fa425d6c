#pragma once
// The bodies that create and change retail products. Write-only: each `toJson` gives its keys
// in the server's order with absent values as null (the variant bodies leave out an absent
// cost mode and packaging cost). Prices are held in cents and written as the JSON number once.
// Stripping empty members before sending is the repository's.

#include "data/models/product_model.h"
#include "data/models/record_fields.h"

namespace kelvra {

namespace field {

// Written as its wire text.
struct ProductStatusText : Plain<ProductStatus> {
    static ProductStatus initial() { return ProductStatus::Active; }
    static Json write(ProductStatus value) { return productStatusWireText(value).toStdString(); }
};

} // namespace field

// One option as sent; positions count from 1.
#define KELVRA_PRODUCT_OPTION_INPUT_FIELDS(X)                                                      \
    X(name, "name", field::Text)                                                                   \
    X(values, "values", field::StrictTextList)                                                     \
    X(position, "position", field::IntOr<1>)

class ProductOptionInput {
public:
    KELVRA_RECORD_MEMBERS(ProductOptionInput, KELVRA_PRODUCT_OPTION_INPUT_FIELDS)
    KELVRA_RECORD_VALUE(ProductOptionInput)
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ProductOptionInput)

// The product's whole option set; an empty list clears it.
#define KELVRA_SET_PRODUCT_OPTIONS_FIELDS(X)                                                       \
    X(options, "options", field::RecordList<ProductOptionInput>)

class SetProductOptionsRequest {
public:
    KELVRA_RECORD_MEMBERS(SetProductOptionsRequest, KELVRA_SET_PRODUCT_OPTIONS_FIELDS)
    KELVRA_RECORD_VALUE(SetProductOptionsRequest)
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(SetProductOptionsRequest)

// One variant of a new product. Packs are added afterwards naming their saved parent, so the
// parent, pack quantity and selling unit stay unset here.
#define KELVRA_CREATE_VARIANT_INPUT_FIELDS(X)                                                      \
    X(priceCents, "price", field::Amount)                                                          \
    X(costPriceCents, "cost_price", field::OptionalAmount)                                         \
    X(taxable, "taxable", field::FlagOr<true>)                                                     \
    X(title, "title", field::OptionalText)                                                         \
    X(sku, "sku", field::OptionalText)                                                             \
    X(barcode, "barcode", field::OptionalText)                                                     \
    X(pluCode, "plu_code", field::OptionalText)                                                    \
    X(inventoryQuantity, "inventory_quantity", field::NullableInt)                                 \
    X(inventoryPolicy, "inventory_policy", field::OptionalText)                                    \
    X(option1, "option1", field::OptionalText)                                                     \
    X(option2, "option2", field::OptionalText)                                                     \
    X(option3, "option3", field::OptionalText)                                                     \
    X(parentVariantId, "parent_variant_id", field::OptionalText)                                   \
    X(packQuantity, "pack_quantity", field::NullableInt)                                           \
    X(sellByWeight, "sell_by_weight", field::FlagOr<false>)                                        \
    X(sellByUnit, "sell_by_unit", field::FlagOr<false>)                                            \
    X(weightUnitPriceCents, "weight_unit_price", field::OptionalAmount)                            \
    X(weightUnit, "weight_unit", field::OptionalText)                                              \
    X(sellingUnit, "selling_unit", field::OptionalText)                                            \
    X(tareWeight, "tare_weight", field::NullableReal)                                              \
    X(baseUnitCode, "base_unit_code", field::OptionalText)                                         \
    X(sellingUnitCode, "selling_unit_code", field::OptionalText)                                   \
    X(priceUnitCode, "price_unit_code", field::OptionalText)                                       \
    X(unitPriceCents, "unit_price", field::OptionalAmount)                                         \
    X(tareValue, "tare_value", field::NullableReal)                                                \
    X(tareUnitCode, "tare_unit_code", field::OptionalText)

class CreateVariantInput {
public:
    KELVRA_RECORD_MEMBERS(CreateVariantInput, KELVRA_CREATE_VARIANT_INPUT_FIELDS)
    KELVRA_RECORD_VALUE(CreateVariantInput)
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CreateVariantInput)

#define KELVRA_CREATE_PRODUCT_REQUEST_FIELDS(X)                                                    \
    X(title, "title", field::Text)                                                                 \
    X(description, "description", field::OptionalText)                                             \
    X(descriptionHtml, "description_html", field::OptionalText)                                    \
    X(vendor, "vendor", field::OptionalText)                                                       \
    X(productType, "product_type", field::OptionalText)                                            \
    X(status, "status", field::ProductStatusText)                                                  \
    X(tags, "tags", field::StrictTextList)                                                         \
    X(options, "options", field::RecordList<ProductOptionInput>)                                   \
    X(variants, "variants", field::RecordList<CreateVariantInput>)

class CreateProductRequest {
public:
    KELVRA_RECORD_MEMBERS(CreateProductRequest, KELVRA_CREATE_PRODUCT_REQUEST_FIELDS)
    KELVRA_RECORD_VALUE(CreateProductRequest)
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CreateProductRequest)

// Options and variants change through their own bodies; "options" is always written as null.
#define KELVRA_UPDATE_PRODUCT_REQUEST_FIELDS(X)                                                    \
    X(title, "title", field::Text)                                                                 \
    X(description, "description", field::OptionalText)                                             \
    X(descriptionHtml, "description_html", field::OptionalText)                                    \
    X(vendor, "vendor", field::OptionalText)                                                       \
    X(productType, "product_type", field::OptionalText)                                            \
    X(status, "status", field::ProductStatusText)                                                  \
    X(tags, "tags", field::StrictTextList)

class UpdateProductRequest {
public:
    KELVRA_RECORD_MEMBERS(UpdateProductRequest, KELVRA_UPDATE_PRODUCT_REQUEST_FIELDS)
    KELVRA_RECORD_VALUE(UpdateProductRequest)
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(UpdateProductRequest)

// A variant added to a saved product (packs included). "compare_at_price" and
// "selling_unit" are always written as null.
#define KELVRA_ADD_VARIANT_REQUEST_FIELDS(X)                                                       \
    X(title, "title", field::Text)                                                                 \
    X(priceCents, "price", field::Amount)                                                          \
    X(sku, "sku", field::OptionalText)                                                             \
    X(barcode, "barcode", field::OptionalText)                                                     \
    X(pluCode, "plu_code", field::OptionalText)                                                    \
    X(costPriceCents, "cost_price", field::OptionalAmount)                                         \
    X(taxable, "taxable", field::FlagOr<true>)                                                     \
    X(costMode, "cost_mode", field::OptionalText)                                                  \
    X(packagingCostCents, "packaging_cost", field::OptionalAmount)                                 \
    X(inventoryQuantity, "inventory_quantity", field::NullableInt)                                 \
    X(inventoryPolicy, "inventory_policy", field::OptionalText)                                    \
    X(option1, "option1", field::OptionalText)                                                     \
    X(option2, "option2", field::OptionalText)                                                     \
    X(option3, "option3", field::OptionalText)                                                     \
    X(parentVariantId, "parent_variant_id", field::OptionalText)                                   \
    X(packQuantity, "pack_quantity", field::NullableInt)                                           \
    X(sellByWeight, "sell_by_weight", field::OptionalFlag)                                         \
    X(sellByUnit, "sell_by_unit", field::OptionalFlag)                                             \
    X(weightUnitPriceCents, "weight_unit_price", field::OptionalAmount)                            \
    X(weightUnit, "weight_unit", field::OptionalText)                                              \
    X(tareWeight, "tare_weight", field::NullableReal)                                              \
    X(baseUnitCode, "base_unit_code", field::OptionalText)                                         \
    X(sellingUnitCode, "selling_unit_code", field::OptionalText)                                   \
    X(priceUnitCode, "price_unit_code", field::OptionalText)                                       \
    X(unitPriceCents, "unit_price", field::OptionalAmount)                                         \
    X(tareValue, "tare_value", field::NullableReal)                                                \
    X(tareUnitCode, "tare_unit_code", field::OptionalText)

class AddVariantRequest {
public:
    KELVRA_RECORD_MEMBERS(AddVariantRequest, KELVRA_ADD_VARIANT_REQUEST_FIELDS)
    KELVRA_RECORD_VALUE(AddVariantRequest)
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(AddVariantRequest)

// A partial update: only what is present reaches the server once nulls are stripped, so a
// reorder sends just "position". No stock here; stock moves through inventory.
#define KELVRA_UPDATE_VARIANT_REQUEST_FIELDS(X)                                                    \
    X(title, "title", field::OptionalText)                                                         \
    X(priceCents, "price", field::OptionalAmount)                                                  \
    X(sku, "sku", field::OptionalText)                                                             \
    X(barcode, "barcode", field::OptionalText)                                                     \
    X(pluCode, "plu_code", field::OptionalText)                                                    \
    X(costPriceCents, "cost_price", field::OptionalAmount)                                         \
    X(taxable, "taxable", field::OptionalFlag)                                                     \
    X(costMode, "cost_mode", field::OptionalText)                                                  \
    X(packagingCostCents, "packaging_cost", field::OptionalAmount)                                 \
    X(inventoryPolicy, "inventory_policy", field::OptionalText)                                    \
    X(option1, "option1", field::OptionalText)                                                     \
    X(option2, "option2", field::OptionalText)                                                     \
    X(option3, "option3", field::OptionalText)                                                     \
    X(parentVariantId, "parent_variant_id", field::OptionalText)                                   \
    X(packQuantity, "pack_quantity", field::NullableInt)                                           \
    X(sellByWeight, "sell_by_weight", field::OptionalFlag)                                         \
    X(sellByUnit, "sell_by_unit", field::OptionalFlag)                                             \
    X(weightUnitPriceCents, "weight_unit_price", field::OptionalAmount)                            \
    X(weightUnit, "weight_unit", field::OptionalText)                                              \
    X(tareWeight, "tare_weight", field::NullableReal)                                              \
    X(baseUnitCode, "base_unit_code", field::OptionalText)                                         \
    X(sellingUnitCode, "selling_unit_code", field::OptionalText)                                   \
    X(priceUnitCode, "price_unit_code", field::OptionalText)                                       \
    X(unitPriceCents, "unit_price", field::OptionalAmount)                                         \
    X(tareValue, "tare_value", field::NullableReal)                                                \
    X(tareUnitCode, "tare_unit_code", field::OptionalText)                                         \
    X(position, "position", field::NullableInt)

class UpdateVariantRequest {
public:
    KELVRA_RECORD_MEMBERS(UpdateVariantRequest, KELVRA_UPDATE_VARIANT_REQUEST_FIELDS)
    KELVRA_RECORD_VALUE(UpdateVariantRequest)
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(UpdateVariantRequest)

} // namespace kelvra
