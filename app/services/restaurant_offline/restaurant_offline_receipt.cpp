#include "services/restaurant_offline/restaurant_offline_receipt.h"

#include "services/restaurant_offline/restaurant_offline_sales.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// An amount the record keeps as entered, in whole cents; anything but a number is none.
std::optional<Money> offlineReceiptAmount(const Json &record, const char *key,
                                          const QString &currency)
{
    const Json &value = json::member(record, key);
    if (!value.is_number())
        return std::nullopt;
    return Money::fromReal(value.get<double>(), currency);
}

// "2 x Sauces: Aioli (+EUR 1.50)": the group only when the modifier has one, the price only
// when it adds to the line.
QString offlineReceiptModifierText(const OrderItemModifier &modifier, const QString &currency)
{
    QString text = QString::number(modifier.quantity()) + u" x "_s;
    if (modifier.groupName())
        text += *modifier.groupName() + u": "_s;
    text += modifier.name();
    if (modifier.priceCents() > 0)
        text += u" (+"_s + currency + u' ' +
                (modifier.price(currency) * modifier.quantity()).amountText() + u')';
    return text;
}

std::optional<QString> offlineReceiptText(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

ReceiptData restaurantOfflineReceipt(const RestaurantOrderModel &order, const Json &record,
                                     const QString &storeName, bool check)
{
    const QString currency = order.currency().value_or(QString());
    const Money tip = offlineReceiptAmount(record, "tip_amount", currency)
                          .value_or(Money::fromCents(0, currency));
    QList<ReceiptItem> items;
    for (const RestaurantOrderItemModel &line : order.items()) {
        QStringList modifiers;
        for (const OrderItemModifier &modifier : line.modifiers())
            modifiers << offlineReceiptModifierText(modifier, currency);
        items << ReceiptItem({.title = line.menuItemName(),
                              .quantity = double(line.quantity()),
                              .unitPrice = line.unitPrice(currency),
                              .lineTotal = line.totalPrice(currency),
                              .modifiers = modifiers,
                              .note = line.notes()});
    }
    if (currency.isEmpty())
        throw RestaurantOfflineStateError(u"Offline receipt currency is missing."_s);

    const QString footer =
        check ? u"OFFLINE CHECK - NOT A PAYMENT RECEIPT"_s
              : u"OFFLINE CASH RECEIPT - "_s + (json::member(record, "status") == Json("synced")
                                                    ? u"SYNCHRONIZED"_s
                                                    : u"PENDING SYNCHRONIZATION"_s);
    // The layout prints this footer only when the store's receipt settings have none.
    return ReceiptData({
        .orderNumber = order.orderNumber(),
        .date = order.updatedAt().value_or(order.createdAt()),
        .storeName = storeName,
        .items = items,
        .subtotal = order.subtotal(),
        .taxRate = 0,
        .taxAmount = order.tax(),
        .taxLabel = order.taxLabel(),
        .total = order.total() + tip,
        .paymentMethod = check ? u"UNPAID CHECK"_s : u"Cash (offline)"_s,
        .amountPaid = offlineReceiptAmount(record, "cash_tendered", currency)
                          .value_or(Money::fromCents(0, currency)),
        .changeAmount = offlineReceiptAmount(record, "change", currency),
        .serviceCharge =
            order.serviceFee().isZero() ? std::nullopt : std::optional<Money>(order.serviceFee()),
        .pricesIncludeTax = order.taxInclusive(),
        .tipAmount = tip.isZero() ? std::nullopt : std::optional<Money>(tip),
        .customerName = offlineReceiptText(order.customerName()),
        .staffName = offlineReceiptText(order.serverName()),
        .currency = currency,
        .thankYouMessage = footer,
    });
}

} // namespace kelvra
