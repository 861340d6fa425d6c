#include "data/models/order_line_item.h"

namespace kelvra {
namespace {

void putOrderLineText(Json &out, const char *key, const std::optional<QString> &value)
{
    if (value)
        out[key] = value->toStdString();
}

void putOrderLineReal(Json &out, const char *key, const std::optional<double> &value)
{
    if (value)
        out[key] = *value;
}

void putOrderLineMoney(Json &out, const char *key, const std::optional<Money> &value)
{
    if (value)
        out[key] = value->toReal();
}

} // namespace

Json OrderLineItem::toJson() const
{
    Json out = Json::object();
    out["quantity"] = NumConverter::toJson(quantity);
    if (isCustom) {
        out["is_custom"] = true;
        putOrderLineText(out, "title", title);
        putOrderLineText(out, "sku", sku);
        if (taxable)
            out["taxable"] = *taxable;
        if (requiresShipping)
            out["requires_shipping"] = *requiresShipping;
    } else if (!variantId.isEmpty()) {
        out["variant_id"] = variantId.toStdString();
    }
    putOrderLineMoney(out, "price", price);
    if (discount && discount->cents() > 0)
        out["discount"] = discount->toReal();
    if (soldByUnit || soldByWeight) {
        out["sold_by_unit"] = true;
        putOrderLineReal(out, "entered_quantity", enteredQuantity);
        putOrderLineText(out, "entered_unit_code", enteredUnitCode);
        putOrderLineReal(out, "base_quantity", baseQuantity);
        putOrderLineText(out, "price_unit_code", priceUnitCode);
        putOrderLineMoney(out, "unit_price", unitPrice);
        putOrderLineReal(out, "tare_value", tareValue);
        putOrderLineText(out, "tare_unit_code", tareUnitCode);
    }
    if (soldByWeight) {
        out["sold_by_weight"] = true;
        putOrderLineReal(out, "weight_value", weightValue);
        putOrderLineText(out, "weight_unit", weightUnit);
    }
    return out;
}

Json OrderTransaction::toJson() const
{
    Json out = Json::object();
    out["kind"] = "sale";
    out["amount"] = amount.toReal();
    putOrderLineText(out, "gateway", gateway);
    putOrderLineText(out, "reference", reference);
    putOrderLineText(out, "status", status);
    putOrderLineText(out, "message", message);
    return out;
}

} // namespace kelvra
