#include "features/orders/state/new_order_draft.h"

#include "data/models/product_image_url.h"
#include "foundation/utils/format/formatting.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

bool NewOrderLine::priceEdited() const
{
    return !isCustom && priceCents != listPriceCents;
}

qint64 NewOrderLine::amountCents() const
{
    return toCents(centsToDouble(priceCents) * qty);
}

OrderLineItem NewOrderLine::toOrderLineItem(bool sendEditedPrice) const
{
    OrderLineItem item;
    item.quantity = qty; // always a decimal number, also when whole
    if (isCustom) {
        item.isCustom = true;
        item.title = title;
        item.requiresShipping = true;
        item.price = Money::fromCents(priceCents);
        return item;
    }
    item.variantId = variantId;
    if (sendEditedPrice && priceEdited())
        item.price = Money::fromCents(priceCents);
    return item;
}

NewOrderLine newOrderProductLine(const ProductModel &product, const VariantModel &variant)
{
    NewOrderLine line;
    line.variantId = variant.id();
    line.title = product.variants().size() < 2 ? product.title()
                                               : product.title() + u" — "_s + variant.title();
    line.sku = variant.sku();
    line.priceCents = variant.priceCents();
    line.listPriceCents = line.priceCents;
    line.qty = 1;
    line.imageUrl = resolveVariantImageUrl(product, variant);
    for (const ProductImage &image : product.images())
        line.imageUrls << image.src();
    line.taxable = variant.taxable();
    return line;
}

NewOrderLine newOrderCustomLine(QString description, qint64 priceCents, double qty)
{
    NewOrderLine line;
    line.isCustom = true;
    line.title = std::move(description);
    line.priceCents = priceCents;
    line.listPriceCents = priceCents;
    line.qty = qty;
    return line;
}

TypedDecimal newOrderTypedMoney(const QString &text)
{
    TypedDecimalRule rule = typedMoneyRule();
    rule.roundPastDecimals = true;
    return readTypedDecimal(text, rule);
}

TypedDecimal newOrderTypedQuantity(const QString &text)
{
    return readTypedDecimal(text, typedQuantityRule(kNewOrderQuantityDecimals));
}

QString newOrderPaymentLabel(NewOrderPayment mode)
{
    switch (mode) {
    case NewOrderPayment::unpaid:
        return u"Unpaid (send later)"_s;
    case NewOrderPayment::cash:
        return u"Cash"_s;
    case NewOrderPayment::card:
        return u"Card"_s;
    case NewOrderPayment::bankTransfer:
        return u"Bank transfer"_s;
    case NewOrderPayment::cod:
        return u"Cash on Delivery"_s;
    }
    return {};
}

QString newOrderFulfilmentLabel(NewOrderFulfilment mode)
{
    switch (mode) {
    case NewOrderFulfilment::undecided:
        return u"Decide later"_s;
    case NewOrderFulfilment::pickup:
        return u"Pickup"_s;
    case NewOrderFulfilment::shipping:
        return u"Ship"_s;
    }
    return {};
}

QString newOrderPaymentGateway(NewOrderPayment mode)
{
    switch (mode) {
    case NewOrderPayment::cash:
        return u"cash"_s;
    case NewOrderPayment::card:
        return u"card"_s;
    case NewOrderPayment::bankTransfer:
        return u"bank_transfer"_s;
    case NewOrderPayment::cod:
        return u"cash_on_delivery"_s;
    case NewOrderPayment::unpaid:
        break;
    }
    return {};
}

bool newOrderPaymentTakesAmount(NewOrderPayment mode)
{
    return mode == NewOrderPayment::cash || mode == NewOrderPayment::card ||
           mode == NewOrderPayment::bankTransfer;
}

bool newOrderVariantSellable(const VariantModel &variant)
{
    if (variant.inventoryPolicy() == u"continue"_s)
        return true;
    if (variant.soldByUnit() || variant.soldByWeight())
        return variant.inventorySellingQuantity() && *variant.inventorySellingQuantity() > 0;
    return variant.locationInventoryQuantity() && *variant.locationInventoryQuantity() > 0;
}

bool newOrderProductSellable(const ProductModel &product)
{
    for (const VariantModel &variant : product.variants()) {
        if (newOrderVariantSellable(variant))
            return true;
    }
    return false;
}

QString newOrderQuantityText(double quantity)
{
    if (std::floor(quantity) == quantity)
        return QString::number(quantity, 'f', 0);
    return QString::number(quantity, 'f', kNewOrderQuantityDecimals);
}

std::optional<QString> newOrderStockLabel(const std::optional<VariantModel> &variant)
{
    if (!variant)
        return std::nullopt;
    if (variant->inventoryPolicy() == u"continue"_s)
        return u"Backorder OK"_s;
    std::optional<double> quantity;
    if (variant->soldByUnit() || variant->soldByWeight())
        quantity = variant->inventorySellingQuantity();
    else if (variant->locationInventoryQuantity())
        quantity = double(*variant->locationInventoryQuantity());
    if (!quantity)
        return u"Stock unknown at this location"_s;
    const std::optional<QString> unit = variant->displayInventoryUnitCode();
    if (*quantity > 0) {
        const QString number = newOrderQuantityText(*quantity);
        return unit ? number + u' ' + *unit + u" in stock"_s : number + u" in stock"_s;
    }
    return unit ? u"Out of stock ("_s + *unit + u')' : u"Out of stock"_s;
}

} // namespace kelvra
