#include "services/restaurant_offline/restaurant_offline_receipt.h"

#include "services/restaurant_offline/restaurant_offline_sales.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

double offlineReceiptNumber(const Json &record, const char *key)
{
    const Json &value = json::member(record, key);
    return value.is_number() ? value.get<double>() : 0.0;
}

// "2 x Sauces: Aioli (+EUR 1.50)": the group only when the modifier has one, the price only
// when it adds to the line.
QString offlineReceiptModifierText(const OrderItemModifier &modifier, const QString &currency)
{
    QString text = QString::number(modifier.quantity()) + u" x "_s;
    if (modifier.groupName())
        text += *modifier.groupName() + u": "_s;
    text += modifier.name();
    if (modifier.price() > 0)
        text += u" (+"_s + currency + u' ' +
                QString::number(modifier.price() * double(modifier.quantity()), 'f', 2) + u')';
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
    const double tip = offlineReceiptNumber(record, "tip_amount");
    const QString currency = order.currency().value_or(QString());
    QList<ReceiptItem> items;
    for (const RestaurantOrderItemModel &line : order.items()) {
        QStringList modifiers;
        for (const OrderItemModifier &modifier : line.modifiers())
            modifiers << offlineReceiptModifierText(modifier, currency);
        items << ReceiptItem({.title = line.menuItemName(),
                              .quantity = double(line.quantity()),
                              .unitPrice = Money::fromReal(line.unitPrice(), currency),
                              .lineTotal = Money::fromReal(line.totalPrice(), currency),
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
    const Json &change = json::member(record, "change");
    const auto money = [&currency](double amount) { return Money::fromReal(amount, currency); };
    // The layout prints this footer only when the store's receipt settings have none.
    return ReceiptData({
        .orderNumber = order.orderNumber(),
        .date = order.updatedAt().value_or(order.createdAt()),
        .storeName = storeName,
        .items = items,
        .subtotal = money(order.subtotal()),
        .taxRate = 0,
        .taxAmount = money(order.tax()),
        .taxLabel = order.taxLabel(),
        .total = money(order.total() + tip),
        .paymentMethod = check ? u"UNPAID CHECK"_s : u"Cash (offline)"_s,
        .amountPaid = money(offlineReceiptNumber(record, "cash_tendered")),
        .changeAmount =
            change.is_number() ? std::optional<Money>(money(change.get<double>())) : std::nullopt,
        .serviceCharge = order.serviceFee() != 0 ? std::optional<Money>(money(order.serviceFee()))
                                                 : std::nullopt,
        .pricesIncludeTax = order.taxInclusive(),
        .tipAmount = tip != 0 ? std::optional<Money>(money(tip)) : std::nullopt,
        .customerName = offlineReceiptText(order.customerName()),
        .staffName = offlineReceiptText(order.serverName()),
        .currency = currency,
        .thankYouMessage = footer,
    });
}

} // namespace kelvra
