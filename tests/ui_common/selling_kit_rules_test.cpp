// The widget-free rules of the selling widgets: layout widths, keypad text, stepper bounds,
// grid sizing, what a product tile says, and the gesture trackers.

#include "ui_common/decimal_keypad.h"
#include "ui_common/product_tile.h"
#include "ui_common/quantity_stepper.h"
#include "ui_common/touch_gestures.h"
#include "ui_common/width_class.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

ProductModel sellingKitProduct(Json variant, Json extra = Json::object())
{
    Json p{{"id", "p1"}, {"title", "Milk"}, {"status", "active"}, {"price_min", 9.0}};
    if (!variant.is_null()) {
        variant["title"] = "Default";
        p["variants"] = Json::array({variant});
    }
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p[it.key()] = it.value();
    return ProductModel::fromJson(p);
}

} // namespace

TEST(SellingKitRules, WidthClassesSplitAt600_900_1200)
{
    const std::pair<int, WidthClass> cases[] = {
        {0, WidthClass::phone},
        {599, WidthClass::phone},
        {600, WidthClass::tablet},
        {899, WidthClass::tablet},
        {900, WidthClass::compactDesktop},
        {1199, WidthClass::compactDesktop},
        {1200, WidthClass::desktop},
        {2560, WidthClass::desktop},
    };
    for (const auto &[width, expected] : cases)
        EXPECT_EQ(widthClassFor(width), expected) << width;
    EXPECT_FALSE(isDesktop(widthClassFor(899)));
    EXPECT_TRUE(isDesktop(widthClassFor(900)));
}

TEST(SellingKitRules, KeypadKeysKeepANumberWithinTheAllowedDecimals)
{
    struct Case {
        const char *text;
        const char *key; // a digit, "." or "<" for backspace
        int decimals;
        const char *expected;
    };
    const Case cases[] = {
        {"", "5", 2, "5"},          {"0", "5", 2, "5"},         {"0", "0", 2, "0"},
        {"", ".", 2, "0."},         {"12", ".", 2, "12."},      {"12.", ".", 2, "12."},
        {"12.3", "4", 2, "12.34"},  {"12.34", "5", 2, "12.34"}, {"0.5", "0", 3, "0.50"},
        {"0.500", "1", 3, "0.500"}, {"7", ".", 0, "7"},         {"123456789", "1", 2, "123456789"},
        {"12.5", "<", 2, "12."},    {"", "<", 2, ""},           {"0.", "3", 2, "0.3"},
    };
    for (const Case &c : cases) {
        const DecimalKeypadRules rules{.maxDecimals = c.decimals};
        const QString text = QString::fromLatin1(c.text);
        const char key = c.key[0];
        QString got;
        if (key == '.')
            got = keypadAppendPoint(text, rules);
        else if (key == '<')
            got = keypadBackspace(text);
        else
            got = keypadAppendDigit(text, key - '0', rules);
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.text << " + " << c.key;
    }
}

TEST(SellingKitRules, StepperBounds)
{
    const QuantityBounds open;
    EXPECT_FALSE(open.canDecrease(1));
    EXPECT_TRUE(open.canDecrease(2));
    EXPECT_TRUE(open.canIncrease(100000));
    EXPECT_EQ(open.clamp(0), 1);
    EXPECT_EQ(open.clamp(-5), 1);

    const QuantityBounds capped{.minimum = 1, .maximum = 3};
    EXPECT_TRUE(capped.canIncrease(2));
    EXPECT_FALSE(capped.canIncrease(3));
    EXPECT_EQ(capped.clamp(9), 3);
    EXPECT_EQ((QuantityBounds{.minimum = 2, .maximum = 1}.clamp(5)), 2);
}

TEST(SellingKitRules, GridSizingFollowsTheWidthItIsGiven)
{
    const ProductGridMetrics narrow = productGridMetrics(500);
    EXPECT_TRUE(narrow.compact);
    EXPECT_EQ(narrow.gap, 8);
    EXPECT_EQ(narrow.columns, 4); // no tile wider than 150
    EXPECT_LE(narrow.tileWidth, 150);
    EXPECT_EQ(narrow.tileHeight, int(std::lround(narrow.tileWidth / 0.65)));
    EXPECT_EQ(narrow.columns * narrow.tileWidth + (narrow.columns - 1) * narrow.gap <= 500, true);

    const ProductGridMetrics wide = productGridMetrics(700);
    EXPECT_FALSE(wide.compact);
    EXPECT_EQ(wide.gap, 12);
    EXPECT_LE(wide.tileWidth, 180);
    EXPECT_EQ(wide.tileHeight, int(std::lround(wide.tileWidth / 0.7)));
    EXPECT_EQ(productGridMetrics(100).columns, 1);
}

TEST(SellingKitRules, TileStockLineAndSellable)
{
    struct Case {
        const char *name;
        Json variant;
        bool outOfStock;
        bool showsStock;
        const char *stockText;
        TileStockTone tone;
        const char *priceText = "USD 5.00";
    };
    const Case cases[] = {
        {"ten shown",
         {{"id", "v"}, {"price", 5}, {"inventory_quantity", 10}},
         false,
         true,
         "10",
         TileStockTone::muted},
        {"eleven hidden",
         {{"id", "v"}, {"price", 5}, {"inventory_quantity", 11}},
         false,
         false,
         "",
         TileStockTone::muted},
        {"three low",
         {{"id", "v"}, {"price", 5}, {"inventory_quantity", 3}},
         false,
         true,
         "3",
         TileStockTone::low},
        {"none left",
         {{"id", "v"}, {"price", 5}, {"inventory_quantity", 0}, {"location_inventory_quantity", 0}},
         true,
         false,
         "",
         TileStockTone::muted},
        {"oversell at zero",
         {{"id", "v"}, {"price", 5}, {"inventory_quantity", 0}, {"inventory_policy", "continue"}},
         false,
         true,
         "Oversell",
         TileStockTone::oversell},
        {"oversell above ten",
         {{"id", "v"}, {"price", 5}, {"inventory_quantity", 40}, {"inventory_policy", "continue"}},
         false,
         true,
         "40",
         TileStockTone::muted},
        {"weighed",
         {{"id", "v"},
          {"price", 5},
          {"sell_by_weight", true},
          {"inventory_selling_quantity", 2.5},
          {"inventory_selling_unit_code", "kg"}},
         false,
         true,
         "2.500 kg",
         TileStockTone::low,
         "USD 5.00/kg"},
        {"location unknown uses the flag",
         {{"id", "v"}, {"price", 5}, {"inventory_quantity", 0}, {"in_stock", true}},
         false,
         true,
         "0",
         TileStockTone::low},
    };
    for (const Case &c : cases) {
        const ProductTileFacts facts =
            productTileFacts(sellingKitProduct(c.variant), QStringLiteral("USD"));
        EXPECT_EQ(facts.outOfStock, c.outOfStock) << c.name;
        EXPECT_EQ(facts.showsStock, c.showsStock) << c.name;
        EXPECT_EQ(facts.stockText, QString::fromLatin1(c.stockText)) << c.name;
        if (c.showsStock) {
            EXPECT_EQ(facts.stockTone, c.tone) << c.name;
        }
        EXPECT_EQ(facts.priceText, QString::fromLatin1(c.priceText)) << c.name;
    }
}

TEST(SellingKitRules, AMeasuredTileIsPricedPerItsUnit)
{
    struct Case {
        const char *name;
        Json variant;
        const char *priceText;
    };
    const Case cases[] = {
        {"weighed per kg",
         {{"id", "v"}, {"price", 120}, {"sell_by_weight", true}},
         "MVR 120.00/kg"},
        {"weighed with its unit price",
         {{"id", "v"},
          {"price", 30},
          {"sell_by_weight", true},
          {"weight_unit_price", 120},
          {"weight_unit", "kg"}},
         "MVR 120.00/kg"},
        {"weighed per 100 g",
         {{"id", "v"}, {"price", 4.5}, {"sell_by_weight", true}, {"price_unit_code", "100g"}},
         "MVR 4.50/100g"},
        {"sold by the metre",
         {{"id", "v"}, {"price", 15}, {"sell_by_unit", true}, {"price_unit_code", "m"}},
         "MVR 15.00/m"},
        {"counted", {{"id", "v"}, {"price", 15}}, "MVR 15.00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(productTileFacts(sellingKitProduct(c.variant), QStringLiteral("MVR")).priceText,
                  QString::fromLatin1(c.priceText))
            << c.name;
    }
}

TEST(SellingKitRules, TilePriceStockAndLiveQuantity)
{
    // No variant: priceMin, out of stock.
    const ProductTileFacts bare = productTileFacts(sellingKitProduct(nullptr), QString());
    EXPECT_EQ(bare.priceText, QStringLiteral("MVR 9.00"));
    EXPECT_TRUE(bare.outOfStock);

    // Live stock wins over the record, and a fraction has three decimals.
    const ProductModel counted =
        sellingKitProduct({{"id", "v"},
                           {"price", 5},
                           {"inventory_quantity", 50},
                           {"location_inventory_quantity", 50}},
                          {{"images", Json::array({{{"id", "i"}, {"src", "http://img/1.png"}}})}});
    const LiveAvailability live = [](const VariantModel &) { return std::optional<double>(2.5); };
    const ProductTileFacts liveFacts = productTileFacts(counted, QStringLiteral("MVR"), live);
    EXPECT_EQ(liveFacts.stockText, QStringLiteral("2.500"));
    EXPECT_EQ(liveFacts.imageUrl, QStringLiteral("http://img/1.png"));
    const LiveAvailability none = [](const VariantModel &) { return std::optional<double>(0); };
    EXPECT_TRUE(productTileFacts(counted, QString(), none).outOfStock);

    // Two variants: never a stock line, sellable when either is.
    Json two{{"id", "p"},
             {"title", "Shirt"},
             {"variants", Json::array({{{"id", "a"},
                                        {"title", "S"},
                                        {"price", 7},
                                        {"inventory_quantity", 0},
                                        {"location_inventory_quantity", 0}},
                                       {{"id", "b"},
                                        {"title", "M"},
                                        {"price", 8},
                                        {"inventory_quantity", 2},
                                        {"location_inventory_quantity", 2}}})}};
    const ProductTileFacts shirt = productTileFacts(ProductModel::fromJson(two), QString());
    EXPECT_FALSE(shirt.outOfStock);
    EXPECT_FALSE(shirt.showsStock);
    EXPECT_EQ(shirt.priceText, QStringLiteral("MVR 7.00"));
}

TEST(SellingKitRules, GestureTrackers)
{
    SwipeToDeleteTracker swipe(300);
    swipe.moveTo(40);
    EXPECT_EQ(swipe.offset(), 0); // towards the end: nothing moves
    swipe.moveTo(-100);
    EXPECT_FALSE(swipe.shouldDelete(-100));
    EXPECT_TRUE(swipe.shouldDelete(-800)); // a fling
    swipe.moveTo(-120);
    EXPECT_TRUE(swipe.shouldDelete(0));
    swipe.moveTo(-900);
    EXPECT_EQ(swipe.offset(), -300);

    DragDismissTracker drag;
    drag.moveBy(100);
    EXPECT_FALSE(drag.shouldDismiss(100));
    EXPECT_TRUE(drag.shouldDismiss(701));
    EXPECT_NEAR(drag.backdropFactor(), 1 - 0.6 * 100 / 120.0, 1e-9);
    drag.moveBy(30);
    EXPECT_TRUE(drag.shouldDismiss(0));
    EXPECT_NEAR(drag.backdropFactor(), 0.4, 1e-9);
    drag.moveBy(1000);
    EXPECT_EQ(drag.offset(), 600);
    drag.reset();
    drag.moveBy(-500);
    EXPECT_EQ(drag.offset(), -80);
    EXPECT_EQ(drag.backdropFactor(), 1.0);

    VelocityTracker velocity;
    velocity.add({0, 0}, 0);
    velocity.add({0, 50}, 50'000);
    EXPECT_NEAR(velocity.velocity().y(), 1000, 1e-6);
    velocity.add({0, 60}, 500'000); // older samples fall out of the window
    EXPECT_NEAR(velocity.velocity().y(), 10 / 0.45, 1e-6);

    EXPECT_FALSE(pullShouldRefresh(79));
    EXPECT_TRUE(pullShouldRefresh(80));
}
