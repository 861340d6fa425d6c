// Cart lines and the cart: amounts, limits, the line JSON, the order-line body, equality.

#include "data/models/sale/cart_state.h"
#include "data/models/sale/cart_state_json.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <limits>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

VariantModel cartStateVariant(VariantModel::Fields f)
{
    if (f.id.isEmpty())
        f.id = QStringLiteral("v1");
    if (f.title.isEmpty())
        f.title = QStringLiteral("Default Title");
    return VariantModel(std::move(f));
}

CartItem cartStateLine(CartItem::Fields f)
{
    if (f.id.isEmpty())
        f.id = QStringLiteral("l1");
    return CartItem(std::move(f));
}

const VariantModel kCartStateApplesPerKg = cartStateVariant({.productId = QStringLiteral("p1"),
                                                             .priceCents = 1000,
                                                             .weightUnit = QStringLiteral("kg"),
                                                             .soldByWeight = true});
const VariantModel kCartStateRopePerMetre =
    cartStateVariant({.productId = QStringLiteral("p2"),
                      .priceCents = 400,
                      .soldByUnit = true,
                      .sellingUnitCode = QStringLiteral("m")});

struct CartLineAmountCase {
    const char *name;
    CartItem item;
    double subtotal;
    double total;
    QString displayQuantity;
};

TEST(CartItemTest, LineAmountsFollowHowTheLineIsSold)
{
    const CartLineAmountCase cases[] = {
        {"by the piece", cartStateLine({.priceCents = 250, .quantity = 3, .discountCents = 100}),
         7.5, 6.5, "3"},
        {"weighed",
         toWeightBasedCartItem(kCartStateApplesPerKg, "Apples", {}, "kg", Money::fromReal(10.0),
                               0.5),
         5.0, 5.0, "0.500 kg"},
        // Sold by unit without an entered amount: the price covers the line whatever the
        // quantity.
        {"by unit, no amount", toCartItem(kCartStateRopePerMetre, "Rope", {}, 3), 4.0, 4.0, "3"},
        {"weighed, no weight",
         cartStateLine({.priceCents = 300, .quantity = 2, .soldByWeight = true}), 6.0, 6.0, "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.item.subtotal().toReal(), c.subtotal);
        EXPECT_DOUBLE_EQ(c.item.total().toReal(), c.total);
        EXPECT_EQ(c.item.displayQuantity(), c.displayQuantity);
    }
}

TEST(CartStateTest, SumsInCentsAndTaxesEachLineOnItsSubtotal)
{
    const CartItem piece = cartStateLine({.priceCents = 250, .quantity = 3, .discountCents = 100});
    const CartState cart({.items = {piece}, .discountAmountCents = 50});
    EXPECT_EQ(cart.subtotalCents(), 750);
    EXPECT_EQ(cart.totalDiscountCents(), 150);
    EXPECT_EQ(cart.discountedSubtotalCents(), 600);
    EXPECT_EQ(cart.taxAmountCents(), 65) << "the order discount is not taken off";
    EXPECT_EQ(cart.totalCents(), 665);
    EXPECT_EQ(cart.totalCents(), 665);
    EXPECT_EQ(cart.totalItems(), 3);

    // A unit-priced line of quantity 3 is taxed on its price once, not price × quantity.
    const CartState rope({.items = {toCartItem(kCartStateRopePerMetre, "Rope", {}, 3)}});
    EXPECT_EQ(rope.taxAmountCents(), 40);

    const CartState shippingOnly(
        {.shippingMethod = SelectedShippingMethod({.title = "Courier", .priceCents = 500})});
    EXPECT_EQ(shippingOnly.subtotalCents(), 0);
    EXPECT_EQ(shippingOnly.totalCents(), 500);
    EXPECT_EQ(CartState().customerDisplayName(), "Walk-in Customer");
}

TEST(CartItemTest, WeighedLineOrderBody)
{
    const CartItem line = toWeightBasedCartItem(kCartStateApplesPerKg, "Apples", {}, "kg",
                                                Money::fromReal(10.0), 0.5);
    EXPECT_EQ(line.priceCents(), 500);
    EXPECT_EQ(line.quantity(), 1);
    EXPECT_TRUE(line.id().endsWith("_v1_weight"));
    const Json expected = Json::parse(R"({"variant_id":"v1","quantity":0.5,"price":10.0,
        "sold_by_unit":true,"entered_quantity":0.5,"entered_unit_code":"kg",
        "price_unit_code":"kg","unit_price":10.0,
        "sold_by_weight":true,"weight_value":0.5,"weight_unit":"kg"})");
    EXPECT_EQ(line.toOrderLinePayload(), expected);
}

TEST(CartItemTest, OrderBodyKeysByLineKind)
{
    const CartItem custom = cartStateLine({.id = "custom_1",
                                           .title = "Gift wrap",
                                           .priceCents = 200,
                                           .quantity = 1,
                                           .discountCents = -100,
                                           .priceOverrideReason = "blue paper",
                                           .isCustom = true});
    EXPECT_EQ(custom.toOrderLinePayload(), Json::parse(R"({"quantity":1,"is_custom":true,
        "title":"Gift wrap","taxable":true,"requires_shipping":true,"price":2.0})"))
        << "no variant, no discount, no note; display fields without asking";

    const CartItem overridden = cartStateLine({.variantId = "v9",
                                               .productId = "p9",
                                               .title = "Tea",
                                               .variantTitle = "",
                                               .sku = "T-1",
                                               .priceCents = 800,
                                               .quantity = 2,
                                               .discountCents = 100,
                                               .originalPriceCents = 1000,
                                               .batchId = "b1"});
    EXPECT_EQ(overridden.toOrderLinePayload(true), Json::parse(R"({"variant_id":"v9",
        "quantity":2,"discount":1.0,"batch_id":"b1","product_id":"p9","title":"Tea",
        "sku":"T-1","taxable":true,"requires_shipping":true,"price":8.0,
        "original_price":10.0,"price_override_reason":null})"));
}

TEST(CartItemTest, StockLimits)
{
    const auto limited = [](std::optional<double> available, std::optional<QString> policy) {
        return cartStateLine({.priceCents = 100,
                              .quantity = 1,
                              .inventoryPolicy = policy,
                              .availableQuantity = available});
    };
    EXPECT_EQ(limited(2.7, {}).maxCartQuantity(), 2);
    EXPECT_EQ(limited(-0.5, {}).maxCartQuantity(), -1);
    EXPECT_FALSE(limited(-0.5, {}).canSetQuantity(1));
    EXPECT_TRUE(limited(2.0, {}).canSetQuantity(2));
    EXPECT_FALSE(limited(2.0, {}).canSetQuantity(3));
    EXPECT_EQ(limited(2.0, "continue").maxCartQuantity(), std::nullopt);
    EXPECT_EQ(limited(std::nullopt, {}).maxCartQuantity(), std::nullopt);
    EXPECT_EQ(limited(1e300, {}).maxCartQuantity(), std::nullopt) << "more than a line holds";
    EXPECT_TRUE(limited(1e300, {}).canSetQuantity(5));
    EXPECT_FALSE(limited(-1e300, {}).canSetQuantity(1));

    const VariantModel scarce = cartStateVariant(
        {.priceCents = 1000, .inventorySellingQuantity = 1.25, .soldByWeight = true});
    const CartItem weighed =
        toWeightBasedCartItem(scarce, "Cheese", {}, "kg", Money::fromReal(10.0), 1.0);
    EXPECT_EQ(weighed.maxCartQuantity(), std::nullopt);
    EXPECT_TRUE(weighed.canSellEnteredQuantity(1.25));
    EXPECT_FALSE(weighed.canSellEnteredQuantity(1.26));
    EXPECT_FALSE(weighed.canSellEnteredQuantity(std::nan("")));
    EXPECT_TRUE(
        toWeightBasedCartItem(kCartStateApplesPerKg, "A", {}, "kg", Money::fromReal(1.0), 1.0)
            .canSellEnteredQuantity(1e9))
        << "no available amount recorded";
}

TEST(CartItemTest, JsonWritesEveryKeyAndReadsBackEqual)
{
    const CartItem line = cartStateLine(
        {.variantId = "v1", .productId = "p1", .title = "Tea", .priceCents = 250, .quantity = 3});
    const Json written = line.toJson();
    ASSERT_EQ(written.size(), 32u);
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_EQ((--written.end()).key(), "requires_shipping");
    EXPECT_TRUE(fieldOf(written, "sku").is_null());
    EXPECT_TRUE(fieldOf(written, "properties").is_null());
    EXPECT_TRUE(fieldOf(written, "quantity").is_number_integer());
    EXPECT_EQ(CartItem::fromJson(written), line);
}

TEST(CartItemTest, ReadingIsStrictAboutTypes)
{
    const auto read = [](const char *changes) {
        Json line = Json::parse(R"({"id":"l1","variant_id":"v1","product_id":"p1",
                                    "title":"Tea","price":2.5,"quantity":1})");
        line.update(Json::parse(changes));
        return CartItem::fromJson(line);
    };
    EXPECT_EQ(read(R"({"quantity":2.9})").quantity(), 2);
    EXPECT_EQ(read(R"({"price":3})").priceCents(), 300);
    EXPECT_EQ(read(R"({"discount":null,"taxable":null})").discountCents(), 0);
    EXPECT_TRUE(read(R"({"taxable":null})").taxable());
    EXPECT_TRUE(read(R"({"weight":2})").weight().has_value());

    const char *unreadable[] = {
        R"({"price":"2.5"})",
        R"({"quantity":"1"})",
        R"({"id":null})",
        R"({"weight":"0.5"})",
        R"({"sku":5})",
        R"({"taxable":"yes"})",
        R"({"properties":[1,2]})",
        R"({"discount":"1"})",
        // Beyond what a sale holds: the sums could not take them.
        R"({"price":1e17})",
        R"({"price":-1e300})",
        R"({"discount":-1e17})",
        R"({"quantity":9223372036854775807})",
        R"({"quantity":-1000001})",
    };
    for (const char *changes : unreadable)
        EXPECT_THROW(read(changes), RecordFormatException) << changes;
    Json missingId = read("{}").toJson();
    missingId.erase("id");
    EXPECT_THROW(CartItem::fromJson(missingId), RecordFormatException);
}

// A cart saved on the device holds its amounts as reals, also ones with digits past the cent
// (a weighed line's price was amount × unit price); it reads into cents once.
TEST(CartStateTest, ASavedCartOfRealsReadsIntoCents)
{
    const Json saved = Json::parse(R"({"items": [
        {"id": "l1", "variant_id": "v1", "product_id": "p1", "title": "Tea", "price": 12.5,
         "quantity": 2, "discount": 0.125, "original_price": 14.999},
        {"id": "l2", "variant_id": "v2", "product_id": "p2", "title": "Apples",
         "price": 4.1625, "quantity": 1, "sold_by_weight": true, "sold_by_unit": true,
         "weight": 0.333, "unit_price": 12.5, "entered_quantity": 0.333}],
        "discountAmount": 1.004, "taxRate": 0})");
    const CartState cart = cartStateFromMap(saved);
    ASSERT_EQ(cart.items().size(), 2);
    const CartItem &tea = cart.items().at(0);
    EXPECT_EQ(tea.priceCents(), 1250);
    EXPECT_EQ(tea.discountCents(), 13);
    EXPECT_EQ(tea.originalPriceCents(), 1500);
    const CartItem &apples = cart.items().at(1);
    EXPECT_EQ(apples.priceCents(), 416);
    EXPECT_EQ(apples.unitPriceCents(), 1250);
    EXPECT_EQ(apples.subtotalCents(), 416) << "0.333 kg at 12.50";
    EXPECT_EQ(cart.discountAmountCents(), 100);
    EXPECT_EQ(cart.subtotalCents(), 2916);
    EXPECT_EQ(cart.totalCents(), 2916 - 13 - 100);

    // Written back as the real of the cents, and read again unchanged.
    const Json written = cartStateToMap(cart);
    EXPECT_EQ(fieldOf(fieldOf(written, "items")[1], "price"), 4.16);
    EXPECT_EQ(fieldOf(written, "discountAmount"), 1.0);
    EXPECT_EQ(cartStateFromMap(written), cart);

    // A line priced below 0 is refused as the holder would refuse it.
    Json negative = saved;
    negative["items"][0]["price"] = -50;
    EXPECT_THROW(cartStateFromMap(negative), RecordFormatException);
    // So is one whose discount is more than the line (two at 12.50): it would total below 0.
    Json free = saved;
    free["items"][0]["discount"] = 25.0;
    EXPECT_EQ(cartStateFromMap(free).items().at(0).totalCents(), 0);
    Json beyond = saved;
    beyond["items"][0]["discount"] = 25.01;
    EXPECT_THROW(cartStateFromMap(beyond), RecordFormatException);
}

TEST(CartStateTest, SumsBeyondTheRangeSaturateAndAreReported)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    const auto cartOf = [](std::initializer_list<CartItem::Fields> lines) {
        QList<CartItem> items;
        for (CartItem::Fields f : lines) {
            f.id = QString::number(items.size());
            items.append(CartItem(std::move(f)));
        }
        return CartState({.items = items});
    };
    const CartState huge = cartOf({{.priceCents = toCents(1e17), .quantity = 100},
                                   {.priceCents = toCents(1e17), .quantity = 100}});
    EXPECT_EQ(huge.subtotalCents(), most);
    EXPECT_EQ(huge.totalCents(), most);
    EXPECT_EQ(cartAmountProblem(huge), "A line's amount is beyond 1000000000.00");

    const CartState discounted =
        cartOf({{.priceCents = 100, .quantity = 1, .discountCents = toCents(-1e17)},
                {.priceCents = 100, .quantity = 1, .discountCents = toCents(-1e17)}});
    EXPECT_EQ(discounted.itemsDiscountCents(), least);
    EXPECT_EQ(discounted.discountedSubtotalCents(), most);

    const CartState infinite = cartOf({{.priceCents = 200, .quantity = 1},
                                       {.priceCents = toCents(1e300), .quantity = 10'000'000'000}});
    EXPECT_EQ(infinite.subtotalCents(), most) << "an infinite line is out of range, not 0";

    const CartState many =
        cartOf({{.priceCents = 100, .quantity = most}, {.priceCents = 100, .quantity = 1}});
    EXPECT_EQ(many.totalItems(), most);
    EXPECT_EQ(cartAmountProblem(many), "A line's quantity must be from 1 to 1000000");

    const CartState fine = cartOf({{.priceCents = toCents(1e9), .quantity = 1}});
    EXPECT_EQ(fine.subtotalCents(), 100'000'000'000);
    EXPECT_EQ(cartAmountProblem(fine), "The sale's total would be beyond 1000000000.00")
        << "the flat-rate tax takes it past the range";
    EXPECT_EQ(
        cartAmountProblem(cartOf({{.priceCents = toCents(1e9), .quantity = 1, .taxable = false}})),
        std::nullopt);
}

TEST(CartStateTest, EqualityAndHashFollowTheValues)
{
    const CartItem a =
        cartStateLine({.id = "a",
                       .priceCents = 100,
                       .quantity = 1,
                       .properties = CartLineProperties(Json::parse(R"({"x":1,"y":[1,2]})"))});
    const CartItem aReordered =
        cartStateLine({.id = "a",
                       .priceCents = 100,
                       .quantity = 1,
                       .properties = CartLineProperties(Json::parse(R"({"y":[1,2],"x":1.0})"))});
    const CartItem b = cartStateLine({.id = "b", .priceCents = 200, .quantity = 1});
    EXPECT_EQ(a, aReordered);
    EXPECT_EQ(a.hash(), aReordered.hash());

    const CartState first({.items = {a, b}});
    const CartState same({.items = {aReordered, b}});
    const CartState swapped({.items = {b, a}});
    EXPECT_EQ(first, same);
    EXPECT_EQ(first.hash(), same.hash());
    EXPECT_NE(first, swapped);
    EXPECT_TRUE(first.toString().startsWith("CartState(items: [CartItem(id: a"));
}

TEST(CartItemTest, DisplayTitleSkipsTheDefaultVariant)
{
    for (const char *variantTitle : {"Default Title", ""})
        EXPECT_EQ(
            cartStateLine(
                {.title = "Tea", .variantTitle = variantTitle, .priceCents = 100, .quantity = 1})
                .displayTitle(),
            "Tea");
    EXPECT_EQ(
        cartStateLine({.title = "Tea", .variantTitle = "Large", .priceCents = 100, .quantity = 1})
            .displayTitle(),
        "Tea - Large");
}

TEST(CartItemTest, LinesMadeTogetherNeverShareAnId)
{
    QSet<QString> ids;
    for (int i = 0; i < 200; ++i)
        ids.insert(toCartItem(kCartStateRopePerMetre, "Rope", {}, 1).id());
    EXPECT_EQ(ids.size(), 200);
}

} // namespace
