#include "features/register/state/cart_receipt.h"

#include "foundation/utils/clock.h"

namespace kelvra {

ReceiptItem receiptItemFromCartItem(const CartItem &item, const QString &currency)
{
    // The cart's cents, in the sale's currency.
    const auto money = [&currency](std::int64_t cents) {
        return Money::fromCents(cents, currency);
    };
    const double quantity = item.enteredQuantity().value_or(
        item.weight().value_or(static_cast<double>(item.quantity())));
    // A weighed line's price is the whole amount's; the receipt prices it per unit.
    const bool perUnit = item.isUnitBased();
    std::optional<QString> priceUnit;
    if (perUnit) {
        priceUnit = item.effectivePriceUnitCode().value_or(
            item.soldByWeight() ? QStringLiteral("kg") : QStringLiteral("each"));
    }
    return ReceiptItem({
        .title = item.title(),
        .variantTitle = item.variantTitle(),
        .quantity = quantity,
        .unitPrice =
            money(perUnit ? item.unitPriceCents().value_or(item.priceCents()) : item.priceCents()),
        .lineTotal = money(item.subtotalCents()),
        .sku = item.sku(),
        .modifiers = {},
        .note = std::nullopt,
        .discount = item.discountCents() > 0 ? std::optional<Money>(money(item.discountCents()))
                                             : std::nullopt,
        .originalPrice = item.hasPriceOverride() && item.originalPriceCents()
                             ? std::optional<Money>(money(*item.originalPriceCents()))
                             : std::nullopt,
        .priceUnit = priceUnit,
    });
}

ReceiptData receiptDataFromCart(const ReceiptCartSale &sale, const Clock &clock)
{
    QList<ReceiptItem> items;
    items.reserve(sale.items.size());
    for (const CartItem &item : sale.items)
        items.append(receiptItemFromCartItem(item, sale.currency));
    const auto &customer = sale.customer;
    return ReceiptData({
        .orderNumber = sale.orderNumber,
        .date = clock.now().toLocalTime(),
        .storeName = sale.storeName,
        .storeAddress = sale.storeAddress,
        .storePhone = sale.storePhone,
        .storeEmail = sale.storeEmail,
        .items = std::move(items),
        .subtotal = sale.subtotal,
        .taxRate = sale.taxRate * 100,
        .taxAmount = sale.taxAmount,
        .taxLabel = sale.taxLabel,
        .total = sale.total,
        .discountAmount = sale.discountAmount,
        .discountCode = sale.discountCode,
        .paymentMethod = sale.paymentMethod,
        .amountPaid = sale.amountPaid,
        .changeAmount = sale.changeAmount,
        .giftCardCode = sale.giftCardCode,
        .giftCardAmount = sale.giftCardAmount,
        .storeCreditAmount = sale.storeCreditAmount,
        .creditAmount = sale.creditAmount,
        .creditBalance = sale.creditBalance,
        .creditLimit = sale.creditLimit,
        .availableCredit = sale.availableCredit,
        .serviceCharge = sale.serviceCharge,
        .pricesIncludeTax = sale.pricesIncludeTax,
        .tipAmount = sale.tipAmount,
        .tipPercent = sale.tipPercent,
        .customerName = customer ? std::optional<QString>(customer->displayName()) : std::nullopt,
        .customerEmail = customer ? customer->email() : std::nullopt,
        .customerPhone = customer ? customer->phone() : std::nullopt,
        .staffName = sale.staffName,
        .note = sale.note,
        .currency = sale.currency,
        .thankYouMessage = sale.thankYouMessage,
    });
}

} // namespace kelvra
