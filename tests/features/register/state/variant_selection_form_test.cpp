// The variant sheet's choices: the first variant standing chosen even when it cannot be sold,
// what each tile says about its stock, the total and the add button.

#include "features/register/state/variant_selection_form.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

VariantModel variantSheetVariant(VariantModel::Fields fields)
{
    if (fields.title.isEmpty())
        fields.title = fields.id;
    return VariantModel(std::move(fields));
}

ProductModel variantSheetProduct(QList<VariantModel> variants)
{
    return ProductModel({.id = "shirt", .title = "Linen shirt", .variants = std::move(variants)});
}

} // namespace

TEST(VariantSelectionForm, TheFirstVariantStandsChosenEvenOutOfStockButOnlyInStockTilesTake)
{
    VariantSelectionForm form(
        variantSheetProduct(
            {variantSheetVariant({.id = "s", .priceCents = 1000, .inStock = false}),
             variantSheetVariant({.id = "m", .priceCents = 1250, .inventoryQuantity = 4})}),
        QString());
    ASSERT_TRUE(form.selected());
    EXPECT_EQ(form.selected()->id(), "s");
    EXPECT_EQ(form.quantity(), 1);
    EXPECT_FALSE(form.canAdd());
    EXPECT_EQ(form.addLabel(false), "Out of Stock");
    EXPECT_FALSE(form.result());
    const QList<VariantTileView> tiles = form.tiles();
    EXPECT_TRUE(tiles[0].selected);
    EXPECT_TRUE(tiles[0].outOfStock);
    EXPECT_EQ(tiles[0].badge, "Out of stock");
    EXPECT_EQ(tiles[1].badge, "4 in stock");

    EXPECT_FALSE(form.select("s"));
    EXPECT_FALSE(form.select("unknown"));
    form.increment();
    form.increment();
    EXPECT_TRUE(form.select("m"));
    // The quantity stays across a change of variant.
    EXPECT_EQ(form.quantity(), 3);
    EXPECT_EQ(form.totalText(), "MVR 37.50");
    EXPECT_TRUE(form.canAdd());
    EXPECT_EQ(form.addLabel(false), "Add to Cart");
    EXPECT_EQ(form.addLabel(true), "Add");
    const std::optional<VariantSelectionResult> result = form.result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->variant.id(), "m");
    EXPECT_EQ(result->quantity, 3);
}

TEST(VariantSelectionForm, StepperNeverGoesBelowOneAndHasNoUpperLimit)
{
    VariantSelectionForm form(variantSheetProduct({variantSheetVariant(
                                  {.id = "a", .priceCents = 200, .inventoryQuantity = 1})}),
                              QStringLiteral("USD"));
    EXPECT_FALSE(form.canDecrement());
    form.decrement();
    EXPECT_EQ(form.quantity(), 1);
    for (int i = 0; i < 5; ++i)
        form.increment();
    EXPECT_EQ(form.quantity(), 6);
    EXPECT_TRUE(form.canDecrement());
    EXPECT_TRUE(form.canAdd());
    EXPECT_EQ(form.totalText(), "USD 12.00");
}

TEST(VariantSelectionForm, WithoutVariantsNothingIsChosenAndTheTotalIsZero)
{
    VariantSelectionForm form(variantSheetProduct({}), QString());
    EXPECT_EQ(form.variantCountText(), "0 variants");
    EXPECT_TRUE(form.tiles().isEmpty());
    EXPECT_FALSE(form.selected());
    EXPECT_EQ(form.totalText(), "MVR 0.00");
    EXPECT_FALSE(form.canAdd());
    EXPECT_EQ(form.addLabel(false), "Add to Cart");
}

TEST(VariantSelectionForm, TileStockFollowsTheLocationLevelsWhenLoaded)
{
    struct Case {
        const char *name;
        VariantModel variant;
        VariantStockLevels stock;
        const char *badge;
        bool outOfStock;
        bool canAdd;
    };
    const Case cases[] = {
        {"oversell at zero",
         variantSheetVariant({.id = "v", .inventoryQuantity = 0, .inventoryPolicy = "continue"}),
         {},
         "Oversell allowed",
         false,
         true},
        {"location level over the record",
         variantSheetVariant({.id = "v", .inventoryQuantity = 9, .locationInventoryQuantity = 5}),
         {.loaded = true, .available = {{"v", 2.5}}},
         "2.500 in stock",
         false,
         true},
        {"location level of zero",
         variantSheetVariant({.id = "v", .inventoryQuantity = 9}),
         {.loaded = true, .available = {{"v", 0}}},
         "Out of stock",
         true,
         false},
        {"no level: the in-stock flag",
         variantSheetVariant({.id = "v", .inventoryQuantity = 0, .locationInventoryQuantity = 3}),
         {.loaded = true, .available = {}},
         "3 in stock",
         false,
         true},
        {"levels not loaded ignore them",
         variantSheetVariant({.id = "v", .inventoryQuantity = 7}),
         {.loaded = false, .available = {{"v", 0}}},
         "7 in stock",
         false,
         true},
        // The tile reads the selling stock, the button the location level.
        {"weighed: selling stock",
         variantSheetVariant({.id = "v",
                              .inventorySellingQuantity = 2.5,
                              .inventorySellingUnitCode = "kg",
                              .soldByWeight = true}),
         {.loaded = true, .available = {{"v", 0}}},
         "2.500 kg in stock",
         false,
         false},
        {"weighed: nothing to sell",
         variantSheetVariant({.id = "v", .soldByWeight = true}),
         {},
         "Out of stock",
         true,
         true},
    };
    for (const Case &c : cases) {
        VariantSelectionForm form(variantSheetProduct({c.variant}), QString(), c.stock);
        const VariantTileView tile = form.tiles().first();
        EXPECT_EQ(tile.badge, c.badge) << c.name;
        EXPECT_EQ(tile.outOfStock, c.outOfStock) << c.name;
        EXPECT_EQ(tile.badgeTone == VariantTileView::BadgeTone::outOfStock, c.outOfStock) << c.name;
        EXPECT_EQ(form.canAdd(), c.canAdd) << c.name;
    }
}

TEST(VariantSelectionForm, TileTextsAndSheetShape)
{
    VariantSelectionForm form(
        variantSheetProduct(
            {variantSheetVariant({.id = "a",
                                  .title = "Small",
                                  .sku = "SH-S",
                                  .priceCents = 1000,
                                  .compareAtPriceCents = 1200}),
             variantSheetVariant({.id = "b", .priceCents = 1000, .compareAtPriceCents = 1000})}),
        QStringLiteral("USD"));
    const QList<VariantTileView> tiles = form.tiles();
    EXPECT_EQ(tiles[0].title, "Small");
    EXPECT_EQ(tiles[0].skuLine, "SKU: SH-S");
    EXPECT_EQ(tiles[0].price, "USD 10.00");
    EXPECT_EQ(tiles[0].compareAtPrice, "USD 12.00");
    EXPECT_TRUE(tiles[1].skuLine.isEmpty());
    EXPECT_TRUE(tiles[1].compareAtPrice.isEmpty());
    EXPECT_EQ(form.variantCountText(), "2 variants");

    EXPECT_TRUE(variantSheetShape({1280, 720}).landscape);
    EXPECT_FALSE(variantSheetShape({1280, 720}).compact);
    EXPECT_FALSE(variantSheetShape({390, 844}).landscape);
    EXPECT_TRUE(variantSheetShape({390, 844}).compact);
    EXPECT_FALSE(variantSheetShape({800, 800}).landscape);
}
