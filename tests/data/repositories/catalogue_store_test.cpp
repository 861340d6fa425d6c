// The catalogue's stored form over a real database file: what a save writes, what a failed
// refresh and the clears leave, a kill during a save, and the copy answering scans and pages
// before memory holds the catalogue, exactly as memory answers them afterwards.

#include "data/repositories/local_product_index.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/product_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/catalogue_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/product_codec.h"
#include "data/repositories/product_repository.h"
#include "support/async_test.h"
#include "support/child_limits.h"
#include "support/crash_child.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/stored_catalogue.h"

#include <QtCore/QMutex>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const char *const kCatalogueCrashDatabaseVariable = "KELVRA_CATALOGUE_CRASH_DATABASE";
const QString kCatalogueStoreProducts = QStringLiteral("/api/v1/products");
const QString kCatalogueStoreInsert = QStringLiteral("INSERT INTO \"catalogue_products\"");
const QString kCatalogueStoreSlice = QStringLiteral("SELECT \"seq\", CAST(\"data\" AS BLOB)");

// Product n: "Item n" (or `title` n), one variant with barcode "B<n>" and SKU "S<n>", every
// third with PLU code "<n>".
Json catalogueStoreJson(int n, const char *title = "Item")
{
    Json variant{{"id", "v" + std::to_string(n)},
                 {"title", "Default"},
                 {"price", 1.5},
                 {"barcode", "B" + std::to_string(n)},
                 {"sku", "S" + std::to_string(n)}};
    if (n % 3 == 0)
        variant["plu_code"] = std::to_string(n);
    return Json{{"id", "p" + std::to_string(n)},
                {"title", std::string(title) + " " + std::to_string(n)},
                {"status", n % 10 == 9 ? "draft" : "active"},
                {"variants", Json::array({variant})}};
}

Json catalogueStoreRange(int from, int to, const char *title = "Item")
{
    Json list = Json::array();
    for (int n = from; n <= to; ++n)
        list.push_back(catalogueStoreJson(n, title));
    return list;
}

QList<ProductModel> catalogueStoreModels(const Json &list)
{
    QList<ProductModel> out;
    for (const Json &product : list)
        out.append(ProductModel::fromJson(product));
    return out;
}

QStringList catalogueStoreIds(const QList<ProductModel> &products)
{
    QStringList ids;
    for (const ProductModel &product : products)
        ids << product.id();
    return ids;
}

class CatalogueStoreTest : public ::testing::Test {
protected:
    CatalogueStoreTest()
    {
        database->setClock(clock);
        backend.setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        api = std::make_shared<ProductApi>(std::make_shared<ApiClient>(connection));
    }

    std::shared_ptr<AppDatabase> open()
    {
        AppDatabase::Options options;
        // The trace is shared, not the fixture's: a pool load may still run a statement after
        // its test has ended.
        options.traceStatement = [trace = m_trace](const QString &sql) {
            QMutexLocker lock(&trace->mutex);
            trace->statements << sql;
        };
        return std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/pos.sqlite"), options);
    }

    std::shared_ptr<LocalProductIndex> makeIndex(QString owner = {})
    {
        return std::make_shared<LocalProductIndex>(database, clock, std::move(owner));
    }

    std::shared_ptr<ProductRepository> makeRepository(bool online)
    {
        return std::make_shared<ProductRepository>(
            online ? api : nullptr, database, [online] { return online; }, clock);
    }

    // Statements run since the last call that start with `prefix`.
    int ran(const QString &prefix)
    {
        QMutexLocker lock(&m_trace->mutex);
        const QStringList &statements = m_trace->statements;
        const int count =
            int(std::count_if(statements.cbegin(), statements.cend(),
                              [&](const QString &sql) { return sql.startsWith(prefix); }));
        m_trace->statements.clear();
        return count;
    }

    // The page of the preload, by its "page" parameter; a page it lacks answers 500.
    void servePages(QList<Json> pages)
    {
        backend.on("GET", kCatalogueStoreProducts,
                   [pages](const RecordedRequest &request, const RouteParams &) {
                       const int page = request.queryValue(QStringLiteral("page")).toInt();
                       if (page < 1 || page > pages.size())
                           return FakeResponse::json(500, Json{{"message", "Down"}});
                       return FakeResponse::json(
                           200, Json{{"data", pages[page - 1]},
                                     {"meta", Json{{"last_page", int(pages.size()) + 1}}}});
                   });
    }

    struct Trace {
        QMutex mutex;
        QStringList statements;
    };
    QTemporaryDir dir;
    std::shared_ptr<Trace> m_trace = std::make_shared<Trace>();
    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<ProductApi> api;
    std::shared_ptr<AppDatabase> database = open();
};

} // namespace

TEST_F(CatalogueStoreTest, ASaveWritesTheProductsItMergedOrRemovedAndNothingElse)
{
    const auto index = makeIndex();
    await(index->merge(catalogueStoreModels(catalogueStoreRange(0, 999))));
    EXPECT_EQ(ran(kCatalogueStoreInsert), 1000);

    // A page of 100 sent again with new titles: its 100 rows, in their places.
    await(index->merge(catalogueStoreModels(catalogueStoreRange(200, 299, "Renamed"))));
    EXPECT_EQ(ran(kCatalogueStoreInsert), 100);
    // One product, then a new one, then a removal.
    await(index->merge(catalogueStoreModels(Json::array({catalogueStoreJson(7, "Tea")}))));
    EXPECT_EQ(ran(kCatalogueStoreInsert), 1);
    await(index->merge(catalogueStoreModels(Json::array({catalogueStoreJson(5000)}))));
    EXPECT_EQ(ran(kCatalogueStoreInsert), 1);
    await(index->remove(QStringLiteral("p3")));
    EXPECT_EQ(ran(kCatalogueStoreInsert), 0);
    // A burst held in memory is written as one save of what it touched.
    await(index->merge(catalogueStoreModels(catalogueStoreRange(10, 14, "Held")), false));
    await(index->merge(catalogueStoreModels(catalogueStoreRange(12, 16, "Held")), false));
    await(index->save());
    EXPECT_EQ(ran(kCatalogueStoreInsert), 7);
    await(index->save());
    EXPECT_EQ(ran(kCatalogueStoreInsert), 0) << "nothing changed since";

    EXPECT_EQ(storedCatalogueIds(*database), catalogueStoreIds(index->all()));
    const auto restarted = makeIndex();
    await(restarted->ensureLoaded());
    EXPECT_EQ(restarted->all(), index->all());
    EXPECT_EQ(restarted->find(QStringLiteral("p250"))->title(), "Renamed 250");
    EXPECT_EQ(restarted->find(QStringLiteral("p7"))->title(), "Tea 7");
    EXPECT_FALSE(restarted->find(QStringLiteral("p3")));
    EXPECT_EQ(restarted->all().last().id(), "p5000");
}

// A refresh sends every page again; only what changed reaches the copy, and each collection's
// row is written once per listing, not once per page.
TEST_F(CatalogueStoreTest, ARefreshWritesWhatChangedAndEachCollectionOnce)
{
    const auto page = [](int from, int to, const char *title = "Item") {
        Json list = Json::array();
        for (int n = from; n <= to; ++n) {
            Json product = catalogueStoreJson(n, title);
            product["collection_ids"] = Json::array({n % 2 ? "c-odd" : "c-even"});
            list.push_back(std::move(product));
        }
        return list;
    };
    const QString collectionRow = QStringLiteral("INSERT INTO \"cache_entries\"");
    const QList<Json> first{page(1, 100), page(101, 200), page(201, 300)};
    servePages(first);
    const auto repository = makeRepository(true);
    await(repository->preloadProducts());
    ASSERT_EQ(await(repository->getCachedProductCount()), 300);
    {
        QMutexLocker lock(&m_trace->mutex);
        const QStringList &statements = m_trace->statements;
        EXPECT_EQ(std::count_if(statements.cbegin(), statements.cend(),
                                [&](const QString &sql) { return sql.startsWith(collectionRow); }),
                  2)
            << "c-odd and c-even, each once";
    }
    EXPECT_EQ(ran(kCatalogueStoreInsert), 300);

    struct Case {
        const char *what;
        QList<Json> pages;
        int rowsWritten;
    };
    Json priced = page(101, 200);
    priced[7]["variants"][0]["price"] = 2.75;
    Json regrouped = page(201, 300);
    regrouped[0]["collection_ids"] = Json::array({"c-odd", "c-new"});
    const Case cases[] = {
        {"the same pages again", first, 0},
        {"one price changed", {page(1, 100), priced, page(201, 300)}, 1},
        {"one product joined a collection", {page(1, 100), priced, regrouped}, 1},
        {"a page renamed", {page(1, 100, "Renamed"), priced, regrouped}, 100},
    };
    for (const Case &each : cases) {
        servePages(each.pages);
        await(repository->preloadProducts());
        EXPECT_EQ(ran(kCatalogueStoreInsert), each.rowsWritten) << each.what;
    }
    const auto restarted = makeRepository(false);
    const ProductModel changed = *await(restarted->getProduct(QStringLiteral("p108")));
    EXPECT_EQ(changed.variants().front().formatPrice(QString()), "2.75");
    EXPECT_EQ(await(restarted->getProduct(QStringLiteral("p1")))->title(), "Renamed 1");
    EXPECT_EQ(catalogueStoreIds(
                  await(restarted->getCollectionProducts(QStringLiteral("c-new"), std::nullopt))),
              QStringList{"p201"});
}

// A launch after the one that stored the catalogue reads it from the file and refreshes it
// from the same pages: nothing is written again.
TEST_F(CatalogueStoreTest, ARefreshAfterARestartWritesNothingForUnchangedPages)
{
    // The demo shop's products, hand-made and generated, as its pages list them.
    QList<Json> pages;
    for (int page = 0; page < 3; ++page) {
        Json list = Json::array();
        for (int position = page * 100; position < page * 100 + 100; ++position)
            list.push_back(test::demoCatalogueProductAt(position));
        pages.append(std::move(list));
    }
    servePages(pages);
    await(makeRepository(true)->preloadProducts());
    ASSERT_EQ(ran(kCatalogueStoreInsert), 300);

    const auto relaunched = makeRepository(true);
    await(relaunched->preloadProducts());
    EXPECT_EQ(await(relaunched->getCachedProductCount()), 300);
    EXPECT_EQ(ran(kCatalogueStoreInsert), 0);
}

// Each launch reads the file and refreshes it from the server's whole listing: what changed
// since the launch before is written and sold from then on, what did not is left as it is.
TEST_F(CatalogueStoreTest, ARelaunchedRefreshTakesEveryChangeAndRewritesNothingElse)
{
    // The listing's pages as a whole: the last one says it is the last.
    const auto serveListing = [this](const Json &products) {
        backend.on("GET", kCatalogueStoreProducts,
                   [products](const RecordedRequest &request, const RouteParams &) {
                       const int page = request.queryValue(QStringLiteral("page")).toInt();
                       Json data = Json::array();
                       for (int i = (page - 1) * 100;
                            i < std::min<int>(page * 100, int(products.size())); ++i)
                           data.push_back(products[std::size_t(i)]);
                       return FakeResponse::json(
                           200,
                           Json{{"data", data},
                                {"meta", Json{{"last_page", (int(products.size()) + 99) / 100}}}});
                   });
    };
    Json listing = catalogueStoreRange(1, 250);
    serveListing(listing);
    await(makeRepository(true)->preloadProducts());
    ASSERT_EQ(ran(kCatalogueStoreInsert), 250);

    const QString removal = QStringLiteral("DELETE FROM \"catalogue_products\"");
    struct Case {
        const char *what;
        std::function<void(Json &)> change;
        int rowsWritten;
        int rowsRemoved;
    };
    const Case cases[] = {
        {"nothing changed", [](Json &) {}, 0, 0},
        {"a price", [](Json &l) { l[40]["variants"][0]["price"] = 2.75; }, 1, 0},
        {"a name", [](Json &l) { l[150]["title"] = "Renamed"; }, 1, 0},
        {"a barcode", [](Json &l) { l[200]["variants"][0]["barcode"] = "NEW-201"; }, 1, 0},
        {"a product gone", [](Json &l) { l.erase(l.begin() + 10); }, 0, 1},
        {"a product added", [](Json &l) { l.push_back(catalogueStoreJson(900)); }, 1, 0},
        {"nothing changed since", [](Json &) {}, 0, 0},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        each.change(listing);
        serveListing(listing);
        const auto relaunched = makeRepository(true);
        const CatalogueListingOutcome outcome = await(relaunched->preloadProducts());
        EXPECT_FALSE(outcome.cutShort);
        {
            QMutexLocker lock(&m_trace->mutex);
            const QStringList &statements = m_trace->statements;
            EXPECT_EQ(std::count_if(statements.cbegin(), statements.cend(),
                                    [&](const QString &sql) { return sql.startsWith(removal); }),
                      each.rowsRemoved);
        }
        EXPECT_EQ(ran(kCatalogueStoreInsert), each.rowsWritten);
        EXPECT_EQ(await(relaunched->getCachedProductCount()), qsizetype(listing.size()));
    }

    // A launch without the server sells what the last listing said, as it said it.
    const auto offline = makeRepository(false);
    EXPECT_EQ(await(offline->getProduct(QStringLiteral("p41")))
                  ->variants()
                  .front()
                  .formatPrice(QString()),
              "2.75");
    EXPECT_EQ(await(offline->getProduct(QStringLiteral("p151")))->title(), "Renamed");
    EXPECT_FALSE(await(offline->getProduct(QStringLiteral("p11"))));
    EXPECT_EQ(await(offline->getProduct(QStringLiteral("p900")))->title(), "Item 900");
    const std::optional<BarcodeLookupResult> scanned =
        await(offline->lookupProductForScan(QStringLiteral("NEW-201")));
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->product().id(), "p201");
    EXPECT_FALSE(await(offline->lookupProductForScan(QStringLiteral("B201"))));
    EXPECT_EQ(await(offline->getProduct(QStringLiteral("p42")))->title(), "Item 42");
}

// A product is held as an answer of the listing made it until something else replaces it: a
// write's answer, or a build that rewrote its row without knowing the answer. The listing's
// answer sent again then replaces it, in memory and in the copy.
TEST_F(CatalogueStoreTest, AProductReplacedSinceItsListingIsTakenFromTheListingAgain)
{
    const Json listed = catalogueStoreRange(1, 3);
    const QList<ProductModel> products = catalogueStoreModels(listed);
    std::vector<std::uint64_t> digests;
    for (const Json &product : listed)
        digests.push_back(productAnswerDigest(product));
    const auto listing = [&](const std::shared_ptr<LocalProductIndex> &index) {
        await(index->merge(products, true, digests));
    };
    const auto index = makeIndex();
    listing(index);
    ASSERT_EQ(ran(kCatalogueStoreInsert), 3);

    // The register's edit, as the write's answer brought it.
    await(index->merge(catalogueStoreModels(Json::array({catalogueStoreJson(2, "Edited")}))));
    ASSERT_EQ(index->find(QStringLiteral("p2"))->title(), "Edited 2");
    ran(kCatalogueStoreInsert);
    listing(index);
    EXPECT_EQ(ran(kCatalogueStoreInsert), 1);
    EXPECT_EQ(index->find(QStringLiteral("p2"))->title(), "Item 2");
    listing(index);
    EXPECT_EQ(ran(kCatalogueStoreInsert), 0);

    // The same edit across a relaunch.
    await(index->merge(catalogueStoreModels(Json::array({catalogueStoreJson(2, "Edited")}))));
    const auto relaunched = makeIndex();
    listing(relaunched);
    EXPECT_EQ(relaunched->find(QStringLiteral("p2"))->title(), "Item 2");

    // A build that knew no answers wrote p3's row again, its text alone.
    const QByteArray older = storedCatalogueProduct(*database, QStringLiteral("p1"));
    await(database->run([older](SqliteConnection &connection) {
        connection.execute(
            QStringLiteral("UPDATE \"catalogue_products\" SET \"data\" = ? WHERE \"id\" = 'p3'"),
            {QString::fromUtf8(older).replace(QStringLiteral("p1"), QStringLiteral("p3"))});
    }));
    const auto afterOlderBuild = makeIndex();
    await(afterOlderBuild->ensureLoaded());
    ASSERT_EQ(afterOlderBuild->find(QStringLiteral("p3"))->title(), "Item 1");
    ran(kCatalogueStoreInsert);
    listing(afterOlderBuild);
    EXPECT_EQ(ran(kCatalogueStoreInsert), 1);
    EXPECT_EQ(afterOlderBuild->find(QStringLiteral("p3"))->title(), "Item 3");
    EXPECT_EQ(await(makeIndex()->findAnyForm(QStringLiteral("p3")))->title(), "Item 3");
}

TEST_F(CatalogueStoreTest, AStoredProductReadsBackAsTheSameRecordWithoutItsNullMembers)
{
    Json product = catalogueStoreJson(1);
    product["description"] = nullptr;
    product["vendor"] = "Acme";
    product["tags"] = Json::array({"a", "b"});
    product["collection_ids"] = Json::array({"c1"});
    product["price_min"] = 2.0;
    product["variants"][0]["weight"] = nullptr;
    product["variants"][0]["requires_shipping"] = false;
    const ProductModel model = ProductModel::fromJson(product);
    const auto index = makeIndex();
    await(index->merge({model}));

    const QByteArray stored = storedCatalogueProduct(*database, QStringLiteral("p1"));
    EXPECT_FALSE(stored.contains("null")) << stored.toStdString();
    const auto restarted = makeIndex();
    EXPECT_EQ(await(restarted->findAnyForm(QStringLiteral("p1"))), model) << "from the copy";
    await(restarted->ensureLoaded());
    EXPECT_EQ(restarted->find(QStringLiteral("p1")), model) << "from memory";
}

TEST_F(CatalogueStoreTest, BeforeMemoryHoldsTheCatalogueTheCopyAnswersAsMemoryWould)
{
    Json products = catalogueStoreRange(0, 2999);
    // PLU "12" belongs to p12; a later product holds it as a barcode and wins the scan.
    products[2500]["variants"][0]["barcode"] = "12";
    // Two products sharing a code: the first in catalogue order holds it.
    products[2600]["variants"][0]["sku"] = "S100";
    storeCatalogue(*database, products);

    // Each asked of an index that has not loaded yet; each starts its load behind the answer.
    std::vector<std::shared_ptr<LocalProductIndex>> started;
    const auto fresh = [&] {
        started.push_back(makeIndex());
        EXPECT_FALSE(started.back()->isLoaded());
        return started.back();
    };
    const QStringList codes{"B2999", "S0", "12", "300", "S100", "b2999", "unknown", ""};
    QList<std::optional<BarcodeLookupResult>> early;
    for (const QString &code : codes)
        early << await(fresh()->lookupCodeAnyForm(code));
    const QList<ProductModel> firstPage =
        await(fresh()->pageWithStatusAnyForm(QStringLiteral("active"), 0, 50));
    const QList<ProductModel> draftPage =
        await(fresh()->pageWithStatusAnyForm(QStringLiteral("DRAFT"), 10, 5));
    const QList<ProductModel> allPage =
        await(fresh()->pageWithStatusAnyForm(QStringLiteral("all"), 2998, 50));
    ASSERT_EQ(early[0]->product().id(), "p2999");
    EXPECT_EQ(early[2]->product().id(), "p2500");
    EXPECT_EQ(early[3]->product().id(), "p300") << "by PLU code";
    EXPECT_EQ(early[4]->product().id(), "p100");
    EXPECT_FALSE(early[5]);
    EXPECT_EQ(firstPage.size(), 50);
    EXPECT_EQ(draftPage.first().id(), "p109");
    EXPECT_EQ(catalogueStoreIds(allPage), (QStringList{"p2998", "p2999"}));

    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(started.cbegin(), started.cend(),
                           [](const auto &index) { return index->isLoaded(); });
    })) << "each load went on behind its answer";
    const std::shared_ptr<LocalProductIndex> index = started.front();
    for (qsizetype i = 0; i < codes.size(); ++i)
        EXPECT_EQ(early[i], index->lookupCode(codes[i])) << codes[i].toStdString();
    EXPECT_EQ(firstPage, index->pageWithStatus(QStringLiteral("active"), 0, 50));
    EXPECT_EQ(draftPage, index->pageWithStatus(QStringLiteral("DRAFT"), 10, 5));
    EXPECT_EQ(allPage, index->pageWithStatus(QStringLiteral("all"), 2998, 50));
    EXPECT_EQ(index->all().size(), 3000);
}

TEST_F(CatalogueStoreTest, AnotherLocationNeverDropsAndReloadsTheCatalogue)
{
    servePages({catalogueStoreRange(1, 3)});
    storeCatalogue(*database, catalogueStoreRange(1, 500));
    const auto repository = makeRepository(true);
    EXPECT_EQ(await(repository->getProducts(QStringLiteral("loc-a"))).size(), 3);
    ran(kCatalogueStoreSlice);
    await(repository->getActiveProductsPage(QStringLiteral("loc-b"), 1, QStringLiteral("active")));
    await(repository->preloadProducts());
    await(repository->getProducts(QStringLiteral("loc-a")));
    await(repository->getActiveProductsPage(std::nullopt, 2, QStringLiteral("active")));
    EXPECT_EQ(ran(kCatalogueStoreSlice), 0) << "memory was kept through every location";
    EXPECT_EQ(await(repository->getCachedProductCount()), 500);
    // The preload's failing second page is asked on every try.
    EXPECT_EQ(backend.count("GET", kCatalogueStoreProducts),
              3 + ProductRepository::kPreloadPageTries)
        << "each new location still asks the server again";
}

TEST_F(CatalogueStoreTest, ARefreshThatFailsLeavesTheCopyAndMemoryAsTheyWere)
{
    servePages({catalogueStoreRange(1, 100), catalogueStoreRange(101, 200)});
    const auto repository = makeRepository(true);
    await(repository->preloadProducts());
    const QList<ProductModel> before = await(repository->searchProducts(QString()));
    ASSERT_EQ(before.size(), 200) << "both pages, then the third page failed";
    QList<QByteArray> stored;
    for (const ProductModel &product : before)
        stored << storedCatalogueProduct(*database, product.id());

    // The server now fails every page: the refresh answers from what is held.
    servePages({});
    EXPECT_EQ(await(repository->refreshProducts(std::nullopt)).size(), 50);
    // Half-way: the first page renamed, the second one failing.
    servePages({catalogueStoreRange(1, 100, "Renamed")});
    await(repository->preloadProducts());

    const QList<ProductModel> after = await(repository->searchProducts(QString()));
    ASSERT_EQ(catalogueStoreIds(after), catalogueStoreIds(before));
    for (qsizetype i = 100; i < 200; ++i) {
        EXPECT_EQ(after[i], before[i]);
        EXPECT_EQ(storedCatalogueProduct(*database, before[i].id()), stored[i]);
    }
    EXPECT_EQ(after[0].title(), "Renamed 1") << "the page that came is kept, whole";
    const auto restarted = makeRepository(false);
    EXPECT_EQ(await(restarted->searchProducts(QStringLiteral("item"), std::nullopt,
                                              QStringLiteral("all")))
                  .size(),
              50);
    EXPECT_EQ(await(restarted->searchProducts(QString())), after) << "the copy is memory";
}

TEST_F(CatalogueStoreTest, AStoreChangeAndTheClearRemoveEveryStoredProduct)
{
    storeCatalogue(*database, catalogueStoreRange(1, 20));
    await(database->run([](SqliteConnection &c) { CatalogueDao::drop(c); }));
    EXPECT_TRUE(storedCatalogueIds(*database).isEmpty());
    EXPECT_FALSE(await(makeIndex()->lookupCodeAnyForm(QStringLiteral("B1"))));

    storeCatalogue(*database, catalogueStoreRange(1, 20));
    const auto repository = makeRepository(false);
    EXPECT_TRUE(await(repository->lookupProductForScan(QStringLiteral("B1"))));
    await(repository->clearCache());
    EXPECT_TRUE(storedCatalogueIds(*database).isEmpty());
    storeCatalogue(*database, catalogueStoreRange(1, 20));
    await(ProductRepository::removeLocalCopies(database));
    EXPECT_TRUE(storedCatalogueIds(*database).isEmpty());
    EXPECT_EQ(await(database->run([](SqliteConnection &c) {
                  return std::get<std::int64_t>(
                      c.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"catalogue_codes\"")));
              })),
              0);
}

// The copy belongs to the store whose products it holds. That store finds it again after a
// session lets it go; another store, or a copy from before stores were told apart, finds
// nothing by any way of reading it, and what it found nothing in is gone rather than hidden.
TEST_F(CatalogueStoreTest, TheCopyServesItsOwnStoreAndNoOther)
{
    const struct {
        const char *label;
        std::function<bool(LocalProductIndex &)> seesAny;
    } reads[] = {
        {"load",
         [](LocalProductIndex &index) {
             await(index.ensureLoaded());
             return !index.isEmpty();
         }},
        {"count", [](LocalProductIndex &index) { return await(index.count()) > 0; }},
        {"scan",
         [](LocalProductIndex &index) {
             return await(index.lookupCodeAnyForm(QStringLiteral("B1"))).has_value();
         }},
        {"page",
         [](LocalProductIndex &index) {
             return !await(index.pageWithStatusAnyForm(QStringLiteral("all"), 0, 50)).isEmpty();
         }},
        {"find",
         [](LocalProductIndex &index) {
             return await(index.findAnyForm(QStringLiteral("p1"))).has_value();
         }},
        {"holds", [](LocalProductIndex &index) { return !await(index.holdsNothing()); }},
    };
    for (const auto &read : reads) {
        SCOPED_TRACE(read.label);
        const auto session = makeIndex(QStringLiteral("retail:s1"));
        await(session->merge(catalogueStoreModels(catalogueStoreRange(1, 20))));
        await(session->release());
        // A page that comes in after the session let go is not written for it.
        await(session->merge(catalogueStoreModels(catalogueStoreRange(30, 31))));
        EXPECT_EQ(storedCatalogueIds(*database).size(), 20);

        EXPECT_TRUE(read.seesAny(*makeIndex(QStringLiteral("retail:s1")))) << "the same store";
        EXPECT_FALSE(read.seesAny(*makeIndex(QStringLiteral("retail:s2"))));
        EXPECT_TRUE(storedCatalogueIds(*database).isEmpty());
        EXPECT_FALSE(read.seesAny(*makeIndex(QStringLiteral("retail:s1"))))
            << "dropped, not hidden";
    }

    // A copy kept before copies had owners could be any store's: the first store to read it
    // finds it dropped, whatever the device last said was signed in.
    await(database->run([](SqliteConnection &c) { CatalogueDao::drop(c); }));
    storeCatalogue(*database, catalogueStoreRange(1, 20));
    EXPECT_FALSE(await(makeIndex(QStringLiteral("retail:s1"))->findAnyForm(QStringLiteral("p1"))));
    EXPECT_TRUE(storedCatalogueIds(*database).isEmpty());
}

// The child of the trial below: renames every product and adds more, and is killed half-way
// through the save's rows.
TEST(CatalogueCrashChild, Save)
{
    if (qEnvironmentVariableIsEmpty(kCatalogueCrashDatabaseVariable))
        GTEST_SKIP() << "started by the crash trial only";
    int inserts = 0;
    AppDatabase::Options options;
    options.traceStatement = [&inserts](const QString &sql) {
        if (sql.startsWith(kCatalogueStoreInsert) && ++inserts == 1500)
            std::raise(SIGKILL);
    };
    auto database = std::make_shared<AppDatabase>(
        qEnvironmentVariable(kCatalogueCrashDatabaseVariable), options);
    FakeClock clock;
    const auto index = std::make_shared<LocalProductIndex>(database, clock);
    await(index->ensureLoaded(), childLimit(std::chrono::seconds(10)));
    announceCrashChildReady();
    // A sanitized build on a busy machine takes far longer than the usual limit to reach the
    // kill point.
    await(index->merge(catalogueStoreModels(catalogueStoreRange(0, 2499, "New"))),
          childLimit(std::chrono::seconds(30)));
    FAIL() << "the save ended before the kill";
}

TEST_F(CatalogueStoreTest, AKillDuringASaveLeavesTheOldCatalogueWhole)
{
    storeCatalogue(*database, catalogueStoreRange(0, 1999, "Old"));
    database.reset();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kCatalogueCrashDatabaseVariable),
                       dir.path() + QStringLiteral("/pos.sqlite"));
    startCrashChild(child, environment, QStringLiteral("CatalogueCrashChild.Save"));
    ASSERT_TRUE(child.waitForFinished(childLimitMs(std::chrono::seconds(60))));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child reached no kill point";

    database = open();
    const auto index = makeIndex();
    await(index->ensureLoaded());
    const QList<ProductModel> products = index->all();
    ASSERT_EQ(products.size(), 2000);
    for (const ProductModel &product : products)
        ASSERT_TRUE(product.title().startsWith(QStringLiteral("Old ")))
            << product.title().toStdString();
    EXPECT_EQ(await(makeIndex()->lookupCodeAnyForm(QStringLiteral("B1999")))->product().title(),
              "Old 1999");
}
