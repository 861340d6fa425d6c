// The bodies that create and change products: their keys, in order, and what they leave out.

#include "data/models/product_mutation_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

QStringList productBodyKeys(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

QStringList productBodyPresentKeys(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().is_null())
            keys << QString::fromStdString(it.key());
    }
    return keys;
}

} // namespace

TEST(ProductMutationModelTest, CreateBodyWritesEveryKeyInOrder)
{
    const CreateProductRequest request(CreateProductRequest::Fields{
        .title = QStringLiteral("Tea"),
        .status = ProductStatus::Archived,
        .tags = {QStringLiteral("hot")},
        .options = {ProductOptionInput({.name = QStringLiteral("Size"),
                                        .values = {QStringLiteral("S"), QStringLiteral("L")},
                                        .position = 1})},
        .variants = {CreateVariantInput({.priceCents = 250, .sku = QStringLiteral("T-S")})}});
    const Json body = request.toJson();
    EXPECT_EQ(productBodyKeys(body),
              (QStringList{"title", "description", "description_html", "vendor", "product_type",
                           "status", "tags", "options", "variants"}));
    EXPECT_EQ(fieldOf(body, "status"), "archived");
    EXPECT_EQ(fieldOf(body, "options")[0],
              (Json{{"name", "Size"}, {"values", {"S", "L"}}, {"position", 1}}));

    const Json variant = fieldOf(body, "variants")[0];
    EXPECT_EQ(productBodyKeys(variant), (QStringList{"price",
                                                     "cost_price",
                                                     "taxable",
                                                     "title",
                                                     "sku",
                                                     "barcode",
                                                     "plu_code",
                                                     "inventory_quantity",
                                                     "inventory_policy",
                                                     "option1",
                                                     "option2",
                                                     "option3",
                                                     "parent_variant_id",
                                                     "pack_quantity",
                                                     "sell_by_weight",
                                                     "sell_by_unit",
                                                     "weight_unit_price",
                                                     "weight_unit",
                                                     "selling_unit",
                                                     "tare_weight",
                                                     "base_unit_code",
                                                     "selling_unit_code",
                                                     "price_unit_code",
                                                     "unit_price",
                                                     "tare_value",
                                                     "tare_unit_code"}));
    EXPECT_TRUE(fieldOf(variant, "inventory_quantity").is_null()) << "no stock given";
    EXPECT_TRUE(fieldOf(variant, "parent_variant_id").is_null());
    EXPECT_TRUE(fieldOf(variant, "pack_quantity").is_null());
    EXPECT_TRUE(fieldOf(variant, "selling_unit").is_null());
    EXPECT_EQ(fieldOf(variant, "taxable"), true);
    EXPECT_EQ(fieldOf(variant, "sell_by_weight"), false);

    const Json bare = CreateProductRequest({.title = QStringLiteral("Bare")}).toJson();
    EXPECT_EQ(fieldOf(bare, "tags"), Json::array());
    EXPECT_EQ(fieldOf(bare, "variants"), Json::array());
    EXPECT_EQ(fieldOf(bare, "status"), "active");
}

TEST(ProductMutationModelTest, UpdateProductBodyNeverCarriesOptions)
{
    const Json body =
        UpdateProductRequest({.title = QStringLiteral("Tea"), .status = ProductStatus::Draft})
            .toJson();
    EXPECT_EQ(productBodyKeys(body),
              (QStringList{"title", "description", "description_html", "vendor", "product_type",
                           "status", "tags", "options"}));
    EXPECT_TRUE(fieldOf(body, "options").is_null());
    EXPECT_EQ(fieldOf(body, "status"), "draft");
}

TEST(ProductMutationModelTest, VariantBodiesLeaveOutAnAbsentCostModeAndPackagingCost)
{
    const Json plain =
        AddVariantRequest({.title = QStringLiteral("L"), .priceCents = 300}).toJson();
    EXPECT_EQ(productBodyKeys(plain), (QStringList{"title",
                                                   "price",
                                                   "sku",
                                                   "barcode",
                                                   "plu_code",
                                                   "compare_at_price",
                                                   "cost_price",
                                                   "taxable",
                                                   "inventory_quantity",
                                                   "inventory_policy",
                                                   "option1",
                                                   "option2",
                                                   "option3",
                                                   "parent_variant_id",
                                                   "pack_quantity",
                                                   "sell_by_weight",
                                                   "sell_by_unit",
                                                   "weight_unit_price",
                                                   "weight_unit",
                                                   "selling_unit",
                                                   "tare_weight",
                                                   "base_unit_code",
                                                   "selling_unit_code",
                                                   "price_unit_code",
                                                   "unit_price",
                                                   "tare_value",
                                                   "tare_unit_code"}));

    const Json pack = AddVariantRequest({.title = QStringLiteral("Six pack"),
                                         .priceCents = 1500,
                                         .costMode = QStringLiteral("derived"),
                                         .packagingCostCents = 50,
                                         .parentVariantId = QStringLiteral("v-1"),
                                         .packQuantity = 6})
                          .toJson();
    EXPECT_EQ(pack.size(), 29u);
    EXPECT_EQ(fieldOf(pack, "cost_mode"), "derived");
    EXPECT_EQ(fieldOf(pack, "packaging_cost"), 0.5);
    EXPECT_EQ(productBodyKeys(pack).indexOf("cost_mode"), 8);
    EXPECT_TRUE(fieldOf(pack, "compare_at_price").is_null());
    EXPECT_TRUE(fieldOf(pack, "selling_unit").is_null());

    const Json reorder = UpdateVariantRequest({.position = 3}).toJson();
    EXPECT_EQ(productBodyPresentKeys(reorder), QStringList{"position"});
    EXPECT_FALSE(reorder.contains("inventory_quantity"));
    EXPECT_FALSE(reorder.contains("cost_mode"));
    EXPECT_EQ(productBodyKeys(reorder).last(), "position");
    EXPECT_EQ(reorder.size(), 27u);
    const Json withCost =
        UpdateVariantRequest({.costMode = QStringLiteral("manual"), .packagingCostCents = 0})
            .toJson();
    EXPECT_EQ(withCost.size(), 29u);
    EXPECT_EQ(productBodyPresentKeys(withCost), (QStringList{"cost_mode", "packaging_cost"}));
}

TEST(ProductMutationModelTest, OptionSetIsSentWholeEvenWhenEmpty)
{
    EXPECT_EQ(SetProductOptionsRequest().toJson(), (Json{{"options", Json::array()}}));
    const SetProductOptionsRequest two(
        {.options = {ProductOptionInput({.name = QStringLiteral("A"), .position = 1}),
                     ProductOptionInput({.name = QStringLiteral("B"), .position = 2})}});
    EXPECT_EQ(two.toJson()["options"][1]["name"], "B");
    EXPECT_EQ(two.toJson()["options"][1]["values"], Json::array());
    EXPECT_NE(two, SetProductOptionsRequest());
}
