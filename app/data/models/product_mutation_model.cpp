#include "data/models/product_mutation_model.h"

namespace kelvra {

namespace {

// The variant bodies leave the cost mode and packaging cost out when they are absent, so an
// update never clears a cost the editor did not touch.
void putProductMutationIfPresent(Json &json, const char *key, Json value)
{
    if (!value.is_null())
        json[key] = std::move(value);
}

} // namespace

Json UpdateProductRequest::toJson() const
{
    Json json = Json::object();
    KELVRA_UPDATE_PRODUCT_REQUEST_FIELDS(KELVRA_RECORD_WRITE)
    json["options"] = nullptr;
    return json;
}

Json AddVariantRequest::toJson() const
{
    const Fields &f = m_fields;
    Json json = Json::object();
    json["title"] = field::Text::write(f.title);
    json["price"] = field::Amount::write(f.priceCents);
    json["sku"] = field::OptionalText::write(f.sku);
    json["barcode"] = field::OptionalText::write(f.barcode);
    json["plu_code"] = field::OptionalText::write(f.pluCode);
    json["compare_at_price"] = nullptr;
    json["cost_price"] = field::OptionalAmount::write(f.costPriceCents);
    json["taxable"] = field::FlagOr<true>::write(f.taxable);
    putProductMutationIfPresent(json, "cost_mode", field::OptionalText::write(f.costMode));
    putProductMutationIfPresent(json, "packaging_cost",
                                field::OptionalAmount::write(f.packagingCostCents));
    json["inventory_quantity"] = field::NullableInt::write(f.inventoryQuantity);
    json["inventory_policy"] = field::OptionalText::write(f.inventoryPolicy);
    json["option1"] = field::OptionalText::write(f.option1);
    json["option2"] = field::OptionalText::write(f.option2);
    json["option3"] = field::OptionalText::write(f.option3);
    json["parent_variant_id"] = field::OptionalText::write(f.parentVariantId);
    json["pack_quantity"] = field::NullableInt::write(f.packQuantity);
    json["sell_by_weight"] = field::OptionalFlag::write(f.sellByWeight);
    json["sell_by_unit"] = field::OptionalFlag::write(f.sellByUnit);
    json["weight_unit_price"] = field::OptionalAmount::write(f.weightUnitPriceCents);
    json["weight_unit"] = field::OptionalText::write(f.weightUnit);
    json["selling_unit"] = nullptr;
    json["tare_weight"] = field::NullableReal::write(f.tareWeight);
    json["base_unit_code"] = field::OptionalText::write(f.baseUnitCode);
    json["selling_unit_code"] = field::OptionalText::write(f.sellingUnitCode);
    json["price_unit_code"] = field::OptionalText::write(f.priceUnitCode);
    json["unit_price"] = field::OptionalAmount::write(f.unitPriceCents);
    json["tare_value"] = field::NullableReal::write(f.tareValue);
    json["tare_unit_code"] = field::OptionalText::write(f.tareUnitCode);
    return json;
}

Json UpdateVariantRequest::toJson() const
{
    const Fields &f = m_fields;
    Json json = Json::object();
    json["title"] = field::OptionalText::write(f.title);
    json["price"] = field::OptionalAmount::write(f.priceCents);
    json["sku"] = field::OptionalText::write(f.sku);
    json["barcode"] = field::OptionalText::write(f.barcode);
    json["plu_code"] = field::OptionalText::write(f.pluCode);
    json["compare_at_price"] = nullptr;
    json["cost_price"] = field::OptionalAmount::write(f.costPriceCents);
    json["taxable"] = field::OptionalFlag::write(f.taxable);
    putProductMutationIfPresent(json, "cost_mode", field::OptionalText::write(f.costMode));
    putProductMutationIfPresent(json, "packaging_cost",
                                field::OptionalAmount::write(f.packagingCostCents));
    json["inventory_policy"] = field::OptionalText::write(f.inventoryPolicy);
    json["option1"] = field::OptionalText::write(f.option1);
    json["option2"] = field::OptionalText::write(f.option2);
    json["option3"] = field::OptionalText::write(f.option3);
    json["parent_variant_id"] = field::OptionalText::write(f.parentVariantId);
    json["pack_quantity"] = field::NullableInt::write(f.packQuantity);
    json["sell_by_weight"] = field::OptionalFlag::write(f.sellByWeight);
    json["sell_by_unit"] = field::OptionalFlag::write(f.sellByUnit);
    json["weight_unit_price"] = field::OptionalAmount::write(f.weightUnitPriceCents);
    json["weight_unit"] = field::OptionalText::write(f.weightUnit);
    json["selling_unit"] = nullptr;
    json["tare_weight"] = field::NullableReal::write(f.tareWeight);
    json["base_unit_code"] = field::OptionalText::write(f.baseUnitCode);
    json["selling_unit_code"] = field::OptionalText::write(f.sellingUnitCode);
    json["price_unit_code"] = field::OptionalText::write(f.priceUnitCode);
    json["unit_price"] = field::OptionalAmount::write(f.unitPriceCents);
    json["tare_value"] = field::NullableReal::write(f.tareValue);
    json["tare_unit_code"] = field::OptionalText::write(f.tareUnitCode);
    json["position"] = field::NullableInt::write(f.position);
    return json;
}

KELVRA_DEFINE_RECORD_COPY(ProductOptionInput, KELVRA_PRODUCT_OPTION_INPUT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ProductOptionInput, KELVRA_PRODUCT_OPTION_INPUT_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ProductOptionInput, KELVRA_PRODUCT_OPTION_INPUT_FIELDS)

KELVRA_DEFINE_RECORD_COPY(SetProductOptionsRequest, KELVRA_SET_PRODUCT_OPTIONS_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(SetProductOptionsRequest, KELVRA_SET_PRODUCT_OPTIONS_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(SetProductOptionsRequest, KELVRA_SET_PRODUCT_OPTIONS_FIELDS)

KELVRA_DEFINE_RECORD_COPY(CreateVariantInput, KELVRA_CREATE_VARIANT_INPUT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CreateVariantInput, KELVRA_CREATE_VARIANT_INPUT_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CreateVariantInput, KELVRA_CREATE_VARIANT_INPUT_FIELDS)

KELVRA_DEFINE_RECORD_COPY(CreateProductRequest, KELVRA_CREATE_PRODUCT_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CreateProductRequest, KELVRA_CREATE_PRODUCT_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CreateProductRequest, KELVRA_CREATE_PRODUCT_REQUEST_FIELDS)

KELVRA_DEFINE_RECORD_COPY(UpdateProductRequest, KELVRA_UPDATE_PRODUCT_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(UpdateProductRequest, KELVRA_UPDATE_PRODUCT_REQUEST_FIELDS)

KELVRA_DEFINE_RECORD_COPY(AddVariantRequest, KELVRA_ADD_VARIANT_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(AddVariantRequest, KELVRA_ADD_VARIANT_REQUEST_FIELDS)

KELVRA_DEFINE_RECORD_COPY(UpdateVariantRequest, KELVRA_UPDATE_VARIANT_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(UpdateVariantRequest, KELVRA_UPDATE_VARIANT_REQUEST_FIELDS)

} // namespace kelvra
