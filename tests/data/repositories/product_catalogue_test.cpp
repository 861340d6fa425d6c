#include "data/repositories/product_catalogue.h"

#include "data/local/daos/catalogue_dao.h"
#include "data/models/product_codec.h"
#include "foundation/utils/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

using namespace kelvra;

namespace {

Json catalogueVariant(const char *id, const char *sku = nullptr, const char *barcode = nullptr,
                      const char *plu = nullptr, const char *title = "Default")
{
    Json v{{"id", id}, {"title", title}, {"price", 1.5}};
    v["sku"] = sku ? Json(sku) : Json();
    v["barcode"] = barcode ? Json(barcode) : Json();
    v["plu_code"] = plu ? Json(plu) : Json();
    return v;
}

ProductModel catalogueProduct(const char *id, const char *title, Json variants = Json::array(),
                              const char *status = "active", Json extra = Json::object())
{
    Json p{{"id", id}, {"title", title}, {"status", status}, {"variants", variants}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p[it.key()] = it.value();
    return ProductModel::fromJson(p);
}

QStringList catalogueTitles(const QList<ProductModel> &products)
{
    QStringList out;
    for (const ProductModel &p : products)
        out << p.title();
    return out;
}

} // namespace

TEST(ProductCatalogueTest, RanksExactCodeThenTitleRankThenTitleThenId)
{
    ProductCatalogue catalogue({
        catalogueProduct("1", "Diet Cola"),
        catalogueProduct("2", "Cola Zero"),
        catalogueProduct("3", "Lemon soda", Json::array({catalogueVariant("v3", "COLA")})),
        catalogueProduct("4", "Cola"),
        catalogueProduct("5", "Coca Cola"),
        catalogueProduct("6", "Lime soda", Json::array({catalogueVariant("v6", "LIME")})),
    });
    EXPECT_EQ(catalogueTitles(catalogue.search(QStringLiteral("cola"), {})),
              (QStringList{"Lemon soda", "Cola", "Cola Zero", "Coca Cola", "Diet Cola"}));
    // The same titles in any arrival order rank the same; equal titles fall back to the id.
    ProductCatalogue reversed({catalogueProduct("b", "Cola"), catalogueProduct("a", "cola")});
    EXPECT_EQ(reversed.search(QStringLiteral("COLA"), {})[0].id(), "a");

    const struct {
        const char *query;
        QStringList titles;
    } cases[] = {
        {"  ", {}},
        {"zero cola", {"Cola Zero"}},
        {"co la", {"Coca Cola", "Cola", "Cola Zero", "Diet Cola", "Lemon soda"}},
        {"lime", {"Lime soda"}},
        {"default", {"Lemon soda", "Lime soda"}}, // variant titles are searched
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(catalogueTitles(catalogue.search(QString::fromUtf8(c.query), {})), c.titles);
    }
    EXPECT_EQ(catalogue.search(QStringLiteral("cola"), {}, 2).size(), 2);
}

// "cola" inside "chocolate" ranks after the colas, even where the title order puts it first,
// and a limit then keeps the colas.
TEST(ProductCatalogueTest, TitlesWhoseWordsTheQueryBeginsComeBeforeTitlesThatOnlyContainIt)
{
    ProductCatalogue catalogue({
        catalogueProduct("1", "Chocolate classic 16031"),
        catalogueProduct("2", "Cola zero 160"),
        catalogueProduct("3", "Fizz", {}, "active", Json{{"vendor", "Cola Co 16"}}),
        catalogueProduct("4", "Cola classic 16"),
        catalogueProduct("5", "Lemon soda", Json::array({catalogueVariant("v5", "COLA 16")})),
        catalogueProduct("6", "Coca-Cola 16 pack"),
        catalogueProduct("7", "Chocolate 16"),
    });
    const struct {
        const char *query;
        QStringList titles;
    } cases[] = {
        // An exact code first; then the titles the words begin, by title rank ("coca-cola 16
        // pack" holds the whole query); then the titles that only contain them; then the
        // products matched outside their title.
        {"cola 16",
         {"Lemon soda", "Coca-Cola 16 pack", "Cola classic 16", "Cola zero 160", "Chocolate 16",
          "Chocolate classic 16031", "Fizz"}},
        // A word need only begin a title word, not be one: both rank alike, in title order.
        {"16 CLASSIC", {"Chocolate classic 16031", "Cola classic 16"}},
        // "late" begins no word: the title rank alone orders them.
        {"late 16", {"Chocolate 16", "Chocolate classic 16031"}},
        {"choc", {"Chocolate 16", "Chocolate classic 16031"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(catalogueTitles(catalogue.search(QString::fromUtf8(c.query), {})), c.titles);
    }
    EXPECT_EQ(catalogueTitles(catalogue.search(QStringLiteral("cola 16"), {}, 3)),
              (QStringList{"Lemon soda", "Coca-Cola 16 pack", "Cola classic 16"}));
}

TEST(ProductCatalogueTest, SearchesAccentFreeVendorTypeAndTagsWithinAStatus)
{
    ProductCatalogue catalogue({
        catalogueProduct("1", "Crème brûlée", {}, "active",
                         Json{{"vendor", "Pâtisserie"}, {"tags", "dessert, sweet"}}),
        catalogueProduct("2", "Brule draft", {}, "Draft", Json{{"product_type", "Frozen"}}),
    });
    EXPECT_EQ(catalogueTitles(catalogue.search(QStringLiteral("creme"), {})),
              QStringList{"Crème brûlée"});
    EXPECT_EQ(catalogue.search(QStringLiteral("patisserie sweet"), {}).size(), 1);
    EXPECT_EQ(catalogueTitles(catalogue.search(QStringLiteral("brule"), QStringLiteral("all"))),
              (QStringList{"Brule draft", "Crème brûlée"}));
    EXPECT_EQ(catalogueTitles(catalogue.search(QStringLiteral("brule"), QStringLiteral("draft"))),
              QStringList{"Brule draft"});
    EXPECT_EQ(catalogueTitles(catalogue.search(QStringLiteral("frozen"), QStringLiteral("active"))),
              QStringList{});
}

TEST(ProductCatalogueTest, CodeLookupsWalkTheListInOrderAndFollowEveryMerge)
{
    ProductCatalogue catalogue({
        catalogueProduct("1", "Plu first", Json::array({catalogueVariant("a", "S1", "B1", "777")})),
        catalogueProduct("2", "Barcode later",
                         Json::array({catalogueVariant("b", nullptr, nullptr, nullptr),
                                      catalogueVariant("c", nullptr, "777")})),
    });
    // The barcode walk covers the whole list before any PLU code counts.
    const auto hit = catalogue.lookupBarcodeOrSku(QStringLiteral("777"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->variant().id(), "c");
    EXPECT_EQ(hit->variant().productId(), std::optional<QString>("2"));
    EXPECT_EQ(hit->product().title(), "Barcode later");
    EXPECT_FALSE(catalogue.lookupBarcodeOrSku(QStringLiteral("b1"))) << "letter case counts";
    EXPECT_FALSE(catalogue.lookupBarcodeOrSku(QStringLiteral("")));
    EXPECT_EQ(catalogue.lookupPluBarcodeOrSku(QStringLiteral("777"))->variant().id(), "a");

    // Product 1 loses its PLU and takes the barcode: earlier in the list, it now wins it.
    catalogue.merge(
        {catalogueProduct("1", "Plu first", Json::array({catalogueVariant("a", "S1", "777")}))});
    EXPECT_EQ(catalogue.lookupBarcodeOrSku(QStringLiteral("777"))->variant().id(), "a");
    EXPECT_FALSE(catalogue.lookupBarcodeOrSku(QStringLiteral("B1")));
    EXPECT_EQ(catalogue.products()[0].id(), "1") << "a product merged again keeps its place";

    catalogue.merge({catalogueProduct("3", "New", Json::array({catalogueVariant("d", "777")}))});
    EXPECT_EQ(catalogue.lookupBarcodeOrSku(QStringLiteral("777"))->variant().id(), "a");
    EXPECT_EQ(catalogue.lookupBarcodeOrSku(QStringLiteral("S1"))->variant().id(), "a");

    EXPECT_TRUE(catalogue.remove(QStringLiteral("1")));
    EXPECT_EQ(catalogue.lookupBarcodeOrSku(QStringLiteral("777"))->variant().id(), "c");
    EXPECT_FALSE(catalogue.remove(QStringLiteral("1")));
    EXPECT_FALSE(catalogue.find(QStringLiteral("1")));
    EXPECT_EQ(catalogue.find(QStringLiteral("3"))->title(), "New");
}

TEST(ProductCatalogueTest, ChangesOneProductAtATimeAnswerAsAFreshBuild)
{
    // Few codes and collections among few ids, so products share them and first holders come
    // and go; after every change the catalogue answers as one built afresh from its list.
    std::mt19937 random(43);
    const auto pick = [&](const char *prefix, unsigned count) {
        return prefix + std::to_string(random() % count);
    };
    const auto make = [&](const std::string &id) {
        Json variants = Json::array();
        for (int v = 0, count = int(random() % 3); v < count; ++v) {
            Json variant{{"id", id + "-" + std::to_string(v)}, {"title", "V"}, {"price", 1.0}};
            for (const char *field : {"sku", "barcode", "plu_code"}) {
                if (random() % 2)
                    variant[field] = pick("C", 8);
            }
            variants.push_back(variant);
        }
        Json collections = Json::array();
        for (int c = 0, count = int(random() % 3); c < count; ++c)
            collections.push_back(pick("k", 4));
        return catalogueProduct(id.c_str(), "T", variants, "active",
                                Json{{"collection_ids", collections}});
    };
    ProductCatalogue catalogue;
    for (int step = 0; step < 400; ++step) {
        if (random() % 4 == 0) {
            catalogue.remove(QString::fromStdString(pick("p", 30)));
        } else {
            QList<ProductModel> incoming;
            for (int n = 0, count = 1 + int(random() % 3); n < count; ++n)
                incoming << make(pick("p", 30));
            catalogue.merge(incoming);
        }
        SCOPED_TRACE(step);
        const ProductCatalogue fresh(catalogue.products());
        ASSERT_EQ(catalogue.collectionIndex(), fresh.collectionIndex());
        for (int c = 0; c < 8; ++c) {
            const QString code = QStringLiteral("C%1").arg(c);
            ASSERT_EQ(catalogue.lookupBarcodeOrSku(code), fresh.lookupBarcodeOrSku(code)) << c;
            ASSERT_EQ(catalogue.lookupPluBarcodeOrSku(code), fresh.lookupPluBarcodeOrSku(code))
                << c;
        }
        for (const ProductModel &product : catalogue.products())
            ASSERT_EQ(catalogue.find(product.id()), product);
    }
}

TEST(ProductCatalogueTest, CollectionIndexAndStatusPagesFollowListOrder)
{
    ProductCatalogue catalogue({
        catalogueProduct("1", "A", {}, "active", Json{{"collection_ids", {"c1", "c2"}}}),
        catalogueProduct("2", "B", {}, "draft", Json{{"collection_ids", {"c1"}}}),
        catalogueProduct("3", "C", {}, "ACTIVE"),
    });
    EXPECT_EQ(catalogue.collectionIndex().value("c1"), (QStringList{"1", "2"}));
    catalogue.merge({catalogueProduct("1", "A", {}, "active", Json{{"collection_ids", {"c2"}}}),
                     catalogueProduct("4", "D", {}, "active", Json{{"collection_ids", {"c1"}}})});
    EXPECT_EQ(catalogue.collectionIndex().value("c1"), (QStringList{"2", "4"}));
    EXPECT_EQ(catalogue.collectionIndex().value("c2"), QStringList{"1"});

    EXPECT_EQ(catalogueTitles(catalogue.pageWithStatus(QStringLiteral("active"), 1, 5)),
              (QStringList{"C", "D"}));
    EXPECT_EQ(catalogue.pageWithStatus(QStringLiteral("active"), 3, 5).size(), 0);
    EXPECT_EQ(catalogue.withStatus(QStringLiteral("all")).size(), 4);
}

TEST(ProductCatalogueTest, CacheCodecReadsBackEqualAndRefusesMalformedText)
{
    const QList<ProductModel> products = {
        catalogueProduct("1", "Tea, \"green\" ]", Json::array({catalogueVariant("a", "S[1]")}),
                         "active", Json{{"tags", {"a", "b"}}}),
        catalogueProduct("2", "Coffee {x}"),
    };
    const QByteArray bytes = encodeCachedProducts(products);
    EXPECT_EQ(decodeCachedProducts(bytes), products);
    EXPECT_TRUE(decodeCachedProducts(" [ ] ").isEmpty());
    for (const char *bad :
         {"", "{}", "[1]", "[{\"id\":\"1\",\"title\":\"x\"},]", "[{\"id\":\"1\",\"title\":\"x\"}",
          "[{\"id\":\"1\",\"title\":3}]", "[] x"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(decodeCachedProducts(QByteArray(bad)));
    }
}

TEST(ProductCatalogueTest, ChangedCodesAnswerAsACatalogueBuiltAfresh)
{
    ProductCatalogue catalogue({
        catalogueProduct("1", "One", Json::array({catalogueVariant("a", "S1", "B1", "P1")})),
        catalogueProduct("2", "Two",
                         Json::array({catalogueVariant("b", "S2", "B1"),
                                      catalogueVariant("c", "S3", "B3", "P1")})),
        catalogueProduct("3", "Three", Json::array({catalogueVariant("d", "B3", "B4")})),
    });
    // Each merge changes codes in place: given up, taken over, moved between variants, and
    // shared with products before and after.
    const QList<QList<ProductModel>> merges{
        {catalogueProduct("1", "One", Json::array({catalogueVariant("a", "S1", "B9")}))},
        {catalogueProduct("3", "Three", Json::array({catalogueVariant("d", "S2", "B1", "P1")}))},
        {catalogueProduct("2", "Two",
                          Json::array({catalogueVariant("b", "B3"), catalogueVariant("c", "B1")})),
         catalogueProduct("1", "One", Json::array({catalogueVariant("a", nullptr, "B3", "B1")}))},
        {catalogueProduct("4", "Four", Json::array({catalogueVariant("e", "B1", "P1")})),
         catalogueProduct("2", "Two", Json::array({}))},
    };
    const QStringList codes{"S1", "S2", "S3", "B1", "B3", "B4", "B9", "P1", "none"};
    for (qsizetype m = 0; m < merges.size(); ++m) {
        catalogue.merge(merges[m]);
        const ProductCatalogue afresh(catalogue.products());
        for (const QString &code : codes) {
            SCOPED_TRACE(::testing::Message() << "merge " << m << ", code " << code.toStdString());
            EXPECT_EQ(catalogue.lookupBarcodeOrSku(code), afresh.lookupBarcodeOrSku(code));
            EXPECT_EQ(catalogue.lookupPluBarcodeOrSku(code), afresh.lookupPluBarcodeOrSku(code));
        }
    }
}

namespace {

// A product with most of what a server sends, different for each number.
ProductModel catalogueRichProduct(int n)
{
    Json variants = Json::array();
    for (int v = 0; v < 1 + n % 3; ++v) {
        Json variant = catalogueVariant(("v" + std::to_string(n) + "-" + std::to_string(v)).c_str(),
                                        nullptr, nullptr, nullptr, v ? "Pack" : "Single");
        variant["sku"] = "SKU-" + std::to_string(n) + "-" + std::to_string(v);
        variant["barcode"] = "89" + std::to_string(1'000'000 + n) + std::to_string(v);
        if (n % 5 == 0 && v == 0)
            variant["plu_code"] = std::to_string(4000 + n);
        variant["price"] = 0.05 * (n % 400) + v;
        variant["compare_at_price"] = n % 2 ? Json(12.345) : Json();
        variant["inventory_quantity"] = n % 17 - 3;
        variant["sell_by_weight"] = n % 11 == 0;
        variant["weight_unit"] = n % 11 == 0 ? Json("kg") : Json();
        variant["created_at"] = "2026-03-04T05:06:07.089+05:00";
        variants.push_back(variant);
    }
    return catalogueProduct(
        std::to_string(n).c_str(),
        ((n % 7 ? "Cola " : "Caf\xc3\xa9 cr\xc3\xa8me ") + std::to_string(n)).c_str(), variants,
        n % 4 ? "active" : "draft",
        Json{{"description", "Line one\nline \"two\" \\ \xf0\x9f\x8d\xba"},
             {"tags", {"drink", "shelf-" + std::to_string(n % 9)}},
             {"vendor", n % 3 ? Json("Vendor") : Json()},
             {"images", {{{"id", "i" + std::to_string(n)}, {"src", "https://cdn.example/p.jpg"}}}},
             {"collection_ids", n % 2 ? Json::array({"c1"}) : Json::array()},
             {"price_min", 1.25}});
}

QList<ProductModel> catalogueRichProducts(int count)
{
    QList<ProductModel> products;
    for (int n = 0; n < count; ++n)
        products << catalogueRichProduct(n);
    return products;
}

void expectSameEntry(const ProductSearchIndex::Entry &actual,
                     const ProductSearchIndex::Entry &expected)
{
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.text, expected.text);
    EXPECT_EQ(actual.searchText(), expected.searchText());
    EXPECT_EQ(actual.titleNorm, expected.titleNorm);
    EXPECT_EQ(actual.titleLower, expected.titleLower);
    EXPECT_EQ(actual.codesLower(), expected.codesLower());
    EXPECT_EQ(actual.statusLower, expected.statusLower);
}

// The products merged `step` at a time, as downloaded pages are.
void mergeInSteps(ProductCatalogue &catalogue, const QList<ProductModel> &products, qsizetype step)
{
    for (qsizetype from = 0; from < products.size(); from += step)
        catalogue.merge(products.mid(from, step));
}

// The products read back from their stored form in `slices` slices, as a load reads them.
std::vector<std::vector<ProductCatalogue::Loaded>>
storedInSlices(const QList<ProductModel> &products, std::size_t slices,
               std::optional<ProductCatalogue::Loaded> (*read)(QByteArray, std::uint64_t,
                                                               const ProductCatalogue::Packing &),
               const ProductCatalogue::Packing &packing = {})
{
    std::vector<std::vector<ProductCatalogue::Loaded>> stored(slices);
    for (qsizetype i = 0; i < products.size(); ++i)
        stored[std::size_t(i) * slices / std::size_t(products.size())].push_back(
            *read(CatalogueDao::storedFormOf(products[i]).data, 0, packing));
    for (std::vector<ProductCatalogue::Loaded> &slice : stored)
        ProductCatalogue::shareBuffers(slice);
    return stored;
}

ProductCatalogue
loadedInSlices(const QList<ProductModel> &products, std::size_t slices,
               std::optional<ProductCatalogue::Loaded> (*read)(QByteArray, std::uint64_t,
                                                               const ProductCatalogue::Packing &),
               const ProductCatalogue::Packing &packing = {})
{
    return ProductCatalogue(storedInSlices(products, slices, read, packing), packing);
}

} // namespace

TEST(ProductCatalogueTest, AStoredTextIndexesAsItsWholeRecordDoesOrNotAtAll)
{
    QList<QByteArray> texts{
        CatalogueDao::storedFormOf(catalogueRichProduct(35)).data,
        CatalogueDao::storedFormOf(catalogueRichProduct(10)).data,
        // Escapes in names and values, a number for an id, no variants, odd statuses.
        R"({"id":"e1","ti\u0074le":"Caf\u00e9 \"cr\u00e8me\"","variants":[{"title":"Grand",)"
        R"("sk\u0075":"Sk\u00dc","barcode":"0012","compare_at_price":{"nested":[1,2,{"x":null}]}}],)"
        R"("tags":["hot","d\u00e9ca"],"options":[{"id":"o","name":"Size","values":["S"]}]})",
        R"({"id":12,"title":"Twelve","variants":[]})",
        R"({"id":"n","title":"No variants","variants":null,"status":"DRAFT"})",
        R"({"id":"s","title":"S","status":null,"collection_ids":["a","b"],"tags":null})",
        R"({"id":"p","title":"P","variants":[{"title":"A","plu_code":"42"},{"title":"B"}]})",
        // Past 64 bits: read from the whole tree instead.
        R"({"id":123456789012345678901234567890,"title":"Big","variants":[]})",
        // A repeated member counts as its last mention, as in the tree.
        R"({"id":"r","title":"First","variants":[{"title":"A","sku":"a"}],"title":"Last",)"
        R"("variants":[{"title":"B","sku":"b","sku":"b2"}],"collection_ids":["x"],)"
        R"("collection_ids":["y","z"]})",
        // Tags as one text split at commas, or a list of any values, or of another kind.
        R"({"id":"t1","title":"T","tags":" hot, ,iced ,","vendor":null,"product_type":"Tea"})",
        R"({"id":"t2","title":"T","tags":["x",3,true,null],"vendor":"V"})",
        R"({"id":"t3","title":"T","tags":{"a":1}})",
        R"({"id":null,"title":"No id","variants":[{"title":"V","barcode":null,"sku":"s"}]})",
        R"({"title":"Id missing","status":"Active","price_min":12.5,"images":[{"src":"x"}]})",
    };
    for (const QByteArray &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const ProductModel record = ProductModel::fromJson(json::parse(text));
        const std::optional<ProductCatalogue::Loaded> loaded = ProductCatalogue::loadedOf(text);
        ASSERT_TRUE(loaded);
        expectSameEntry(loaded->entry, *ProductSearchIndex::entryOf(record));
        const CatalogueDao::StoredProduct expected = CatalogueDao::codesOf(record);
        EXPECT_EQ(loaded->stored.id, expected.id);
        EXPECT_EQ(loaded->stored.statusLower, expected.statusLower);
        ASSERT_EQ(loaded->stored.codes.size(), expected.codes.size());
        for (std::size_t i = 0; i < expected.codes.size(); ++i) {
            EXPECT_EQ(loaded->stored.codes[i].code, expected.codes[i].code) << i;
            EXPECT_EQ(loaded->stored.codes[i].variant, expected.codes[i].variant) << i;
            EXPECT_EQ(loaded->stored.codes[i].pluOnly, expected.codes[i].pluOnly) << i;
        }
        EXPECT_EQ(loaded->collectionIds, record.collectionIds());
    }
    // What the record cannot read in these members is no product at all.
    for (const char *bad :
         {"", "not json", "[]", "{\"id\":\"1\",\"title\":3}",
          "{\"id\":\"1\",\"title\":\"x\",\"variants\":[1]}",
          "{\"id\":\"1\",\"title\":\"x\",\"variants\":{\"a\":1}}",
          "{\"id\":\"1\",\"title\":\"x\",\"variants\":[{\"title\":\"v\",\"sku\":5}]}",
          "{\"id\":\"1\",\"title\":\"x\"} trailing", "{\"id\":\"1\",\"title\":\"\xff\"}",
          // Members the fast reader passes to the tree, which refuses them.
          "{\"id\":\"1\"}", "{\"id\":\"1\",\"title\":\"x\",\"title\":null}",
          "{\"id\":\"1\",\"title\":\"x\",\"variants\":[{\"sku\":\"a\"}]}",
          "{\"id\":\"1\",\"title\":\"x\",\"variants\":[{\"title\":null}]}",
          "{\"id\":\"1\",\"title\":\"x\",\"collection_ids\":[1]}",
          "{\"id\":\"1\",\"title\":\"x\",\"collection_ids\":\"a\"}",
          "{\"id\":\"1\",\"title\":\"x\",\"status\":7}"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(ProductModel::fromJson(json::parse(QByteArray(bad))));
        EXPECT_FALSE(ProductCatalogue::loadedOf(QByteArray(bad)));
    }
}

TEST(ProductCatalogueTest, ProductsReadBackAsMergedLongAfterTheirRecordsWereMade)
{
    // More products than the catalogue keeps records of: the first ones come back from their
    // packed stored form.
    const QList<ProductModel> products = catalogueRichProducts(2600);
    ProductCatalogue merged;
    mergeInSteps(merged, products, 100);
    const ProductCatalogue loaded = loadedInSlices(products, 3, &ProductCatalogue::loadedOf);
    // Packed against what these products share, as a launch loads a shop's copy.
    const ProductCatalogue::Packing learnt = ProductCatalogue::packingLearntFrom(products);
    ASSERT_TRUE(learnt);
    const ProductCatalogue loadedLearnt =
        loadedInSlices(products, 3, &ProductCatalogue::loadedOf, learnt);

    for (const ProductCatalogue *catalogue : {&std::as_const(merged), &loaded, &loadedLearnt}) {
        SCOPED_TRACE(catalogue == &merged ? "merged"
                                          : (catalogue == &loaded ? "loaded" : "learnt"));
        for (const ProductModel &product : products) {
            ASSERT_EQ(catalogue->find(product.id()), product);
            const VariantModel &last = product.variants().back();
            ASSERT_EQ(catalogue->lookupBarcodeOrSku(*last.sku()),
                      BarcodeLookupResult::fromCatalogue(product, last));
        }
        EXPECT_EQ(catalogue->products(), products);
        EXPECT_EQ(catalogue->pageWithStatus(QStringLiteral("draft"), 1, 2),
                  (QList<ProductModel>{products[4], products[8]}));
        EXPECT_EQ(catalogue->search(QString::fromUtf8("caf\xc3\xa9 2597"), {}),
                  QList<ProductModel>{products[2597]});
        EXPECT_EQ(catalogue->storedFormOf(QStringLiteral("42"))->data,
                  CatalogueDao::storedFormOf(products[42]).data);
    }
}

TEST(ProductCatalogueTest, ThousandsOfIdsAndCodesStayFoundThroughRemovalsAsMergedOrLoaded)
{
    // Enough products that the id and code tables grow several times and their probes wrap;
    // products n and n + 600 share a code, held by whichever of them comes first.
    constexpr int kProducts = 1200;
    constexpr int kHalf = kProducts / 2;
    const auto make = [](int n) {
        const std::string number = std::to_string(n);
        const std::string shared = "X" + std::to_string(n % kHalf);
        return catalogueProduct(
            number.c_str(), ("T" + number).c_str(),
            Json::array({catalogueVariant(("a" + number).c_str(), ("S" + number).c_str(),
                                          ("B" + number).c_str()),
                         catalogueVariant(("b" + number).c_str(), nullptr, shared.c_str(),
                                          n % 3 ? nullptr : ("P" + number).c_str())}));
    };
    QList<ProductModel> products;
    for (int n = 0; n < kProducts; ++n)
        products << make(n);

    ProductCatalogue merged;
    mergeInSteps(merged, products, 250);
    ProductCatalogue loaded = loadedInSlices(products, 4, &ProductCatalogue::heldOf);

    const auto gone = [](int n) { return n % 7 == 3 || (n > 400 && n < 700); };
    for (ProductCatalogue *catalogue : {&merged, &loaded}) {
        SCOPED_TRACE(catalogue == &merged ? "merged" : "loaded");
        for (int n = kProducts - 1; n >= 0; --n) {
            if (gone(n))
                ASSERT_TRUE(catalogue->remove(QString::number(n))) << n;
        }
        for (int n = 0; n < kProducts; ++n) {
            const QString id = QString::number(n);
            ASSERT_EQ(catalogue->find(id).has_value(), !gone(n)) << n;
            const auto bySku = catalogue->lookupBarcodeOrSku(QStringLiteral("S%1").arg(n));
            ASSERT_EQ(bySku ? bySku->product().id() : QString(), gone(n) ? QString() : id) << n;
            const auto byPlu = catalogue->lookupPluBarcodeOrSku(QStringLiteral("P%1").arg(n));
            ASSERT_EQ(byPlu ? byPlu->product().id() : QString(), gone(n) || n % 3 ? QString() : id)
                << n;
        }
        for (int k = 0; k < kHalf; ++k) {
            const int holder = !gone(k) ? k : (!gone(k + kHalf) ? k + kHalf : -1);
            const auto hit = catalogue->lookupBarcodeOrSku(QStringLiteral("X%1").arg(k));
            ASSERT_EQ(hit ? hit->product().id() : QString(),
                      holder < 0 ? QString() : QString::number(holder))
                << k;
        }
        EXPECT_EQ(catalogue->products(), (ProductCatalogue(catalogue->products()).products()));
    }
}

// A load's slice holds its products' blocks, search texts and ids in buffers they share: a
// product replaced or removed lets go of its parts alone, and what was handed out lives on
// after the catalogue has gone.
TEST(ProductCatalogueTest, ProductsReplacedOrRemovedAfterALoadLeaveTheRestOfTheirSliceIntact)
{
    const QList<ProductModel> products = catalogueRichProducts(300);
    // Packed as a launch packs a shop's copy: merges and the catalogue made without a product
    // keep that packing.
    const ProductCatalogue::Packing learnt = ProductCatalogue::packingLearntFrom(products);
    ASSERT_TRUE(learnt);
    auto loaded = std::make_shared<ProductCatalogue>(
        storedInSlices(products, 2, &ProductCatalogue::heldOf, learnt), learnt);
    const std::optional<CatalogueDao::StoredProduct> handedOut =
        loaded->storedFormOf(QStringLiteral("7"));
    const std::optional<ProductModel> record = loaded->find(QStringLiteral("8"));

    // Every other product of the first slice replaced (new title, codes and collections), or
    // removed, while the rest stay as loaded.
    QList<ProductModel> expected;
    for (int n = 0; n < 300; ++n) {
        const QString id = QString::number(n);
        if (n < 150 && n % 2 == 1 && n % 3 == 0) {
            ASSERT_TRUE(loaded->remove(id));
            continue;
        }
        if (n < 150 && n % 2 == 1) {
            const ProductModel changed = catalogueProduct(
                id.toUtf8().constData(), ("Tea " + std::to_string(n)).c_str(),
                Json::array({catalogueVariant("t", ("T" + std::to_string(n)).c_str())}), "archived",
                Json{{"collection_ids", {"c2"}}});
            loaded->merge({changed});
            expected << changed;
            continue;
        }
        expected << products[n];
    }
    const std::shared_ptr<ProductCatalogue> kept = loaded->without({QStringLiteral("0")});
    loaded.reset();
    EXPECT_EQ(kept->packing(), learnt);

    EXPECT_EQ(handedOut->data, CatalogueDao::storedFormOf(products[7]).data);
    EXPECT_EQ(record, products[8]);
    expected.removeFirst();
    EXPECT_EQ(kept->products(), expected);
    for (const ProductModel &product : expected) {
        SCOPED_TRACE(product.id().toStdString());
        // What a save writes reads back as the product.
        const std::optional<CatalogueDao::StoredProduct> stored = kept->storedFormOf(product.id());
        ASSERT_TRUE(stored);
        EXPECT_EQ(CatalogueDao::productOf(stored->data), product);
        EXPECT_EQ(stored->statusLower, product.status().toLower());
        EXPECT_EQ(kept->collectionIdsOf(product.id()), product.collectionIds());
        const VariantModel &last = product.variants().back();
        ASSERT_EQ(kept->lookupBarcodeOrSku(*last.sku()),
                  BarcodeLookupResult::fromCatalogue(product, last));
    }
    const auto byId = [&expected](int n) {
        return *std::find_if(expected.cbegin(), expected.cend(),
                             [n](const ProductModel &p) { return p.id() == QString::number(n); });
    };
    EXPECT_EQ(kept->search(QStringLiteral("tea 149"), QStringLiteral("archived")),
              QList<ProductModel>{byId(149)});
    EXPECT_EQ(kept->search(QStringLiteral("cola 149"), {}), QList<ProductModel>{});
    EXPECT_EQ(kept->pageWithStatus(QStringLiteral("ARCHIVED"), 1, 2),
              (QList<ProductModel>{byId(5), byId(7)}));
    EXPECT_EQ(kept->pageWithStatus(QStringLiteral("dRaFt"), 0, 1), QList<ProductModel>{byId(4)});
    EXPECT_EQ(kept->collectionIndex().value(QStringLiteral("c2")).size(), 50);
}

// A shop's own products teach a packing that holds them in far less than the member names'
// one does; products prepared with another packing than the catalogue's (it was replaced
// meanwhile) are packed again with its own, and one sent again as held is still known as such.
TEST(ProductCatalogueTest, APackingLearntFromTheShopsProductsHoldsThemSmallerAndMergesFitIt)
{
    const QList<ProductModel> products = catalogueRichProducts(400);
    const ProductCatalogue::Packing learnt = ProductCatalogue::packingLearntFrom(products);
    ASSERT_TRUE(learnt);
    const auto blockBytes = [&products](const ProductCatalogue::Packing &packing) {
        qsizetype bytes = 0;
        for (const ProductCatalogue::Loaded &ready :
             ProductCatalogue::prepare(products, {}, packing))
            bytes += ready.block.size();
        return bytes;
    };
    EXPECT_LT(blockBytes(learnt) * 10, blockBytes({}) * 7);

    // Too few to learn from, or nothing shared beyond what the names already give.
    EXPECT_FALSE(ProductCatalogue::packingLearntFrom(products.mid(0, 5)));
    std::vector<QByteArray> unlike;
    for (int n = 0; n < 300; ++n)
        unlike.push_back(
            QByteArray::number(std::uint64_t(n) * 0x9E3779B97F4A7C15ULL, 36).repeated(3));
    EXPECT_FALSE(ProductCatalogue::packingLearntFrom(unlike));

    // An empty catalogue takes the packing of what comes first.
    ProductCatalogue catalogue;
    std::vector<ProductCatalogue::Loaded> first =
        ProductCatalogue::prepare(products.mid(0, 200), {}, learnt);
    catalogue.takePacking(first, learnt);
    EXPECT_EQ(catalogue.packing(), learnt);
    catalogue.merge(products.mid(0, 200), std::move(first));

    // Then pages prepared with the member names' packing, one of them sent again unchanged.
    const ProductModel changed = catalogueProduct(
        "195", "Tea", Json::array({catalogueVariant("t", "T3", "777")}), "archived");
    QList<ProductModel> page = products.mid(190, 210);
    page[5] = changed;
    std::vector<ProductCatalogue::Loaded> prepared = ProductCatalogue::prepare(page, {}, {});
    catalogue.takePacking(prepared, {});
    EXPECT_EQ(catalogue.packing(), learnt);
    EXPECT_TRUE(catalogue.holdsAsIs(prepared.front()));
    EXPECT_FALSE(catalogue.holdsAsIs(prepared[5]));
    catalogue.merge(page, std::move(prepared));

    QList<ProductModel> expected = products;
    expected[195] = changed;
    EXPECT_EQ(catalogue.products(), expected);
    for (const ProductModel &product : expected) {
        SCOPED_TRACE(product.id().toStdString());
        EXPECT_EQ(catalogue.storedFormOf(product.id())->data,
                  CatalogueDao::storedFormOf(product).data);
    }
    EXPECT_EQ(catalogue.lookupBarcodeOrSku(QStringLiteral("777"))->product().id(), changed.id());
}

// A product's id is held in one text with its block: ids of any size and script, beside blocks
// of odd and even sizes, come back as they were from every way a catalogue hands them out.
TEST(ProductCatalogueTest, IdsOfAnySizeAndScriptComeBackAsTheyWereBesideTheirBlocks)
{
    const std::string ids[] = {"7",
                               "12",
                               "e1",
                               "caf\xc3\xa9",
                               "\xe7\x94\xa2\xe5\x93\x81-1",
                               "\xf0\x9f\x8d\xba",
                               std::string(300, 'k'),
                               "x y"};
    QList<ProductModel> products;
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        // Titles one byte longer each: the blocks' sizes go odd and even in turn.
        const std::string title = "Tea" + std::string(i, 'a');
        products << catalogueProduct(
            ids[i].c_str(), title.c_str(),
            Json::array({catalogueVariant("v", ("S" + std::to_string(i)).c_str())}),
            i % 2 ? "active" : "draft", Json{{"collection_ids", {"c1"}}});
    }
    ProductCatalogue merged;
    mergeInSteps(merged, products, 3);
    const ProductCatalogue loaded = loadedInSlices(products, 2, &ProductCatalogue::heldOf);
    for (const ProductCatalogue *catalogue : {&std::as_const(merged), &loaded}) {
        SCOPED_TRACE(catalogue == &merged ? "merged" : "loaded");
        EXPECT_EQ(catalogue->products(), products);
        for (qsizetype i = 0; i < products.size(); ++i) {
            const QString id = products[i].id();
            SCOPED_TRACE(id.toStdString());
            EXPECT_EQ(catalogue->find(id), products[i]);
            EXPECT_EQ(catalogue->storedFormOf(id)->id, id);
            EXPECT_EQ(catalogue->storedFormOf(id)->data,
                      CatalogueDao::storedFormOf(products[i]).data);
            EXPECT_EQ(catalogue->lookupBarcodeOrSku(QStringLiteral("S%1").arg(i))->product().id(),
                      id);
            // No other id is found by a part of it.
            EXPECT_FALSE(catalogue->find(id.left(id.size() - 1) + QLatin1Char('#')));
        }
        QStringList all;
        for (const ProductModel &product : products)
            all << product.id();
        EXPECT_EQ(catalogue->collectionIndex().value(QStringLiteral("c1")), all);
    }
}

// Codes of digits alone are held as numbers: their leading zeros, the longest that fit and
// those that do not all answer as the very text they are, and as nothing else.
TEST(ProductCatalogueTest, CodesOfDigitsAnswerAsTheirExactText)
{
    const char *const codes[] = {"0",
                                 "00",
                                 "012",
                                 "12",
                                 "0000000000000000000",
                                 "9999999999999999999",
                                 "18446744073709551615",
                                 "12345678901234567890",
                                 "12a",
                                 "\xd9\xa1\xd9\xa2"};
    QList<ProductModel> products;
    for (const char *code : codes) {
        const std::string id = std::to_string(products.size());
        products << catalogueProduct(id.c_str(), "Item",
                                     Json::array({catalogueVariant("v", nullptr, code, code)}));
    }
    ProductCatalogue merged(products);
    const ProductCatalogue loaded = loadedInSlices(products, 2, &ProductCatalogue::heldOf);
    for (const ProductCatalogue *catalogue : {&std::as_const(merged), &loaded}) {
        SCOPED_TRACE(catalogue == &merged ? "merged" : "loaded");
        for (qsizetype i = 0; i < products.size(); ++i) {
            const QString code = QString::fromUtf8(codes[i]);
            SCOPED_TRACE(code.toStdString());
            const auto hit = catalogue->lookupBarcodeOrSku(code);
            EXPECT_EQ(hit ? hit->product().id() : QString(), QString::number(i));
            const auto withPlu = catalogue->lookupPluBarcodeOrSku(code);
            EXPECT_EQ(withPlu ? withPlu->product().id() : QString(), QString::number(i));
            EXPECT_EQ(catalogue->storedFormOf(QString::number(i))->codes.front().code, code);
        }
        EXPECT_FALSE(catalogue->lookupBarcodeOrSku(QStringLiteral("000")));
        EXPECT_FALSE(catalogue->lookupBarcodeOrSku(QStringLiteral("0012")));
    }
    merged.merge({catalogueProduct("1", "Item", Json::array({catalogueVariant("v", "0")}))});
    EXPECT_EQ(merged.lookupBarcodeOrSku(QStringLiteral("0"))->product().id(), "0");
    EXPECT_EQ(merged.lookupBarcodeOrSku(QStringLiteral("00")), std::nullopt);
    ASSERT_TRUE(merged.remove(QStringLiteral("0")));
    EXPECT_EQ(merged.lookupBarcodeOrSku(QStringLiteral("0"))->product().id(), "1");
}
