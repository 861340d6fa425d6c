// The search index against the plain scan it replaces: over a generated catalogue, for every
// one- and two-character query of a small alphabet and many longer, multi-word, accented,
// code and hitless ones, both give the same products in the same order; again after merges
// that change texts and codes and after removals; over a catalogue large enough to be searched
// on several threads; for queries typed one after the other, each narrowed from the search
// before; for a page among thousands the signatures rank alike; and a snapshot keeps answering
// for the state it was taken in.

#include "data/repositories/product_search_index.h"

#include "data/repositories/product_catalogue.h"
#include "foundation/utils/text_utils.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>

using namespace kelvra;

namespace {

const char *const kSearchIndexTestWords[] = {
    "Cola",  "ZERO",  "Crème", "brûlée", "Øl",  "Straße", "Çay",  "coca", "Lemon", "soda",
    "Diet",  "Tonic", "İnci",  "pâte",   "x",   "330ml",  "1.5L", "co",   "la",    "Ëau",
    "Mango", "gin",   "GIN",   "Ginger", "a-b", "Club",   "colA", "Zéro", "nuts",  "Mix"};
const char *const kSearchIndexTestStatuses[] = {"active", "draft", "ARCHIVED", "Active"};

// The rule as the catalogue states it, over the records themselves: every word of the
// normalised query in one of the texts; ranked by exact code, whether the words all begin
// words of the title, title rank, lower-cased title, id. The texts are normalised once per
// product, each on its own.
struct PlainScanProduct {
    QStringList texts;
    QStringList codesLower;
    QString title;
    QString titleLower;
    QString statusLower;
    QString id;
};

std::vector<PlainScanProduct> plainScanProducts(const QList<ProductModel> &products)
{
    std::vector<PlainScanProduct> out;
    for (const ProductModel &product : products) {
        PlainScanProduct scanned{
            {},          {}, product.title(), product.title().toLower(), product.status().toLower(),
            product.id()};
        QStringList texts{product.title()};
        if (product.vendor())
            texts << *product.vendor();
        if (product.productType())
            texts << *product.productType();
        texts << product.tags();
        for (const VariantModel &variant : product.variants()) {
            for (const std::optional<QString> *code : {&variant.sku(), &variant.barcode()}) {
                if (*code) {
                    texts << **code;
                    scanned.codesLower << (*code)->toLower();
                }
            }
            texts << variant.title();
        }
        for (const QString &text : texts)
            scanned.texts << normalizeProductSearchText(text);
        out.push_back(scanned);
    }
    return out;
}

// The plain scan's answer to one query over every status, in its order: a status's answer is
// this list filtered, as the order is total. Matched and sorted once per query, not per status.
struct PlainScanHit {
    QString id;
    QString statusLower;
};

std::vector<PlainScanHit> plainScanRanked(const std::vector<PlainScanProduct> &products,
                                          const QString &query)
{
    const QStringList words = productSearchWords(query);
    const QString exactCode = query.trimmed().toLower();
    struct Hit {
        int codeFlag;
        int wordStartFlag;
        int titleRank;
        const PlainScanProduct *product;
    };
    std::vector<Hit> hits;
    for (const PlainScanProduct &product : products) {
        if (words.isEmpty())
            continue;
        const bool matches = std::all_of(words.cbegin(), words.cend(), [&](const QString &word) {
            return std::any_of(product.texts.cbegin(), product.texts.cend(),
                               [&](const QString &text) { return text.contains(word); });
        });
        if (!matches)
            continue;
        hits.push_back({product.codesLower.contains(exactCode) ? 0 : 1,
                        productSearchWordsStartTitleWords(words, product.texts.first()) ? 0 : 1,
                        productTitleSearchRank(query, product.title), &product});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
        return std::tie(a.codeFlag, a.wordStartFlag, a.titleRank, a.product->titleLower,
                        a.product->id) < std::tie(b.codeFlag, b.wordStartFlag, b.titleRank,
                                                  b.product->titleLower, b.product->id);
    });
    std::vector<PlainScanHit> ranked;
    ranked.reserve(hits.size());
    for (const Hit &hit : hits)
        ranked.push_back({hit.product->id, hit.product->statusLower});
    return ranked;
}

QStringList plainScanIds(const std::vector<PlainScanHit> &ranked, const QString &status)
{
    const QString filter = status == QStringLiteral("all") ? QString() : status.toLower();
    QStringList ids;
    for (const PlainScanHit &hit : ranked) {
        if (filter.isEmpty() || hit.statusLower == filter)
            ids << hit.id;
    }
    return ids;
}

QStringList plainScanIds(const std::vector<PlainScanProduct> &products, const QString &query,
                         const QString &status)
{
    return plainScanIds(plainScanRanked(products, query), status);
}

QStringList searchIndexIds(const QList<ProductModel> &products)
{
    QStringList ids;
    for (const ProductModel &product : products)
        ids << product.id();
    return ids;
}

ProductSearchIndex indexBuiltWhole(const QList<ProductModel> &products)
{
    std::vector<ProductSearchIndex::EntryPtr> entries;
    for (const ProductModel &product : products)
        entries.push_back(ProductSearchIndex::entryOf(product));
    return ProductSearchIndex(entries);
}

class ProductSearchIndexTest : public ::testing::Test {
protected:
    std::mt19937 random{43};

    QString someWord() { return QString::fromUtf8(kSearchIndexTestWords[random() % 30]); }

    // The product as ProductModel::fromJson reads it from the generated record, built from
    // records read once: reading 66,000 of them was most of the large catalogue's test.
    ProductModel makeProduct(int n)
    {
        static const VariantModel::Fields variantRead =
            VariantModel::fromJson(Json{{"id", "v"}, {"title", "Single"}, {"price", 1.0}}).fields();
        static const ProductModel::Fields productRead =
            ProductModel::fromJson(Json{{"id", "p"}, {"title", "t"}, {"variants", Json::array()}})
                .fields();
        QString title;
        for (int w = 0, words = 1 + int(random() % 3); w < words; ++w)
            title += (w ? QStringLiteral(" ") : QString()) + someWord();
        QList<VariantModel> variants;
        for (int v = 0, count = int(random() % 3); v < count; ++v) {
            VariantModel::Fields variant = variantRead;
            variant.id = QStringLiteral("v%1-%2").arg(n).arg(v);
            variant.title = v ? QStringLiteral("Pack") : QStringLiteral("Single");
            if (random() % 4)
                variant.sku = QStringLiteral("SK-%1-%2").arg(n % 97).arg(v);
            if (random() % 3)
                variant.barcode = QString::number(4000 + n * 7 + v);
            variants << VariantModel(std::move(variant));
        }
        ProductModel::Fields product = productRead;
        product.id = QStringLiteral("p%1%2").arg(n % 5).arg(n);
        product.title = title;
        product.status = QString::fromUtf8(kSearchIndexTestStatuses[random() % 4]);
        product.variants = std::move(variants);
        if (random() % 2)
            product.vendor = someWord();
        if (random() % 3 == 0)
            product.tags = QStringList{someWord(), QStringLiteral("tag-%1").arg(n)};
        return ProductModel(std::move(product));
    }

    QStringList queries(const QList<ProductModel> &products)
    {
        QStringList out{QString(),
                        QStringLiteral("  "),
                        QStringLiteral("cola zero"),
                        "zero cola",
                        "co la",
                        "CRÈME",
                        "creme brulee",
                        "brûlée",
                        "ol",
                        "strasse",
                        "straße",
                        "cay",
                        "inci",
                        "pate",
                        "eau",
                        "zzzq",
                        "xyz 123",
                        "sk-12-0",
                        "SK-12-1",
                        "1.5",
                        "330",
                        "a-b",
                        "gin ginger",
                        "  cola   ",
                        "single",
                        "pack",
                        "tag-1",
                        "4007",
                        "\u00A0cola"};
        // Every one- and two-character text of a small alphabet, blanks and accents included.
        const QString alphabet = QStringLiteral("acegilorz0135-. éøß");
        for (QChar a : alphabet) {
            out << QString(a);
            for (QChar b : alphabet)
                out << QString(a) + b;
        }
        // Pieces of titles and codes as they are typed.
        for (int i = 0; i < 150; ++i) {
            const QString title = products[qsizetype(random() % products.size())].title();
            const auto from = qsizetype(random() % title.size());
            out << title.mid(from, 1 + qsizetype(random() % 7));
        }
        return out;
    }

    void expectSameAsPlainScan(const ProductCatalogue &catalogue)
    {
        const QList<ProductModel> held = catalogue.products();
        const std::vector<PlainScanProduct> scanned = plainScanProducts(held);
        const QString statuses[] = {QStringLiteral("active"), QStringLiteral("all"),
                                    QStringLiteral("ARCHIVED")};
        int compared = 0;
        int nonEmpty = 0;
        for (const QString &query : queries(held)) {
            const std::vector<PlainScanHit> ranked = plainScanRanked(scanned, query);
            for (const QString &status : statuses) {
                SCOPED_TRACE("query \"" + query.toStdString() + "\" status " +
                             status.toStdString());
                const QStringList expected = plainScanIds(ranked, status);
                ASSERT_EQ(searchIndexIds(catalogue.search(query, status)), expected);
                // The order is total, so a limit keeps the first places of the whole answer.
                for (qsizetype limit : {50, 3, 0})
                    ASSERT_EQ(searchIndexIds(catalogue.search(query, status, limit)),
                              expected.mid(0, limit));
                ++compared;
                nonEmpty += expected.isEmpty() ? 0 : 1;
            }
        }
        // The comparison means something only when most questions have answers.
        EXPECT_GT(nonEmpty, compared / 2);
    }
};

} // namespace

TEST_F(ProductSearchIndexTest, AnswersAsThePlainScanDoesBeforeAndAfterChanges)
{
    QList<ProductModel> products;
    for (int n = 0; n < 1200; ++n)
        products << makeProduct(n);
    ProductCatalogue catalogue(products);
    expectSameAsPlainScan(catalogue);

    // Texts, codes and statuses change under the same ids, new products come, others go.
    QList<ProductModel> changed;
    for (int n = 0; n < 1200; n += 7)
        changed << makeProduct(n);
    for (int n = 1200; n < 1400; ++n)
        changed << makeProduct(n);
    catalogue.merge(changed);
    for (int n = 3; n < 1400; n += 11)
        EXPECT_TRUE(catalogue.remove(QStringLiteral("p%1%2").arg(n % 5).arg(n)));
    for (int n = 1400; n < 1450; ++n)
        catalogue.merge({makeProduct(n)});
    ASSERT_EQ(catalogue.size(), 1450 - 127);
    expectSameAsPlainScan(catalogue);
}

// The index keeps each chunk's texts in one block of bytes: products rewritten in their places
// round after round with texts of other sizes (leaving spare bytes that are dropped once they
// are as many as the live ones), removed and added back under the same ids, still answer as
// the plain scan; and so does a catalogue made without some of them, from the texts the index
// holds.
TEST_F(ProductSearchIndexTest, ProductsRewrittenRemovedAndAddedBackAnswerAsThePlainScan)
{
    QList<ProductModel> products;
    for (int n = 0; n < 1100; ++n)
        products << makeProduct(n);
    ProductCatalogue catalogue(products);
    for (int round = 0; round < 5; ++round) {
        QList<ProductModel> rewritten;
        for (int n = round % 2; n < 1100; n += 1 + round % 2)
            rewritten << makeProduct(n);
        catalogue.merge(rewritten);
        for (int n = round; n < 1100; n += 9)
            EXPECT_TRUE(catalogue.remove(QStringLiteral("p%1%2").arg(n % 5).arg(n)));
        for (int n = round; n < 1100; n += 18)
            catalogue.merge({makeProduct(n)});
    }
    expectSameAsPlainScan(catalogue);

    QSet<QString> left;
    for (int n = 0; n < 1100; n += 5)
        left.insert(QStringLiteral("p%1%2").arg(n % 5).arg(n));
    const std::shared_ptr<ProductCatalogue> without = catalogue.without(left);
    ASSERT_LT(without->size(), catalogue.size());
    expectSameAsPlainScan(*without);
}

// A catalogue large enough that the search splits its first pass over several threads gives
// the same answers, in the same order, as the plain scan.
TEST_F(ProductSearchIndexTest, ALargeCatalogueSearchedOnSeveralThreadsAnswersAsThePlainScan)
{
    QList<ProductModel> products;
    for (int n = 0; n < 66'000; ++n)
        products << makeProduct(n);
    const ProductCatalogue catalogue(products);
    // Over the records the catalogue was given: reading its 66,000 back would take longer
    // than the rest of the test.
    const std::vector<PlainScanProduct> scanned = plainScanProducts(products);
    for (const char *query : {"c", "co", "cola zero", "gin", "Zéro", "sk-12", "4007", "x"}) {
        SCOPED_TRACE(query);
        const QString text = QString::fromUtf8(query);
        const std::vector<PlainScanHit> ranked = plainScanRanked(scanned, text);
        for (const QString &status : {QStringLiteral("active"), QStringLiteral("all")}) {
            const QStringList expected = plainScanIds(ranked, status);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(searchIndexIds(catalogue.search(text, status, 50)), expected.mid(0, 50));
        }
    }
}

// Keystrokes searched one after the other, each narrowed from the last search's trail where it
// can be, answer as the plain scan does: typing on, adding, swapping and dropping words,
// backing up, another status, accents and codes, and after the catalogue changed between two
// keystrokes (a product added, one retitled to match, a match removed or moved to another
// status). Each step is asked on the pool first and then here, so both paths narrow.
TEST_F(ProductSearchIndexTest, TypedQueriesNarrowedFromTheLastSearchAnswerAsThePlainScan)
{
    QList<ProductModel> products;
    for (int n = 0; n < 1200; ++n)
        products << makeProduct(n);
    const auto catalogue = std::make_shared<ProductCatalogue>(products);
    const auto firstMatch = [&catalogue](const char *query) {
        const QList<ProductModel> found =
            catalogue->search(QString::fromUtf8(query), QStringLiteral("active"), 1);
        return found.isEmpty() ? QString() : found.first().id();
    };
    const auto product = [](const std::string &id, const char *title, const char *status) {
        return ProductModel::fromJson(Json{{"id", id}, {"title", title}, {"status", status}});
    };
    struct Step {
        const char *query;
        const char *status;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"c", "active", {}},
        {"co", "active", {}},
        {"col", "active", {}},
        {"cola", "active", {}},
        {"cola ", "active", {}},
        {"cola z", "active", {}},
        {"cola ze", "active", {}},
        {"cola z", "active", {}},
        {"coca", "active", {}},
        {"co", "active", {}},
        {"co", "all", {}},
        {"coc", "all", {}},
        {"co", "active", {}},
        {"coc", "active", [&] { catalogue->merge({product("new-1", "Cocoa Zero", "active")}); }},
        {"coco", "active", [&] { catalogue->merge({product("p00", "Cocoa", "active")}); }},
        {"cocoa", "active", [&] { EXPECT_TRUE(catalogue->remove(firstMatch("coco"))); }},
        {"cocoa", "active",
         [&] { catalogue->merge({product(firstMatch("cocoa").toStdString(), "Cocoa", "draft")}); }},
        {"zero", "active", {}},
        {"zero cola", "active", {}},
        {"cola zero", "active", {}},
        {"cola", "active", {}},
        {"crè", "active", {}},
        {"crème", "active", {}},
        {"creme b", "active", {}},
        {"sk-1", "all", {}},
        {"sk-12", "all", {}},
        {"sk-12-0", "all", {}},
        {"gin", "ARCHIVED", {}},
        {"ginger", "archived", {}},
    };
    int nonEmpty = 0;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Step &step = steps[s];
        SCOPED_TRACE("step " + std::to_string(s) + " \"" + step.query + "\" " + step.status);
        if (step.change)
            step.change();
        const QString query = QString::fromUtf8(step.query);
        const QString status = QString::fromUtf8(step.status);
        const QStringList expected =
            plainScanIds(plainScanProducts(catalogue->products()), query, status);
        EXPECT_EQ(searchIndexIds(test::await(ProductCatalogue::searchOffThread(
                      [catalogue] { return catalogue; }, query, status, 50))),
                  expected.mid(0, 50));
        EXPECT_EQ(searchIndexIds(catalogue->search(query, status)), expected);
        nonEmpty += expected.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(nonEmpty, int(steps.size()) * 3 / 4);
}

// A code equal to the query, of any size (in UTF-8 bytes, the last size shared by all longer
// ones), puts its product before one whose title and longer code would otherwise come first.
TEST_F(ProductSearchIndexTest, AnExactCodeOfAnySizeComesFirst)
{
    const auto holder = [](const std::string &id, const std::string &title,
                           const std::string &sku) {
        return ProductSearchIndex::entryOf(ProductModel::fromJson(Json{
            {"id", id},
            {"title", title},
            {"status", "active"},
            {"variants",
             Json::array(
                 {Json{{"id", id + "-v"}, {"title", "Single"}, {"sku", sku}, {"price", 1.0}}})}}));
    };
    for (const char *code : {"7", "Q9", "ÄB-1", "5901234123457", "ABCDEFGHIJKLMNO",
                             "ABCDEFGHIJKLMNOP", "SKU-WITH-A-VERY-LONG-NAME-0001"}) {
        SCOPED_TRACE(code);
        const std::string exact = code;
        ProductSearchIndex index({holder("b", "Zz", exact), holder("a", exact + " x", exact + "0"),
                                  holder("c", "Aa", "X" + exact)});
        const QString query = QString::fromUtf8(code).toLower();
        EXPECT_EQ(index.snapshot().search(query, {}), (QStringList{"b", "a", "c"}));
        EXPECT_EQ(index.snapshot().search(query, {}, 1), QStringList{"b"});
    }
}

TEST_F(ProductSearchIndexTest, ASnapshotKeepsItsStateWhileTheIndexChanges)
{
    const auto entry = [](const char *id, const char *title) {
        return ProductSearchIndex::entryOf(
            ProductModel::fromJson(Json{{"id", id}, {"title", title}, {"status", "active"}}));
    };
    std::vector<ProductSearchIndex::EntryPtr> entries;
    for (int n = 0; n < 1200; ++n)
        entries.push_back(entry(("p" + std::to_string(n)).c_str(), "Cola"));
    ProductSearchIndex index(entries);
    const ProductSearchIndex::Snapshot before = index.snapshot();

    index.put(entry("p5", "Tonic"));
    index.remove(QStringLiteral("p6"));
    index.put(entry("new", "Tonic water"));

    EXPECT_EQ(before.search(QStringLiteral("cola"), {}).size(), 1200);
    EXPECT_TRUE(before.search(QStringLiteral("tonic"), {}).isEmpty());
    const ProductSearchIndex::Snapshot after = index.snapshot();
    EXPECT_EQ(after.search(QStringLiteral("cola"), {}).size(), 1198);
    EXPECT_EQ(after.search(QStringLiteral("tonic"), {}), (QStringList{"p5", "new"}));
    EXPECT_EQ(index.size(), 1200);

    // A freed place is taken again, and the old snapshot still does not see it.
    index.put(entry("again", "Cola"));
    EXPECT_EQ(index.snapshot().search(QStringLiteral("cola"), {}).size(), 1199);
    EXPECT_EQ(before.search(QStringLiteral("cola"), {}).size(), 1200);
}

namespace {

ProductSearchIndex::EntryPtr tieOrderEntry(const QString &id, const QString &title)
{
    // The vendor alone holds the query, so every title ranks alike and only the tie orders.
    return ProductSearchIndex::entryOf(ProductModel::fromJson(Json{{"id", id.toStdString()},
                                                                   {"title", title.toStdString()},
                                                                   {"vendor", "Qqtie"},
                                                                   {"status", "active"}}));
}

QStringList tieOrderIds(const ProductSearchIndex &index, qsizetype limit = -1)
{
    return index.snapshot().search(QStringLiteral("qqtie"), {}, limit);
}

} // namespace

// Products whose only difference is the title come in the order of their lower-cased titles,
// by code unit (accented letters after the plain alphabet, ß after s), then by id; whether the
// index was built whole or product by product in any order, and after retitles and removals.
TEST_F(ProductSearchIndexTest, TiesFollowTheLowerCasedTitleThenTheId)
{
    const std::vector<std::pair<QString, QString>> titles = {
        {"p07", "Zèbre"},   {"p02", "zebra"},     {"p11", "ZEBRA"}, {"p05", "Éclair"},
        {"p01", "eclair"},  {"p09", "Eclair"},    {"p03", "Äpfel"}, {"p04", "apple"},
        {"p10", "Apple"},   {"p06", "apple pie"}, {"p08", "Apple"}, {"p12", "Straße"},
        {"p13", "STRASSE"}, {"p14", "Øl"},        {"p15", "ol"}};
    const QStringList expected = {"p04", "p08", "p10", "p06", "p01", "p09", "p15", "p13",
                                  "p12", "p02", "p11", "p07", "p03", "p05", "p14"};

    std::vector<ProductSearchIndex::EntryPtr> entries;
    for (const auto &[id, title] : titles)
        entries.push_back(tieOrderEntry(id, title));
    EXPECT_EQ(tieOrderIds(ProductSearchIndex(entries)), expected);

    std::vector<std::vector<ProductSearchIndex::EntryPtr>> orders = {entries, entries};
    std::reverse(orders[1].begin(), orders[1].end());
    for (unsigned seed : {1u, 2u, 3u}) {
        orders.push_back(entries);
        std::shuffle(orders.back().begin(), orders.back().end(), std::mt19937(seed));
    }
    for (std::size_t o = 0; o < orders.size(); ++o) {
        SCOPED_TRACE("put order " + std::to_string(o));
        ProductSearchIndex index;
        for (const ProductSearchIndex::EntryPtr &entry : orders[o])
            index.put(entry);
        EXPECT_EQ(tieOrderIds(index), expected);
        EXPECT_EQ(tieOrderIds(index, 4), expected.mid(0, 4));

        // A retitled product moves to its new title's place; a title held by none is gone.
        index.put(tieOrderEntry(QStringLiteral("p06"), QStringLiteral("ÉCLAIR")));
        index.put(tieOrderEntry(QStringLiteral("p08"), QStringLiteral("Apple")));
        index.put(tieOrderEntry(QStringLiteral("p15"), QStringLiteral("Zebra")));
        EXPECT_TRUE(index.remove(QStringLiteral("p13")));
        index.put(tieOrderEntry(QStringLiteral("p00"), QStringLiteral("apple pie")));
        EXPECT_EQ(tieOrderIds(index),
                  (QStringList{"p04", "p08", "p10", "p00", "p01", "p09", "p12", "p02", "p11", "p15",
                               "p07", "p03", "p05", "p06", "p14"}));
    }
}

// Titles alike over many code units (long shared beginnings, one the other's beginning, an
// accent deep inside, hundreds of units alike) keep the tie order of their lower-cased titles
// when the index is built whole, as when it is filled product by product.
TEST_F(ProductSearchIndexTest, TitlesAlikeOverManyUnitsKeepTheTieOrderWhenBuiltWhole)
{
    const QString longTitle(300, QLatin1Char('a'));
    const QStringList titles = {"chocolate classic 16031",
                                "Chocolate classic 1603",
                                "chocolate classic 16031 x",
                                "Chocolate Classic 16030",
                                "chocolate classic 160311",
                                "chocolate classic",
                                "chocolate clas",
                                "chocolate clasé",
                                "CHOCOLATE CLASSIC 16031",
                                "chocolate classic 16031é",
                                "Chocolate classic 16031ß",
                                longTitle + "b",
                                longTitle + "c",
                                longTitle,
                                longTitle + "B",
                                longTitle.left(290) + "à",
                                longTitle.left(290) + "A",
                                longTitle.left(8) + "é" + "z",
                                longTitle.left(8) + "b",
                                longTitle.left(16)};
    std::vector<ProductSearchIndex::EntryPtr> entries;
    std::vector<std::pair<QString, QString>> expectedOrder;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString id = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
        entries.push_back(tieOrderEntry(id, titles[i]));
        expectedOrder.emplace_back(titles[i].toLower(), id);
    }
    std::sort(expectedOrder.begin(), expectedOrder.end());
    QStringList expected;
    for (const auto &[title, id] : expectedOrder)
        expected.append(id);

    std::shuffle(entries.begin(), entries.end(), std::mt19937(7));
    EXPECT_EQ(tieOrderIds(ProductSearchIndex(entries)), expected);
    ProductSearchIndex byProduct;
    for (const ProductSearchIndex::EntryPtr &entry : entries)
        byProduct.put(entry);
    EXPECT_EQ(tieOrderIds(byProduct), expected);
}

// Many new titles falling between the same two neighbours, ascending and descending, use up
// the numbers between them; the order stays that of the titles throughout, and a snapshot
// taken before keeps its own.
TEST_F(ProductSearchIndexTest, TiesKeepTheTitleOrderWhenManyTitlesArriveBetweenTwoNeighbours)
{
    ProductSearchIndex index;
    std::vector<std::pair<QString, QString>> held; // lower-cased title, id
    const auto put = [&](const QString &id, const QString &title) {
        index.put(tieOrderEntry(id, title));
        held.emplace_back(title.toLower(), id);
    };
    const auto expected = [&held] {
        std::vector<std::pair<QString, QString>> sorted = held;
        std::sort(sorted.begin(), sorted.end());
        QStringList ids;
        for (const auto &[title, id] : sorted)
            ids << id;
        return ids;
    };
    put(QStringLiteral("lo"), QStringLiteral("M"));
    put(QStringLiteral("hi"), QStringLiteral("N"));
    const ProductSearchIndex::Snapshot early = index.snapshot();
    for (int k = 1; k <= 150; ++k) {
        // "m" < "ma" < "maa" < ... < "n": each just after the one before.
        put(QStringLiteral("up%1").arg(k), QStringLiteral("M") + QString(k, QLatin1Char('a')));
        // "mz999" > "mz998" > ...: each just before the one before.
        put(QStringLiteral("down%1").arg(k), QStringLiteral("mZ%1").arg(1000 - k));
        // And ties with what is held.
        if (k % 10 == 0)
            put(QStringLiteral("tie%1").arg(k), QStringLiteral("MZ%1").arg(1000 - k / 2));
    }
    const QStringList all = expected();
    ASSERT_EQ(all.size(), 2 + 300 + 15);
    EXPECT_EQ(tieOrderIds(index), all);
    EXPECT_EQ(tieOrderIds(index, 50), all.mid(0, 50));
    EXPECT_EQ(early.search(QStringLiteral("qqtie"), {}), (QStringList{"lo", "hi"}));
}

// Thousands of products over a few dozen titles alike (accented ones among them) are
// retitled, rewritten, removed and added back at random, with runs of new titles falling
// between the same two neighbours until their numbers are used up: after every round the
// ties are those of the lower-cased titles then the ids, as in an index built whole from the
// same products, and every snapshot taken along the way still answers for its own round.
TEST_F(ProductSearchIndexTest, TiesKeepTheTitleOrderThroughRetitlesAndRemovalsAtRandom)
{
    const QStringList stems = {"Cola",  "cola zero", "Cola Zéro", "COLA ZERO", "Çay",
                               "cay",   "Straße",    "strasse",   "Øl",        "ol",
                               "tonic", "Tonic 1",   "tonic 10",  "Tonic 1.5", "Zèbre"};
    std::map<QString, QString> titleOf; // id, title
    ProductSearchIndex index;
    std::vector<std::pair<ProductSearchIndex::Snapshot, QStringList>> snapshots;
    const auto expected = [&titleOf] {
        std::vector<std::pair<QString, QString>> sorted;
        for (const auto &[id, title] : titleOf)
            sorted.emplace_back(title.toLower(), id);
        std::sort(sorted.begin(), sorted.end());
        QStringList ids;
        for (const auto &[title, id] : sorted)
            ids << id;
        return ids;
    };
    const auto put = [&](const QString &id, const QString &title) {
        index.put(tieOrderEntry(id, title));
        titleOf[id] = title;
    };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int step = 0; step < 1500; ++step) {
            const QString id = QStringLiteral("p%1").arg(random() % 2500, 4, 10, QLatin1Char('0'));
            if (random() % 4 == 0) {
                EXPECT_EQ(index.remove(id), titleOf.erase(id) == 1);
                continue;
            }
            const QString &stem = stems[qsizetype(random() % stems.size())];
            put(id, random() % 3 == 0 ? stem : stem + QStringLiteral(" %1").arg(random() % 40));
        }
        // Each just before the one before, between two titles held: the numbers between
        // them run out.
        for (int k = 1; k <= 80; ++k)
            put(QStringLiteral("run%1-%2").arg(round).arg(k),
                QStringLiteral("Cola zero 1") + QChar(u'a' + round) +
                    QString(100 - k, QLatin1Char('0')));
        const QStringList all = expected();
        ASSERT_EQ(qsizetype(titleOf.size()), index.size());
        EXPECT_EQ(tieOrderIds(index), all);
        EXPECT_EQ(tieOrderIds(index, 100), all.mid(0, 100));
        std::vector<ProductSearchIndex::EntryPtr> whole;
        for (const auto &[id, title] : titleOf)
            whole.push_back(tieOrderEntry(id, title));
        std::shuffle(whole.begin(), whole.end(), random);
        EXPECT_EQ(tieOrderIds(ProductSearchIndex(whole)), all);
        snapshots.emplace_back(index.snapshot(), all);
    }
    for (std::size_t s = 0; s < snapshots.size(); ++s) {
        SCOPED_TRACE("snapshot " + std::to_string(s));
        EXPECT_EQ(snapshots[s].first.search(QStringLiteral("qqtie"), {}), snapshots[s].second);
    }
}

// A page out of tens of thousands of products the signatures rank alike, many of them under
// one title, is the plain scan's first places: also where a product's words rank it worse than
// its signature promised (a title holding every word, but not the query, amid those beginning
// with it), where the exact code outranks all, and where the last place of a page falls among
// products of equal titles that only their ids order.
TEST_F(ProductSearchIndexTest, APageAmongManyEqualCandidatesIsThePlainScansFirstPlaces)
{
    QList<ProductModel> products;
    constexpr int kProducts = 30'000;
    for (int n = 0; n < kProducts; ++n) {
        const QString number = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        // A hundred and fifty titles, two hundred products each.
        const QString size = QString::number(n % 150);
        const QString title = n % 97 == 0 ? QStringLiteral("Cola zebra zero ") + size
                                          : QStringLiteral("Cola zero ") + size;
        Json product{{"id", "p" + number.toStdString()},
                     {"title", title.toStdString()},
                     {"status", n % 50 == 7 ? "draft" : "active"}};
        if (n == 21'234)
            product["variants"] = Json::array(
                {Json{{"id", "v"}, {"title", "Single"}, {"sku", "COLA ZERO"}, {"price", 1.0}}});
        products << ProductModel::fromJson(product);
    }
    std::shuffle(products.begin(), products.end(), random);
    const ProductSearchIndex index = indexBuiltWhole(products);
    const ProductSearchIndex::Snapshot snapshot = index.snapshot();

    const std::vector<PlainScanProduct> scanned = plainScanProducts(products);
    for (const char *query :
         {"cola zero", "cola zebra", "zero 4", "cola", "cola zero 4", "cola zero 10", "zero"}) {
        SCOPED_TRACE(query);
        const QString text = QString::fromUtf8(query);
        const QStringList expected = plainScanIds(scanned, text, QStringLiteral("active"));
        ASSERT_GT(expected.size(), 250);
        for (qsizetype limit : {1, 50, 250})
            EXPECT_EQ(snapshot.search(text, QStringLiteral("active"), limit),
                      expected.mid(0, limit));
    }
}

// What the first pass reads in place of a product's head: statuses numbered past what a byte
// holds, titles that begin with a character outside ASCII whose low byte is a letter's, titles
// of one letter, and codes of one character in some chunks but not others still answer as the
// plain scan, typed on from one letter and asked afresh.
TEST_F(ProductSearchIndexTest, ProductsRankedWithoutTheirHeadsAnswerAsThePlainScan)
{
    // U+0263 and U+0161 end in the bytes of "c" and "a"; the second loses its accent.
    const QString titles[] = {QStringLiteral("\u0263 cola"), QStringLiteral("Cola"),
                              QStringLiteral("c"),           QStringLiteral("\u0161oda"),
                              QStringLiteral("Ace cola"),    QStringLiteral("a")};
    QList<ProductModel> products;
    for (int n = 0; n < 3000; ++n) {
        Json product{{"id", QStringLiteral("p%1").arg(n).toStdString()},
                     {"title", titles[n % 6].toStdString()},
                     {"status", QStringLiteral("s%1").arg(n % 301).toStdString()}};
        // A one-character SKU in the first chunk and the last only.
        if (n < 400 || n > 2600)
            product["variants"] = Json::array({Json{
                {"id", "v"}, {"title", "Single"}, {"sku", n % 2 ? "c" : "A"}, {"price", 1.0}}});
        products << ProductModel::fromJson(product);
    }
    const ProductSearchIndex index = indexBuiltWhole(products);
    const ProductSearchIndex::Snapshot snapshot = index.snapshot();
    const std::vector<PlainScanProduct> scanned = plainScanProducts(products);
    for (const QString &status :
         {QStringLiteral("s7"), QStringLiteral("s280"), QStringLiteral("all")}) {
        ProductSearchIndex::TrailPtr trail;
        for (const char *query : {"c", "co", "col", "cola", "a", "s", "so"}) {
            SCOPED_TRACE(std::string(query) + " " + status.toStdString());
            const QString text = QString::fromUtf8(query);
            const QStringList expected = plainScanIds(scanned, text, status);
            ASSERT_FALSE(expected.isEmpty());
            const ProductSearchIndex::TrailPtr previous = trail;
            EXPECT_EQ(snapshot.search(text, status, 50, previous, &trail), expected.mid(0, 50));
            for (qsizetype limit : {3, -1})
                EXPECT_EQ(snapshot.search(text, status, limit), expected.mid(0, limit));
        }
    }
}
