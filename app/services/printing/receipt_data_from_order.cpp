#include "services/printing/receipt_data.h"

#include "data/models/order_model.h"
#include "foundation/utils/clock.h"

namespace kelvra {

namespace {

ReceiptItem receiptItemFromOrderLine(const LineItemModel &line, const QString &currency)
{
    const auto money = [&currency](qint64 cents) { return Money::fromCents(cents, currency); };
    const bool perUnit = line.soldByUnit() || line.soldByWeight();
    std::optional<QString> priceUnit;
    if (perUnit) {
        priceUnit = line.priceUnitCode() ? line.priceUnitCode()
                    : line.enteredUnitCode()
                        ? line.enteredUnitCode()
                        : std::optional<QString>(line.soldByWeight() ? QStringLiteral("kg")
                                                                     : QStringLiteral("each"));
    }
    return ReceiptItem({
        .title = line.title(),
        .variantTitle = line.variantTitle(),
        // A weighed or unit-priced line shows what was entered, not the stock quantity.
        .quantity = line.enteredQuantity().value_or(line.quantity()),
        .unitPrice =
            money(perUnit ? line.unitPriceCents().value_or(line.priceCents()) : line.priceCents()),
        // Without the server's subtotal, price × quantity: a real for a fractional quantity,
        // rounded once.
        .lineTotal = money(line.subtotalCents() > 0
                               ? line.subtotalCents()
                               : toCents(line.quantity() * centsToDouble(line.priceCents()))),
        .sku = line.sku(),
        .modifiers = {},
        .note = std::nullopt,
        .discount = line.totalDiscountCents() > 0
                        ? std::optional<Money>(money(line.totalDiscountCents()))
                        : std::nullopt,
        .originalPrice = std::nullopt,
        .priceUnit = priceUnit,
    });
}

double receiptTaxRateOfOrder(const OrderModel &order)
{
    const qint64 tax = order.totalTaxCents();
    const qint64 net = order.taxesIncluded() ? subtractCents(order.subtotalPriceCents(), tax)
                                             : order.subtotalPriceCents();
    return tax > 0 && net > 0 ? static_cast<double>(tax) / static_cast<double>(net) * 100 : 0;
}

} // namespace

ReceiptData ReceiptData::fromOrder(const OrderModel &order, const OrderExtras &extras,
                                   const Clock &clock)
{
    const QString currency = order.currency().value_or(QString()).trimmed().isEmpty()
                                 ? QStringLiteral("MVR")
                                 : *order.currency();
    const auto cents = [&currency](qint64 amount) { return Money::fromCents(amount, currency); };
    QList<ReceiptItem> items;
    items.reserve(order.lineItems().size());
    for (const LineItemModel &line : order.lineItems())
        items.append(receiptItemFromOrderLine(line, currency));
    const std::optional<OrderCustomer> &customer = order.customer();
    return ReceiptData({
        .orderNumber = order.displayOrderNumber(),
        .date = order.createdAt().value_or(clock.now()),
        .storeName = extras.storeName.value_or(QString()),
        .storeAddress = extras.storeAddress,
        .storePhone = extras.storePhone,
        .storeEmail = extras.storeEmail,
        .items = std::move(items),
        .subtotal = cents(order.subtotalPriceCents()),
        .taxRate = receiptTaxRateOfOrder(order),
        .taxAmount = cents(order.totalTaxCents()),
        .taxLabel = std::nullopt,
        .total = cents(order.totalPriceCents()),
        .discountAmount = order.totalDiscountsCents() > 0
                              ? std::optional<Money>(cents(order.totalDiscountsCents()))
                              : std::nullopt,
        .discountCode = std::nullopt,
        .paymentMethod = extras.paymentMethod.value_or(QString()),
        .amountPaid = cents(extras.amountPaid.cents()),
        .changeAmount = std::nullopt,
        .giftCardCode = std::nullopt,
        .giftCardAmount = std::nullopt,
        .storeCreditAmount = std::nullopt,
        .creditAmount = std::nullopt,
        .creditBalance = std::nullopt,
        .creditLimit = std::nullopt,
        .availableCredit = std::nullopt,
        .serviceCharge = std::nullopt,
        .pricesIncludeTax = order.taxesIncluded(),
        .tipAmount = std::nullopt,
        .tipPercent = std::nullopt,
        .customerName = customer ? customer->name() : std::nullopt,
        .customerEmail = customer && customer->email() ? customer->email() : order.email(),
        .customerPhone = customer && customer->phone() ? customer->phone() : order.phone(),
        .staffName = extras.staffName,
        .note = order.note(),
        .currency = currency,
        .thankYouMessage = std::nullopt,
    });
}

} // namespace kelvra
