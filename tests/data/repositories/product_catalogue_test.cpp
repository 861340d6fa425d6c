#include "data/repositories/product_catalogue.h"

#include "data/models/product_codec.h"

#include <gtest/gtest.h>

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
