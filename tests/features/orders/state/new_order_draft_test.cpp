// The catalogue rules of hand-entered orders: which variant may be sold at the order's
// location, its stock label, and how a picked variant becomes a line.

#include "features/orders/state/new_order_draft.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

VariantModel newOrderDraftVariant(Json extra)
{
    Json variant = {{"id", "v-1"}, {"title", "Red"}, {"price", 12.5}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        variant[it.key()] = it.value();
    return VariantModel::fromJson(variant);
}

} // namespace

TEST(NewOrderDraftTest, StockLabelsAndSellabilityReadTheLocationsFigures)
{
    struct Case {
        const char *name;
        Json variant;
        const char *label;
        bool sellable;
    };
    const Case cases[] = {
        {"backorder with no stock",
         {{"inventory_policy", "continue"}, {"location_inventory_quantity", 0}},
         "Backorder OK",
         true},
        {"no figure for the location",
         {{"inventory_policy", "deny"}, {"inventory_quantity", 40}, {"in_stock", true}},
         "Stock unknown at this location",
         false},
        {"counted stock", {{"location_inventory_quantity", 12}}, "12 in stock", true},
        {"counted none", {{"location_inventory_quantity", 0}}, "Out of stock", false},
        {"weighed stock",
         {{"sell_by_weight", true},
          {"inventory_selling_quantity", 2.5},
          {"inventory_selling_unit_code", "kg"}},
         "2.500 kg in stock",
         true},
        {"weighed none",
         {{"sell_by_weight", true},
          {"inventory_selling_quantity", 0},
          {"inventory_selling_unit_code", "kg"}},
         "Out of stock (kg)",
         false},
    };
    for (const Case &c : cases) {
        const VariantModel variant = newOrderDraftVariant(c.variant);
        EXPECT_EQ(newOrderStockLabel(variant), QString::fromUtf8(c.label)) << c.name;
        EXPECT_EQ(newOrderVariantSellable(variant), c.sellable) << c.name;
    }
    EXPECT_EQ(newOrderStockLabel(std::nullopt), std::nullopt);
}

TEST(NewOrderDraftTest, APickedVariantBecomesALineTitledByItsProductAndVariant)
{
    const ProductModel product = ProductModel::fromJson(
        {{"id", "p-1"},
         {"title", "Tee"},
         {"images", Json::array({{{"id", "i-1"}, {"src", "https://img/1.png"}}})},
         {"variants",
          Json::array({{{"id", "v-a"}, {"title", "Small"}, {"price", 10}},
                       {{"id", "v-b"}, {"title", "Large"}, {"price", 12}, {"sku", "TEE-L"}}})}});
    EXPECT_FALSE(newOrderProductSellable(product));
    const NewOrderLine line = newOrderProductLine(product, product.variants()[1]);
    EXPECT_EQ(line.title, QStringLiteral("Tee — Large"));
    EXPECT_EQ(line.sku, QStringLiteral("TEE-L"));
    EXPECT_EQ(line.priceCents, 1200);
    EXPECT_EQ(line.qty, 1);
    EXPECT_EQ(line.imageUrls, QStringList{QStringLiteral("https://img/1.png")});
    EXPECT_TRUE(line.taxable) << "the catalogue's default";
    EXPECT_EQ(newOrderQuantityText(1), QStringLiteral("1"));
    EXPECT_EQ(newOrderQuantityText(1.5), QStringLiteral("1.500"));
}
