// The lines and payments of a new order write exactly the keys the server reads, in order,
// and never a false flag.

#include "data/models/order_line_item.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(OrderLineItemTest, WritesOnlyTheKeysOfEachKindOfLine)
{
    struct Case {
        const char *name;
        OrderLineItem line;
        const char *json;
    };
    const Case cases[] = {
        {"counted",
         {.variantId = "101", .quantity = std::int64_t{3}},
         R"({"quantity":3,"variant_id":"101"})"},
        {"override and discount",
         {.variantId = "101",
          .quantity = std::int64_t{3},
          .price = Money::fromCents(800),
          .discount = Money::fromCents(150)},
         R"({"quantity":3,"variant_id":"101","price":8.0,"discount":1.5})"},
        {"no discount at zero",
         {.variantId = "101", .quantity = std::int64_t{1}, .discount = Money::fromCents(0)},
         R"({"quantity":1,"variant_id":"101"})"},
        {"custom",
         {.quantity = std::int64_t{1},
          .price = Money::fromCents(250),
          .isCustom = true,
          .title = "Gift wrap",
          .taxable = true,
          .requiresShipping = false},
         R"({"quantity":1,"is_custom":true,"title":"Gift wrap","taxable":true,)"
         R"("requires_shipping":false,"price":2.5})"},
        {"weighed",
         {.variantId = "202",
          .quantity = 0.75,
          .price = Money::fromCents(1200),
          .soldByWeight = true,
          .soldByUnit = true,
          .weightValue = 0.75,
          .weightUnit = "kg",
          .enteredQuantity = 0.75,
          .enteredUnitCode = "kg",
          .priceUnitCode = "kg",
          .unitPrice = Money::fromCents(1200)},
         R"({"quantity":0.75,"variant_id":"202","price":12.0,"sold_by_unit":true,)"
         R"("entered_quantity":0.75,"entered_unit_code":"kg","price_unit_code":"kg",)"
         R"("unit_price":12.0,"sold_by_weight":true,"weight_value":0.75,"weight_unit":"kg"})"},
        {"unit",
         {.variantId = "303",
          .quantity = 1.0,
          .price = Money::fromCents(400),
          .soldByUnit = true,
          .enteredUnitCode = "each",
          .priceUnitCode = "each",
          .unitPrice = Money::fromCents(400)},
         R"({"quantity":1.0,"variant_id":"303","price":4.0,"sold_by_unit":true,)"
         R"("entered_unit_code":"each","price_unit_code":"each","unit_price":4.0})"},
        {"no variant", {.quantity = std::int64_t{2}}, R"({"quantity":2})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line.toJson().dump(), c.json);
    }
}

TEST(OrderLineItemTest, TransactionsWriteKindAmountThenWhatIsSet)
{
    EXPECT_EQ((OrderTransaction{.amount = Money::fromReal(0), .gateway = "cash"}).toJson().dump(),
              R"({"kind":"sale","amount":0.0,"gateway":"cash"})");
    EXPECT_EQ((OrderTransaction{.amount = Money::fromReal(40),
                                .gateway = "cash_on_delivery",
                                .status = "pending",
                                .message = "Awaiting payment on delivery"})
                  .toJson()
                  .dump(),
              R"({"kind":"sale","amount":40.0,"gateway":"cash_on_delivery","status":"pending",)"
              R"("message":"Awaiting payment on delivery"})");
}
