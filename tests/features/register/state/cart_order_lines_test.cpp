// Cart lines as order-create lines: the four kinds of line, with the written request object
// compared whole.

#include "features/register/state/cart_order_lines.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(OrderLineItemFromCartItem, EachKindOfLine)
{
    struct Case {
        const char *name;
        CartItem item;
        const char *written;
    };
    const Case cases[] = {
        {"custom line",
         CartItem({.id = "1",
                   .variantId = "v-stray",
                   .title = "Gift wrap",
                   .sku = "GW",
                   .priceCents = 300,
                   .quantity = 2,
                   .discountCents = 50,
                   .taxable = false,
                   .soldByWeight = true,
                   .weight = 1.0,
                   .isCustom = true,
                   .requiresShipping = false}),
         R"({"quantity":2,"is_custom":true,"title":"Gift wrap","sku":"GW","taxable":false,)"
         R"("requires_shipping":false,"price":3.0,"discount":0.5})"},
        {"weighed, nothing but the weight",
         CartItem({.id = "2",
                   .variantId = "v2",
                   .priceCents = 900,
                   .quantity = 1,
                   .soldByWeight = true,
                   .weight = 0.75}),
         R"({"quantity":0.75,"variant_id":"v2","price":9.0,"sold_by_unit":true,)"
         R"("entered_quantity":0.75,"entered_unit_code":"kg","price_unit_code":"kg",)"
         R"("sold_by_weight":true,"weight_value":0.75,"weight_unit":"kg"})"},
        {"weighed, entered in another unit",
         CartItem({.id = "3",
                   .variantId = "v3",
                   .priceCents = 600,
                   .quantity = 1,
                   .discountCents = 100,
                   .soldByWeight = true,
                   .weight = 500.0,
                   .weightUnit = "g",
                   .unitPriceCents = 1200,
                   .enteredQuantity = 0.5,
                   .enteredUnitCode = "kg",
                   .baseQuantity = 500.0,
                   .tareValue = 10.0,
                   .tareUnitCode = "g"}),
         R"({"quantity":0.5,"variant_id":"v3","price":12.0,"discount":1.0,"sold_by_unit":true,)"
         R"("entered_quantity":0.5,"entered_unit_code":"kg","base_quantity":500.0,)"
         R"("price_unit_code":"kg","unit_price":12.0,"tare_value":10.0,"tare_unit_code":"g",)"
         R"("sold_by_weight":true,"weight_value":500.0,"weight_unit":"g"})"},
        {"by unit, entered in metres",
         CartItem({.id = "4",
                   .variantId = "v4",
                   .priceCents = 750,
                   .quantity = 1,
                   .soldByUnit = true,
                   .enteredQuantity = 2.5,
                   .enteredUnitCode = "m"}),
         R"({"quantity":2.5,"variant_id":"v4","price":7.5,"sold_by_unit":true,)"
         R"("entered_quantity":2.5,"entered_unit_code":"m","price_unit_code":"m",)"
         R"("unit_price":7.5})"},
        {"by unit, no amount",
         CartItem(
             {.id = "5", .variantId = "v5", .priceCents = 400, .quantity = 1, .soldByUnit = true}),
         R"({"quantity":1.0,"variant_id":"v5","price":4.0,"sold_by_unit":true,)"
         R"("entered_unit_code":"each","price_unit_code":"each","unit_price":4.0})"},
        {"counted, price as in the catalogue",
         CartItem({.id = "6",
                   .variantId = "v6",
                   .priceCents = 250,
                   .quantity = 3,
                   .originalPriceCents = 250}),
         R"({"quantity":3,"variant_id":"v6"})"},
        {"counted, price overridden",
         CartItem({.id = "7",
                   .variantId = "v7",
                   .priceCents = 200,
                   .quantity = 3,
                   .discountCents = 25,
                   .originalPriceCents = 250}),
         R"({"quantity":3,"variant_id":"v7","price":2.0,"discount":0.25})"},
        {"marked weighed but weight 0: counted",
         CartItem({.id = "8",
                   .variantId = "v8",
                   .priceCents = 900,
                   .quantity = 2,
                   .soldByWeight = true,
                   .weight = 0.0,
                   .unitPriceCents = 1200}),
         R"({"quantity":2,"variant_id":"v8"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OrderLineItem line = orderLineItemFromCartItem(c.item);
        EXPECT_EQ(QString::fromUtf8(json::dump(line.toJson())), QString::fromUtf8(c.written));
    }
}

TEST(OrderLineItemFromCartItem, FlagsAndQuantityKinds)
{
    const OrderLineItem counted = orderLineItemFromCartItem(CartItem(
        {.id = "1", .variantId = "v", .priceCents = 100, .quantity = 4, .soldByWeight = true}));
    EXPECT_FALSE(counted.soldByWeight);
    EXPECT_FALSE(counted.soldByUnit);
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(counted.quantity));
    EXPECT_FALSE(counted.discount) << "a zero discount is none";

    const OrderLineItem unit = orderLineItemFromCartItem(CartItem({.id = "2",
                                                                   .variantId = "v",
                                                                   .priceCents = 100,
                                                                   .quantity = 1,
                                                                   .soldByUnit = true,
                                                                   .weight = 3.0,
                                                                   .weightUnit = "kg"}));
    EXPECT_TRUE(unit.soldByUnit);
    EXPECT_FALSE(unit.soldByWeight);
    EXPECT_FALSE(unit.weightValue) << "a unit line sends no weight";
    EXPECT_EQ(unit.enteredQuantity, 3.0);
    EXPECT_EQ(unit.enteredUnitCode, "kg");
    EXPECT_TRUE(std::holds_alternative<double>(unit.quantity));
}
