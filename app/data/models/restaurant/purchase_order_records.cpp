#include "data/models/restaurant/purchase_order_records.h"

#include "data/models/restaurant/restaurant_inventory_records.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> purchaseOrderText(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

QString purchaseOrderPlain(const Json &object, const char *key)
{
    return purchaseOrderText(object, key).value_or(QString());
}

} // namespace

PurchaseOrderLine PurchaseOrderLine::fromJson(const Json &line)
{
    PurchaseOrderLine out;
    out.id = purchaseOrderPlain(line, "id");
    out.ingredientId = purchaseOrderPlain(line, "ingredient_id");
    const Json &ingredient = json::member(line, "ingredient");
    const std::optional<QString> ownName =
        ingredient.is_object() ? purchaseOrderText(ingredient, "name") : std::nullopt;
    out.name =
        ownName ? *ownName : purchaseOrderText(line, "ingredient_name").value_or(u"Ingredient"_s);
    out.receiptName = ownName.value_or(u"Ingredient"_s);
    out.quantityOrderedText = purchaseOrderPlain(line, "quantity_ordered");
    out.quantityReceivedText = purchaseOrderPlain(line, "quantity_received");
    out.unitPriceText = purchaseOrderPlain(line, "unit_price");
    out.quantityOrdered = restaurantinventory::number(json::member(line, "quantity_ordered"));
    out.quantityReceived = restaurantinventory::number(json::member(line, "quantity_received"));
    out.unit = purchaseOrderText(line, "unit");
    out.unitPriceCents = restaurantinventory::lenientCents(json::member(line, "unit_price"));
    return out;
}

PurchaseOrderDetails PurchaseOrderDetails::fromJson(const Json &order)
{
    PurchaseOrderDetails out;
    out.id = purchaseOrderPlain(order, "id");
    out.poNumber = purchaseOrderText(order, "po_number");
    out.status = restaurantinventory::firstText(order, {"status"}).value_or(u"draft"_s);
    out.supplierId = purchaseOrderPlain(order, "supplier_id");
    const Json &supplier = json::member(order, "supplier");
    if (supplier.is_object())
        out.supplierName = purchaseOrderPlain(supplier, "name");
    out.expectedDate = purchaseOrderText(order, "expected_date");
    out.notes = restaurantinventory::firstText(order, {"notes"});
    out.taxCents = restaurantinventory::lenientCents(json::member(order, "tax"));
    out.shippingCents = restaurantinventory::lenientCents(json::member(order, "shipping"));
    out.totalCents = restaurantinventory::lenientCents(json::member(order, "total"));
    const Json &items = json::member(order, "items");
    if (items.is_array())
        for (const Json &line : items)
            if (line.is_object())
                out.lines.append(PurchaseOrderLine::fromJson(line));
    return out;
}

} // namespace kelvra
