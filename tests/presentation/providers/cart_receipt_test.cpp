// The receipt of a paid cart: its lines, the tax rate in percent, the customer block and the
// date taken from the clock.

#include "presentation/providers/cart_receipt.h"

#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

TEST(ReceiptItemFromCartItem, AmountPriceAndOverride)
{
    struct Case {
        const char *name;
        CartItem item;
        double quantity, unitPrice, lineTotal;
        std::optional<double> discount, originalPrice;
    };
    const Case cases[] = {
        {"counted with a line discount",
         CartItem({.id = "1", .title = "Tea", .price = 2.5, .quantity = 3, .discount = 1.0}), 3,
         2.5, 7.5, 1.0, std::nullopt},
        {"weighed",
         CartItem({.id = "2",
                   .title = "Apples",
                   .price = 6.0,
                   .quantity = 1,
                   .soldByWeight = true,
                   .weight = 0.5,
                   .unitPrice = 12.0}),
         0.5, 6.0, 6.0, std::nullopt, std::nullopt},
        {"entered amount wins over weight",
         CartItem({.id = "3",
                   .title = "Cable",
                   .price = 5.0,
                   .quantity = 1,
                   .soldByUnit = true,
                   .weight = 9.0,
                   .unitPrice = 2.0,
                   .enteredQuantity = 2.5}),
         2.5, 5.0, 5.0, std::nullopt, std::nullopt},
        {"price overridden",
         CartItem({.id = "4", .title = "Mug", .price = 8.0, .quantity = 2, .originalPrice = 10.0}),
         2, 8.0, 16.0, std::nullopt, 10.0},
        {"original price equal to the price",
         CartItem({.id = "5", .title = "Mug", .price = 10.0, .quantity = 1, .originalPrice = 10.0}),
         1, 10.0, 10.0, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ReceiptItem item = receiptItemFromCartItem(c.item);
        EXPECT_EQ(item.title(), c.item.title());
        EXPECT_DOUBLE_EQ(item.quantity(), c.quantity);
        EXPECT_DOUBLE_EQ(item.unitPrice(), c.unitPrice);
        EXPECT_DOUBLE_EQ(item.lineTotal(), c.lineTotal);
        EXPECT_EQ(item.discount(), c.discount);
        EXPECT_EQ(item.originalPrice(), c.originalPrice);
        EXPECT_TRUE(item.modifiers().isEmpty());
        EXPECT_FALSE(item.note());
    }
}

TEST(ReceiptDataFromCart, CarriesTheSaleWithCustomerAndClockTime)
{
    FakeClock clock;
    clock.setNow(QDateTime(QDate(2025, 1, 1), QTime(0, 5), Qt::UTC));
    const ReceiptCartSale sale{
        .orderNumber = "#1042",
        .storeName = "Lagoon Mart",
        .items = {CartItem({.id = "1",
                            .title = "Tea",
                            .variantTitle = "Green",
                            .sku = "T1",
                            .price = 2.5,
                            .quantity = 2})},
        .subtotal = 5.0,
        .taxRate = 0.154,
        .taxAmount = 0.77,
        .total = 5.77,
        .discountCode = "SAVE5",
        .paymentMethod = "Cash",
        .amountPaid = 10.0,
        .changeAmount = 4.23,
        .customer = CustomerModel({.id = "c9",
                                   .email = "ada@example.com",
                                   .firstName = "Ada",
                                   .lastName = "Lovelace",
                                   .phone = "+960 7771234"}),
        .currency = "MVR",
    };

    const ReceiptData receipt = receiptDataFromCart(sale, clock);
    EXPECT_EQ(receipt.orderNumber(), "#1042");
    EXPECT_DOUBLE_EQ(receipt.taxRate(), 15.4);
    EXPECT_EQ(receipt.date(), clock.now());
    EXPECT_EQ(receipt.date().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(receipt.customerName(), "Ada Lovelace");
    EXPECT_EQ(receipt.customerEmail(), "ada@example.com");
    EXPECT_EQ(receipt.customerPhone(), "+960 7771234");
    ASSERT_EQ(receipt.items().size(), 1);
    EXPECT_EQ(receipt.items()[0].displayName(), "Tea - Green");
    EXPECT_EQ(receipt.items()[0].sku(), "T1");
    EXPECT_EQ(receipt.changeAmount(), 4.23);
    EXPECT_EQ(receipt.discountCode(), "SAVE5");
    EXPECT_FALSE(receipt.discountAmount());
    EXPECT_EQ(receipt.currency(), "MVR");

    ReceiptCartSale anonymous = sale;
    anonymous.customer.reset();
    const ReceiptData withoutCustomer = receiptDataFromCart(anonymous, clock);
    EXPECT_FALSE(withoutCustomer.customerName()) << "no customer block on paper";
    EXPECT_FALSE(withoutCustomer.customerEmail());
    EXPECT_FALSE(withoutCustomer.customerPhone());
}
