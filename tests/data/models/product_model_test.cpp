// Catalogue records: what each JSON form reads as, what fails a read, the selling getters, and
// the local copy's round trip.

#include "data/models/product_model.h"

#include "data/models/record_format_exception.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

Json productModelMinimalJson()
{
    return Json{{"id", "p-1"}, {"title", "Tea"}};
}

Json productModelWithVariant(Json variant)
{
    Json product = productModelMinimalJson();
    product["variants"] = Json::array({std::move(variant)});
    return product;
}

VariantModel productModelVariantFrom(Json members)
{
    Json variant = Json{{"id", "v-1"}, {"title", "Default"}};
    for (auto it = members.begin(); it != members.end(); ++it)
        variant[it.key()] = it.value();
    return VariantModel::fromJson(variant);
}

QList<ProductModel> productModelReadList(const Json &list)
{
    QList<ProductModel> out;
    for (const Json &element : list)
        out << ProductModel::fromJson(element);
    return out;
}

// Every field set, nested records and absent values included.
ProductModel productModelFull()
{
    const Json image{{"id", 7},
                     {"src", "https://img.test/a.png"},
                     {"alt", nullptr},
                     {"position", 2},
                     {"variant_ids", {"v-1"}}};
    return ProductModel::fromJson(
        Json{{"id", 42},
             {"title", "Coconut water"},
             {"slug", "coconut-water"},
             {"description", "Fresh"},
             {"description_html", "<p>Fresh</p>"},
             {"vendor", nullptr},
             {"product_type", "Drinks"},
             {"status", "archived"},
             {"tags", "cold, drinks"},
             {"images", {image}},
             {"variants",
              {{{"id", "v-1"},
                {"product_id", 42},
                {"title", "330 ml"},
                {"sku", "CW-330"},
                {"barcode", "8901234500011"},
                {"plu_code", nullptr},
                {"price", "12.50"},
                {"compare_at_price", 15},
                {"cost_price", 7.25},
                {"cost_mode", "manual"},
                {"inventory_quantity", 4},
                {"location_inventory_quantity", 3},
                {"inventory_selling_quantity", 2.5},
                {"inventory_selling_unit_code", "kg"},
                {"inventory_policy", "deny"},
                {"parent_variant_id", "v-0"},
                {"pack_quantity", 6},
                {"is_pack_variant", true},
                {"option1", "330 ml"},
                {"image", image},
                {"requires_shipping", false},
                {"in_stock", true},
                {"weight", 0.35},
                {"weight_unit", "kg"},
                {"sell_by_weight", true},
                {"weight_unit_price", 10.0},
                {"tare_weight", 0.01},
                {"position", 1},
                {"created_at", "2026-01-05T09:00:00Z"},
                {"updated_at", "2026-02-01T10:30:15.250+05:00"}},
               {{"id", "v-2"}, {"title", "1 l"}, {"price", 30}}}},
             {"options", {{{"id", 1}, {"name", "Size"}, {"values", {"330 ml", "1 l"}}}}},
             {"price_min", 12.5},
             {"price_max", "30"},
             {"total_inventory", "9"},
             {"is_published", true},
             {"published_at", "2026-01-06T08:00:00.000Z"},
             {"created_at", "2026-01-05T09:00:00Z"},
             {"updated_at", nullptr},
             {"collection_ids", {"c-1", "c-2"}}});
}

} // namespace

TEST(ProductModelTest, ReadsEachMemberByItsRule)
{
    const ProductModel minimal = ProductModel::fromJson(productModelMinimalJson());
    EXPECT_TRUE(minimal.tags().isEmpty());
    EXPECT_TRUE(minimal.images().isEmpty());
    EXPECT_TRUE(minimal.variants().isEmpty());
    EXPECT_TRUE(minimal.options().isEmpty());
    EXPECT_TRUE(minimal.collectionIds().isEmpty());
    EXPECT_EQ(minimal.status(), "active");
    EXPECT_FALSE(minimal.isPublished());
    EXPECT_FALSE(minimal.priceMinCents());
    EXPECT_FALSE(minimal.defaultVariant());
    EXPECT_FALSE(minimal.hasVariants());
    EXPECT_EQ(minimal.displayPriceCents(), 0);

    const struct {
        const char *label;
        Json product;
        std::function<void(const ProductModel &)> check;
    } cases[] = {
        {"numeric id", Json{{"id", 42}, {"title", "T"}},
         [](const ProductModel &p) { EXPECT_EQ(p.id(), "42"); }},
        {"missing id", Json{{"title", "T"}}, [](const ProductModel &p) { EXPECT_EQ(p.id(), ""); }},
        {"price as text", productModelWithVariant({{"title", "V"}, {"price", "12.50"}}),
         [](const ProductModel &p) { EXPECT_EQ(p.variants()[0].priceCents(), 1250); }},
        {"prices with a third decimal round once to the cent",
         productModelWithVariant({{"title", "V"},
                                  {"price", "12.345"},
                                  {"unit_price", 12.345},
                                  {"weight_unit_price", "0.005"}}),
         [](const ProductModel &p) {
             EXPECT_EQ(p.variants()[0].priceCents(), 1235);
             EXPECT_EQ(p.variants()[0].unitPriceCents(), 1235);
             EXPECT_EQ(p.variants()[0].weightUnitPriceCents(), 1);
         }},
        {"the largest price", productModelWithVariant({{"title", "V"}, {"price", 1e9}}),
         [](const ProductModel &p) { EXPECT_EQ(p.variants()[0].priceCents(), 100'000'000'000); }},
        {"absent price", productModelWithVariant({{"title", "V"}, {"price", nullptr}}),
         [](const ProductModel &p) {
             EXPECT_EQ(p.variants()[0].priceCents(), 0);
             EXPECT_FALSE(p.variants()[0].unitPriceCents());
         }},
        {"unreadable compare-at price",
         productModelWithVariant({{"title", "V"}, {"compare_at_price", "n/a"}}),
         [](const ProductModel &p) { EXPECT_FALSE(p.variants()[0].compareAtPriceCents()); }},
        {"real stock truncated",
         productModelWithVariant({{"title", "V"}, {"inventory_quantity", 4.9}}),
         [](const ProductModel &p) { EXPECT_EQ(p.variants()[0].inventoryQuantity(), 4); }},
        {"defaults of counts and positions",
         Json{{"id", "p"},
              {"title", "T"},
              {"variants", {{{"title", "V"}}}},
              {"images", {{{"src", "s"}}}},
              {"options", {{{"name", "Size"}}}}},
         [](const ProductModel &p) {
             EXPECT_EQ(p.variants()[0].inventoryQuantity(), 0);
             EXPECT_EQ(p.variants()[0].packQuantity(), 1);
             EXPECT_EQ(p.variants()[0].position(), 0);
             EXPECT_TRUE(p.variants()[0].taxable());
             EXPECT_TRUE(p.variants()[0].inStock());
             EXPECT_EQ(p.images()[0].position(), 1);
             EXPECT_EQ(p.options()[0].position(), 1);
         }},
        {"tags as one text", Json{{"title", "T"}, {"tags", "a, b,,c "}},
         [](const ProductModel &p) {
             EXPECT_EQ(p.tags(), (QStringList{"a", "b", "c"}));
         }},
        {"tags as a mixed list", Json{{"title", "T"}, {"tags", {"a", 3}}},
         [](const ProductModel &p) {
             EXPECT_EQ(p.tags(), (QStringList{"a", "3"}));
         }},
        {"numeric texts in the lenient fields",
         Json{{"title", "T"}, {"price_max", "30"}, {"total_inventory", "9"}},
         [](const ProductModel &p) {
             EXPECT_EQ(p.priceMaxCents(), 3000);
             EXPECT_EQ(p.totalInventory(), 9);
         }},
        {"unknown status kept", Json{{"title", "T"}, {"status", "pending_review"}},
         [](const ProductModel &p) { EXPECT_EQ(p.status(), "pending_review"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        c.check(ProductModel::fromJson(c.product));
    }
}

TEST(ProductModelTest, AMemberOfTheWrongTypeFailsTheWholeList)
{
    const struct {
        const char *label;
        Json product;
    } cases[] = {
        {"stock as text", productModelWithVariant({{"title", "V"}, {"inventory_quantity", "7"}})},
        {"missing title", Json{{"id", "p"}}},
        {"numeric title", Json{{"title", 5}}},
        {"variant without title", productModelWithVariant({{"price", 1}})},
        {"flag as text", productModelWithVariant({{"title", "V"}, {"taxable", "true"}})},
        {"numeric parent variant",
         productModelWithVariant({{"title", "V"}, {"parent_variant_id", 3}})},
        {"image that is no object", productModelWithVariant({{"title", "V"}, {"image", "a.png"}})},
        {"image without src", Json{{"title", "T"}, {"images", {{{"alt", "x"}}}}}},
        {"option values with a number",
         Json{{"title", "T"}, {"options", {{{"name", "S"}, {"values", {1}}}}}}},
        {"collection id as number", Json{{"title", "T"}, {"collection_ids", {1}}}},
        {"date that is no ISO text", Json{{"title", "T"}, {"created_at", "yesterday"}}},
        {"date as number", Json{{"title", "T"}, {"published_at", 1700000000}}},
        {"images as object", Json{{"title", "T"}, {"images", {{"src", "s"}}}}},
        // Prices no shop sells at, which a cart's sums could not hold.
        {"a price of 1e300", productModelWithVariant({{"title", "V"}, {"price", 1e300}})},
        {"a price of 1e17 as text", productModelWithVariant({{"title", "V"}, {"price", "1e17"}})},
        {"a negative price", productModelWithVariant({{"title", "V"}, {"price", -55}})},
        {"a negative unit price", productModelWithVariant({{"title", "V"}, {"unit_price", -1}})},
        {"a weight price beyond the range",
         productModelWithVariant({{"title", "V"}, {"weight_unit_price", 1e10}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const Json list = Json::array({productModelMinimalJson(), c.product});
        EXPECT_THROW(productModelReadList(list), RecordFormatException);
    }
}

// A price that is there but no number would sell the item for nothing: the record fails.
// The compare-at and cost prices, shown only beside the price, still read such a value as
// absent.
TEST(ProductModelTest, APriceThatIsThereButNoNumberFailsTheRecord)
{
    const Json unreadable[] = {"nan", "inf", "-inf",        "abc",         "1,234.50",
                               "",    true,  Json::array(), Json::object()};
    const struct {
        const char *key;
        bool onVariant;
    } prices[] = {{"price", true},
                  {"unit_price", true},
                  {"weight_unit_price", true},
                  {"price_min", false},
                  {"price_max", false}};
    for (const auto &price : prices) {
        for (const Json &value : unreadable) {
            SCOPED_TRACE(std::string(price.key) + " = " + value.dump());
            const Json product = price.onVariant
                                     ? productModelWithVariant({{"title", "V"}, {price.key, value}})
                                     : Json{{"title", "T"}, {price.key, value}};
            EXPECT_THROW(ProductModel::fromJson(product), RecordFormatException);
            EXPECT_THROW(
                BarcodeLookupResult::fromJson(
                    Json{{"variant", price.onVariant ? Json{{"title", "V"}, {price.key, value}}
                                                     : Json{{"title", "V"}}},
                         {"product", price.onVariant ? Json{{"title", "T"}}
                                                     : Json{{"title", "T"}, {price.key, value}}}}),
                RecordFormatException);
        }
    }
    for (const Json &value : unreadable) {
        SCOPED_TRACE(value.dump());
        const VariantModel variant = productModelVariantFrom(
            {{"compare_at_price", value}, {"cost_price", value}, {"packaging_cost", value}});
        EXPECT_FALSE(variant.compareAtPriceCents());
        EXPECT_FALSE(variant.costPriceCents());
        EXPECT_FALSE(variant.packagingCostCents());
    }
}

TEST(ProductModelTest, ShownPriceAndStockFollowTheSellingRules)
{
    const ProductModel cheapSecond = ProductModel::fromJson(
        Json{{"title", "T"},
             {"variants", {{{"title", "A"}, {"price", 9}}, {{"title", "B"}, {"price", 5}}}}});
    EXPECT_EQ(cheapSecond.displayPriceCents(), 900) << "the first variant, not the cheapest";
    EXPECT_TRUE(cheapSecond.hasVariants());
    EXPECT_EQ(cheapSecond.defaultVariant()->title(), "A");

    const struct {
        const char *label;
        Json variant;
        const char *text;
        bool sellable;
    } cases[] = {
        {"count item", {{"inventory_quantity", 7}}, "7", true},
        {"count item, location stock wins",
         {{"inventory_quantity", 12},
          {"location_inventory_quantity", 0},
          {"inventory_policy", "deny"}},
         "0",
         false},
        {"count item, oversell allowed",
         {{"inventory_quantity", 12},
          {"location_inventory_quantity", 0},
          {"inventory_policy", "continue"}},
         "0",
         true},
        {"count item ignores unit fields",
         {{"inventory_quantity", 2}, {"selling_unit_code", "kg"}},
         "2",
         true},
        {"weight item in kg",
         {{"sell_by_weight", true},
          {"inventory_selling_quantity", 2.5},
          {"inventory_selling_unit_code", "kg"}},
         "2.500 kg",
         true},
        {"unit item without unit fields",
         {{"sell_by_unit", true}, {"inventory_selling_quantity", 3}},
         "3 each",
         true},
        {"unit item rounded to three places",
         {{"sell_by_unit", true},
          {"inventory_selling_quantity", 0.1234},
          {"inventory_selling_unit_code", "kg"}},
         "0.123 kg",
         true},
        {"unit item, whole real",
         {{"sell_by_unit", true}, {"inventory_selling_quantity", 2.0}, {"weight_unit", "kg"}},
         "2 kg",
         true},
        {"weight item, no selling stock, in stock",
         {{"sell_by_weight", true}, {"inventory_quantity", 0}, {"in_stock", true}},
         "",
         true},
        {"weight item, no selling stock, out of stock",
         {{"sell_by_weight", true}, {"inventory_quantity", 50}, {"in_stock", false}},
         "",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const VariantModel variant = productModelVariantFrom(c.variant);
        EXPECT_EQ(variant.displayInventoryText(), c.text);
        EXPECT_EQ(variant.canSellFromRegister(), c.sellable);
    }

    EXPECT_EQ(productModelVariantFrom(Json::object()).effectivePriceUnit(), "each");
    EXPECT_EQ(productModelVariantFrom(
                  {{"sell_by_weight", true}, {"price_unit_code", "g"}, {"selling_unit_code", "kg"}})
                  .effectivePriceUnit(),
              "g");
    EXPECT_EQ(
        productModelVariantFrom({{"selling_unit", "m"}, {"inventory_selling_unit_code", "cm"}})
            .effectivePriceUnit(),
        "m")
        << "the stock unit never names the price unit";
    EXPECT_EQ(productModelVariantFrom({{"price", 12.5}}).formatPrice(QStringLiteral("MVR ")),
              "MVR 12.50");
}

TEST(ProductModelTest, TheLocalCopyReadsBackEqual)
{
    const ProductModel product = productModelFull();
    const Json written = product.toJson();
    ASSERT_EQ(written.size(), 20u);
    ASSERT_EQ(fieldOf(written, "variants")[0].size(), 44u);
    ASSERT_EQ(fieldOf(written, "images")[0].size(), 5u);
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_TRUE(fieldOf(written, "vendor").is_null()) << "absent values are written, as null";
    EXPECT_TRUE(fieldOf(fieldOf(written, "variants")[1], "image").is_null());
    EXPECT_EQ(fieldOf(fieldOf(written, "variants")[0], "price"), 12.5);
    EXPECT_EQ(fieldOf(fieldOf(written, "variants")[0], "sell_by_weight"), true);

    EXPECT_EQ(ProductModel::fromJson(written), product);
    // Through the stored text, as the cache holds it.
    const ProductModel reread = ProductModel::fromJson(json::parse(json::dump(written)));
    EXPECT_EQ(reread, product);
    EXPECT_EQ(reread.hash(), product.hash());
    EXPECT_EQ(reread.variants()[0].updatedAt(), product.variants()[0].updatedAt());

    const ProductModel changed = product.copyWith({.tags = QStringList{"cold"}});
    EXPECT_NE(changed, product);
    EXPECT_EQ(changed.tags(), QStringList{"cold"});
}

TEST(CollectionModelTest, ReadsAbsentMembersAndWritesThemAsNull)
{
    const CollectionModel collection =
        CollectionModel::fromJson(Json{{"id", 5}, {"title", "Drinks"}});
    EXPECT_EQ(collection.id(), "5");
    EXPECT_FALSE(collection.slug());
    EXPECT_FALSE(collection.publishedAt());
    const Json written = collection.toJson();
    ASSERT_EQ(written.size(), 10u);
    for (auto it = written.begin(); it != written.end(); ++it) {
        if (it.key() != "id" && it.key() != "title") {
            EXPECT_TRUE(it.value().is_null()) << it.key();
        }
    }
    EXPECT_EQ(CollectionModel::fromJson(written), collection);

    const CollectionModel full =
        CollectionModel::fromJson(Json{{"id", "c"},
                                       {"title", "T"},
                                       {"sort_order", "manual"},
                                       {"updated_at", "2026-03-01T00:00:00Z"}});
    EXPECT_EQ(CollectionModel::fromJson(json::parse(json::dump(full.toJson()))), full);

    EXPECT_THROW(CollectionModel::fromJson(Json{{"id", "c"}}), RecordFormatException);
    EXPECT_THROW(CollectionModel::fromJson(Json{{"title", "T"}, {"slug", 3}}),
                 RecordFormatException);
}

TEST(BarcodeLookupResultTest, ReadsTheSummaryAndNeedsBothObjects)
{
    const Json variant{{"id", "v-1"}, {"title", "330 ml"}, {"price", 12.5}, {"barcode", "890"}};
    const BarcodeLookupResult result = BarcodeLookupResult::fromJson(Json{
        {"variant", variant},
        {"product", {{"id", 1}, {"title", "Water"}, {"price_min", "1.50"}, {"price_max", "2"}}}});
    EXPECT_EQ(result.product().status(), "active");
    EXPECT_EQ(result.product().priceMinCents(), 150);
    EXPECT_EQ(result.product().priceMaxCents(), 200);
    EXPECT_TRUE(result.product().images().isEmpty());
    EXPECT_EQ(result.variant().barcode(), "890");

    const Json written = result.toJson();
    EXPECT_EQ(fieldOf(written, "variant").size(), 44u);
    EXPECT_EQ(fieldOf(written, "product").size(), 9u);
    EXPECT_EQ(BarcodeLookupResult::fromJson(json::parse(json::dump(written))), result);

    EXPECT_THROW(BarcodeLookupResult::fromJson(Json{{"variant", variant}, {"product", nullptr}}),
                 RecordFormatException);
    EXPECT_THROW(BarcodeLookupResult::fromJson(Json{{"product", {{"title", "W"}}}}),
                 RecordFormatException);
}

TEST(BarcodeLookupResultTest, AMatchFromTheCatalogueCarriesTheProductsFields)
{
    const ProductModel product = productModelFull();
    const VariantModel unowned = product.variants()[1];
    ASSERT_FALSE(unowned.productId());
    const BarcodeLookupResult result = BarcodeLookupResult::fromCatalogue(product, unowned);
    EXPECT_EQ(result.variant().productId(), "42");
    EXPECT_EQ(result.variant().copyWith({.productId = std::nullopt}), unowned);
    EXPECT_EQ(result.product().title(), "Coconut water");
    EXPECT_EQ(result.product().status(), "archived");
    EXPECT_EQ(result.product().priceMaxCents(), 3000);
    EXPECT_EQ(result.product().images(), product.images());
}
