#include "features/register/state/cart_order_lines.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

std::optional<Money> orderLineDiscountOf(const CartItem &item)
{
    return item.discountCents() > 0 ? std::optional<Money>(item.discount()) : std::nullopt;
}

template<typename T> std::optional<T> orderLineFirstOf(std::optional<T> first)
{
    return first;
}
template<typename T, typename... Rest>
std::optional<T> orderLineFirstOf(std::optional<T> first, std::optional<T> next, Rest... rest)
{
    return first ? first : orderLineFirstOf<T>(std::move(next), std::move(rest)...);
}

} // namespace

OrderLineItem orderLineItemFromCartItem(const CartItem &item)
{
    OrderLineItem line;
    line.discount = orderLineDiscountOf(item);

    if (item.isCustom()) {
        line.quantity = item.quantity();
        line.price = item.price();
        line.isCustom = true;
        line.title = item.title();
        line.sku = item.sku();
        line.taxable = item.taxable();
        line.requiresShipping = item.requiresShipping();
        return line;
    }

    line.variantId = item.variantId();
    const bool weighed = item.soldByWeight() && item.weight().value_or(0) > 0;
    if (weighed) {
        const double weight = *item.weight();
        const QString kg = u"kg"_s;
        line.quantity = item.enteredQuantity().value_or(weight);
        line.price = item.unitPrice().value_or(item.price());
        line.soldByWeight = true;
        line.soldByUnit = true;
        line.weightValue = weight;
        line.weightUnit = item.weightUnit().value_or(kg);
        line.enteredQuantity = item.enteredQuantity().value_or(weight);
        line.enteredUnitCode =
            orderLineFirstOf(item.enteredUnitCode(), item.weightUnit()).value_or(kg);
        line.priceUnitCode =
            orderLineFirstOf(item.priceUnitCode(), item.enteredUnitCode(), item.weightUnit())
                .value_or(kg);
        line.unitPrice = item.unitPrice();
    } else if (item.isUnitBased()) {
        const QString each = u"each"_s;
        line.quantity = item.enteredQuantity().value_or(item.weight().value_or(1.0));
        line.price = item.unitPrice().value_or(item.price());
        line.soldByUnit = true;
        line.enteredQuantity = orderLineFirstOf(item.enteredQuantity(), item.weight());
        line.enteredUnitCode =
            orderLineFirstOf(item.enteredUnitCode(), item.weightUnit()).value_or(each);
        line.priceUnitCode = item.effectivePriceUnitCode().value_or(each);
        line.unitPrice = item.unitPrice().value_or(item.price());
    } else {
        line.quantity = item.quantity();
        if (item.hasPriceOverride())
            line.price = item.price();
        return line;
    }
    line.baseQuantity = item.baseQuantity();
    line.tareValue = item.tareValue();
    line.tareUnitCode = item.tareUnitCode();
    return line;
}

} // namespace kelvra
