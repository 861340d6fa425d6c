// The guest check and cash receipt of a local offline order, built from the order and its
// offline sale record alone.

#include "services/restaurant_offline/restaurant_offline_receipt.h"

#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QDateTime kReceiptTestCreated(QDate(2026, 3, 4), QTime(19, 30), Qt::UTC);

RestaurantOrderItemModel receiptTestLine(const char *id, const char *name, std::int64_t quantity,
                                         double unitPrice, QList<OrderItemModifier> modifiers = {},
                                         OrderItemStatus status = OrderItemStatus::sent)
{
    std::int64_t modifierSum = 0;
    for (const OrderItemModifier &modifier : modifiers)
        modifierSum += modifier.priceCents() * modifier.quantity();
    return RestaurantOrderItemModel(
        {.id = QString::fromLatin1(id),
         .orderId = u"local-1"_s,
         .menuItemId = u"mi-1"_s,
         .menuItemName = QString::fromLatin1(name),
         .quantity = quantity,
         .unitPriceCents = toCents(unitPrice),
         .totalPriceCents = (toCents(unitPrice) + modifierSum) * quantity,
         .createdAt = kReceiptTestCreated,
         .modifiers = std::move(modifiers),
         .status = status,
         .isFired = true});
}

OrderItemModifier receiptTestModifier(const char *name, double price, std::int64_t quantity,
                                      std::optional<QString> group = std::nullopt)
{
    return OrderItemModifier({.id = u"mo-1"_s,
                              .name = QString::fromLatin1(name),
                              .groupName = std::move(group),
                              .priceCents = toCents(price),
                              .quantity = quantity});
}

// The 27.70 dine-in order of two curries and a lager, tax included.
RestaurantOrderModel receiptTestOrder(RestaurantOrderStatus status)
{
    return RestaurantOrderModel(
        {.id = u"local-1"_s,
         .storeId = u"21"_s,
         .orderNumber = u"OFF-12"_s,
         .serverName = u"Fathimath"_s,
         .createdAt = kReceiptTestCreated,
         .orderType = RestaurantOrderType::dineIn,
         .status = status,
         .tableId = u"t-1"_s,
         .customerName = u"Table guest"_s,
         .items = {receiptTestLine("l1", "Fish curry", 2, 10.0),
                   receiptTestLine("l2", "Lager", 1, 5.0, {}, OrderItemStatus::voided)},
         .currency = u"EUR"_s,
         .subtotalCents = 2500,
         .taxCents = 176,
         .taxLabel = u"GST"_s,
         .taxInclusive = true,
         .serviceFeeCents = 250,
         .totalCents = 2770});
}

Money eur(double amount)
{
    return Money::fromReal(amount, u"EUR"_s);
}

} // namespace

TEST(RestaurantOfflineReceipt, AGuestCheckOfADraftIsNoPayment)
{
    const RestaurantOrderModel order = receiptTestOrder(RestaurantOrderStatus::pending);
    const ReceiptData check =
        restaurantOfflineReceipt(order, Json{{"status", "draft"}}, u"Kelvra Demo Bistro"_s, true);
    EXPECT_EQ(check.paymentMethod(), u"UNPAID CHECK"_s);
    EXPECT_EQ(check.thankYouMessage(), u"OFFLINE CHECK - NOT A PAYMENT RECEIPT"_s);
    EXPECT_EQ(check.amountPaid(), eur(0));
    EXPECT_EQ(check.changeAmount(), std::nullopt);
    EXPECT_EQ(check.tipAmount(), std::nullopt);
    EXPECT_EQ(check.total(), eur(27.70));
    EXPECT_EQ(check.orderNumber(), u"OFF-12"_s);
    EXPECT_EQ(check.date(), kReceiptTestCreated) << "no update time: the creation time";
    EXPECT_EQ(check.storeName(), u"Kelvra Demo Bistro"_s);
    EXPECT_EQ(check.subtotal(), eur(25.0));
    EXPECT_EQ(check.taxAmount(), eur(1.76));
    EXPECT_EQ(check.taxRate(), 0.0);
    EXPECT_EQ(check.taxLabel(), u"GST"_s);
    EXPECT_TRUE(check.pricesIncludeTax());
    EXPECT_EQ(check.serviceCharge(), eur(2.5));
    EXPECT_EQ(check.customerName(), u"Table guest"_s);
    EXPECT_EQ(check.staffName(), u"Fathimath"_s);
    EXPECT_EQ(check.currency(), u"EUR"_s);
    // Every line, the voided one included.
    ASSERT_EQ(check.items().size(), 2);
    EXPECT_EQ(check.items().at(0).title(), u"Fish curry"_s);
    EXPECT_EQ(check.items().at(0).quantity(), 2.0);
    EXPECT_EQ(check.items().at(0).unitPrice(), eur(10.0));
    EXPECT_EQ(check.items().at(0).lineTotal(), eur(20.0));
    EXPECT_EQ(check.items().at(1).title(), u"Lager"_s);
}

TEST(RestaurantOfflineReceipt, ACashReceiptShowsTheTipTheTenderAndWhetherItIsSynchronised)
{
    const QDateTime paidAt = kReceiptTestCreated.addSecs(1800);
    const RestaurantOrderModel order =
        receiptTestOrder(RestaurantOrderStatus::completed)
            .copyWith(
                {.amountPaidCents = 2770, .amountDueCents = 0, .updatedAt = std::optional(paidAt)});
    Json record{
        {"status", "pending"}, {"tip_amount", 2.30}, {"cash_tendered", 30.00}, {"change", 0.0}};
    const ReceiptData receipt = restaurantOfflineReceipt(order, record, u"Bistro"_s, false);
    EXPECT_EQ(receipt.total(), eur(30.00));
    EXPECT_EQ(receipt.tipAmount(), eur(2.30));
    EXPECT_EQ(receipt.amountPaid(), eur(30.00));
    EXPECT_EQ(receipt.changeAmount(), eur(0.00));
    EXPECT_EQ(receipt.paymentMethod(), u"Cash (offline)"_s);
    EXPECT_EQ(receipt.date(), paidAt);
    EXPECT_EQ(receipt.thankYouMessage(), u"OFFLINE CASH RECEIPT - PENDING SYNCHRONIZATION"_s);

    record["status"] = "synced";
    EXPECT_EQ(restaurantOfflineReceipt(order, record, u"Bistro"_s, false).thankYouMessage(),
              u"OFFLINE CASH RECEIPT - SYNCHRONIZED"_s);
    // A record without the cash members: nothing paid, no change line.
    const ReceiptData bare =
        restaurantOfflineReceipt(order, Json{{"status", "retry"}}, u"Bistro"_s, false);
    EXPECT_EQ(bare.amountPaid(), eur(0));
    EXPECT_EQ(bare.changeAmount(), std::nullopt);
    EXPECT_EQ(bare.thankYouMessage(), u"OFFLINE CASH RECEIPT - PENDING SYNCHRONIZATION"_s);
}

TEST(RestaurantOfflineReceipt, ModifierTextsAndAMissingCurrency)
{
    struct Case {
        OrderItemModifier modifier;
        QString text;
    };
    const Case cases[] = {
        {receiptTestModifier("Extra cheese", 1.50, 1), u"1 x Extra cheese (+EUR 1.50)"_s},
        {receiptTestModifier("Aioli", 0.75, 2), u"2 x Aioli (+EUR 1.50)"_s},
        {receiptTestModifier("No onions", 0, 1), u"1 x No onions"_s},
        {receiptTestModifier("Fries", 2.0, 1, u"Sides"_s), u"1 x Sides: Fries (+EUR 2.00)"_s},
    };
    for (const Case &c : cases) {
        const RestaurantOrderModel order =
            receiptTestOrder(RestaurantOrderStatus::pending)
                .copyWith({.items = QList<RestaurantOrderItemModel>{
                               receiptTestLine("l1", "Burger", 1, 9.0, {c.modifier})}});
        const ReceiptData check = restaurantOfflineReceipt(order, Json::object(), u"B"_s, true);
        ASSERT_EQ(check.items().size(), 1);
        EXPECT_EQ(check.items().at(0).modifiers(), QStringList{c.text});
    }

    const RestaurantOrderModel noCurrency =
        receiptTestOrder(RestaurantOrderStatus::pending).copyWith({.currency = std::nullopt});
    try {
        restaurantOfflineReceipt(noCurrency, Json::object(), u"B"_s, true);
        ADD_FAILURE() << "built a receipt without a currency";
    } catch (const RestaurantOfflineStateError &error) {
        EXPECT_EQ(error.message(), u"Offline receipt currency is missing."_s);
    }
}

} // namespace kelvra
