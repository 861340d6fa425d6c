#include "foundation/errors/exceptions.h"
#include "services/multi_window/customer_display_cart_data.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(CustomerDisplayCartData, AbsentKeysTakeDefaultsAndIntegersWiden)
{
    const CustomerDisplayCartData empty = CustomerDisplayCartData::fromJson(Json::object());
    EXPECT_EQ(empty, CustomerDisplayCartData{});
    EXPECT_EQ(empty.currency, QStringLiteral("MVR"));

    const CustomerDisplayCartData cart = CustomerDisplayCartData::fromJson(Json::parse(R"({
        "items": [{"displayTitle": "Tea", "price": 2, "quantity": 3, "total": 6.5}, {}],
        "subtotal": 6, "total": 7.25, "totalItems": 3, "totalIncludesTip": "true",
        "giftCardCode": "GC-1", "currency": "USD", "paymentMethod": null})"));
    ASSERT_EQ(cart.items.size(), 2);
    EXPECT_EQ(cart.items[0], (CustomerDisplayCartItem{QStringLiteral("Tea"), 2.0, 3, 6.5}));
    EXPECT_EQ(cart.items[1], CustomerDisplayCartItem{});
    EXPECT_EQ(cart.subtotal, 6.0);
    EXPECT_EQ(cart.total, 7.25);
    EXPECT_FALSE(cart.totalIncludesTip); // only a literal true counts
    EXPECT_EQ(cart.giftCardCode, QStringLiteral("GC-1"));
    EXPECT_FALSE(cart.paymentMethod);
    EXPECT_EQ(cart.currency, QStringLiteral("USD"));
}

TEST(CustomerDisplayCartData, AValueOfTheWrongKindFailsTheWholeRead)
{
    for (const char *text :
         {R"({"items": [{"quantity": "2"}]})", R"({"items": [{"quantity": 2.5}]})",
          R"({"items": [{"price": "1.00"}]})", R"({"items": [{"displayTitle": 5}]})",
          R"({"items": ["Tea"]})", R"({"items": {}})", R"({"total": "10"})",
          R"({"totalItems": 3.0})", R"({"currency": 462})", R"([])"}) {
        EXPECT_THROW(CustomerDisplayCartData::fromJson(Json::parse(text)), FormatException) << text;
    }
}

TEST(CustomerDisplayCartData, AmountShownAddsAnOpenTipAndNeverGoesBelowZero)
{
    struct Case {
        double total, tip;
        bool includesTip;
        double giftCard;
        double amount;
        const char *label;
    };
    const Case cases[] = {
        {10, 0, false, 0, 10, "TOTAL"},      {10, 2, false, 0, 12, "AMOUNT DUE"},
        {10, 2, true, 0, 10, "AMOUNT DUE"},  {10, 2, false, 15, 0, "AMOUNT DUE"},
        {10, 2, false, 12, 0, "AMOUNT DUE"}, {10.1, 0.2, false, 0.3, 10, "AMOUNT DUE"},
    };
    for (const Case &c : cases) {
        CustomerDisplayCartData cart;
        cart.total = c.total;
        cart.tipAmount = c.tip;
        cart.totalIncludesTip = c.includesTip;
        cart.giftCardAmount = c.giftCard;
        EXPECT_DOUBLE_EQ(cart.amountShown(), c.amount) << c.total << " " << c.giftCard;
        EXPECT_EQ(cart.amountLabel(), QString::fromUtf8(c.label));
    }
    EXPECT_EQ(formatDisplayMoney(1234.5, QStringLiteral("MVR")), QStringLiteral("MVR 1,234.50"));
    EXPECT_EQ(formatDisplayMoney(-15, QStringLiteral("MVR")), QStringLiteral("-MVR 15.00"));
}
