#include "data/repositories/product_repository.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/product_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/product_lookup_unavailable_exception.h"
#include "services/connectivity_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/fake_network_state_source.h"
#include "support/stored_catalogue.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kRepoProducts = QStringLiteral("/api/v1/products");
const QString kRepoLookup = QStringLiteral("/api/v1/products/lookup/:code");
const QString kRepoProduct = QStringLiteral("/api/v1/products/:id");

Json repoVariant(const char *id, const char *barcode = nullptr, const char *sku = nullptr,
                 const char *plu = nullptr)
{
    Json v{{"id", id}, {"title", "Default"}, {"price", 2.5}};
    v["barcode"] = barcode ? Json(barcode) : Json();
    v["sku"] = sku ? Json(sku) : Json();
    v["plu_code"] = plu ? Json(plu) : Json();
    return v;
}

Json repoProduct(const std::string &id, const std::string &title, Json variants = Json::array(),
                 const char *status = "active")
{
    return Json{{"id", id}, {"title", title}, {"status", status}, {"variants", variants}};
}

// Products "p<from>" .. "p<to>" titled "Item <n>".
Json repoProductRange(int from, int to)
{
    Json list = Json::array();
    for (int i = from; i <= to; ++i)
        list.push_back(repoProduct("p" + std::to_string(i), "Item " + std::to_string(i)));
    return list;
}

QStringList repoIds(const QList<ProductModel> &products)
{
    QStringList ids;
    for (const ProductModel &p : products)
        ids << p.id();
    return ids;
}

class ProductRepositoryTest : public ::testing::Test {
protected:
    ProductRepositoryTest()
    {
        backend.setClock(clock);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        client = std::make_shared<ApiClient>(connection);
        api = std::make_shared<ProductApi>(client);
        connectivity = std::make_shared<ConnectivityService>(
            network, []() -> QCoro::Task<bool> { co_return true; }, clock);
        drainEvents();
        repository = makeRepository();
    }

    std::shared_ptr<ProductRepository> makeRepository()
    {
        return std::make_shared<ProductRepository>(
            api, database, [this] { return connectivity->isOnline(); }, clock,
            ProductRepository::cancellableCodeLookup(client));
    }

    void goOffline()
    {
        connectivity->setForcedOffline(true);
        ASSERT_FALSE(connectivity->isOnline());
    }

    // Pages of the product list by their "page" parameter; a missing page is a 500.
    void servePages(QList<FakeResponse> pages)
    {
        backend.on("GET", kRepoProducts,
                   [pages](const RecordedRequest &request, const RouteParams &) {
                       const int page = request.queryValue(QStringLiteral("page")).toInt();
                       if (page < 1 || page > pages.size())
                           return FakeResponse::json(500, Json{{"message", "Down"}});
                       return pages[page - 1];
                   });
    }

    static FakeResponse page(Json data, std::optional<int> lastPage = std::nullopt)
    {
        Json body{{"data", std::move(data)}};
        if (lastPage)
            body["meta"] = Json{{"last_page", *lastPage}};
        return FakeResponse::json(200, body);
    }

    QStringList storedIds() { return storedCatalogueIds(*database); }

    void putCopy(const Json &products) { storeCatalogue(*database, products); }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(AppDatabase::defaultPath());
    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<ProductApi> api;
    std::shared_ptr<ConnectivityService> connectivity;
    std::shared_ptr<ProductRepository> repository;
};

} // namespace

TEST_F(ProductRepositoryTest, PreloadWritesEveryPageInArrivalOrderAndKeepsPagesBeforeAFailure)
{
    servePages({page(repoProductRange(1, 3), 3), page(repoProductRange(4, 5), 3),
                page(repoProductRange(6, 6), 3)});
    await(repository->preloadProducts());
    EXPECT_EQ(storedIds(), (QStringList{"p1", "p2", "p3", "p4", "p5", "p6"}));
    const auto sent = backend.requests("GET", kRepoProducts);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].queryValue("per_page"), "100");
    EXPECT_EQ(sent[0].queryValue("status"), "active");
    EXPECT_FALSE(sent[0].hasQueryItem("location_id"));
    // When it ended: the till's schedule for the next download counts from here.
    EXPECT_EQ(repository->lastFullListingAt(), clock.now());

    // A fresh start whose third page fails: pages 1 and 2 stay, in memory and on disk.
    await(repository->clearCache());
    EXPECT_FALSE(repository->lastFullListingAt());
    backend.clearRequests();
    servePages({page(repoProductRange(1, 3), 3), page(repoProductRange(4, 5), 3)});
    const CatalogueListingOutcome cut = await(repository->preloadProducts());
    EXPECT_EQ(backend.count("GET", kRepoProducts), 2 + ProductRepository::kPreloadPageTries)
        << "the third page asked on every try";
    EXPECT_TRUE(cut.cutShort);
    EXPECT_EQ(storedIds(), (QStringList{"p1", "p2", "p3", "p4", "p5"}));
    EXPECT_FALSE(repository->lastFullListingAt()) << "a download cut short is not one";
    goOffline();
    EXPECT_EQ(await(repository->getCachedProductCount()), 5);
    EXPECT_EQ(repoIds(await(makeRepository()->getProducts(std::nullopt))),
              (QStringList{"p1", "p2", "p3", "p4", "p5"}));
}

TEST_F(ProductRepositoryTest, APreloadWithoutMetaStopsAfterTheFirstPage)
{
    servePages({page(repoProductRange(1, 2)), page(repoProductRange(3, 4))});
    await(repository->preloadProducts());
    EXPECT_EQ(backend.count("GET", kRepoProducts), 1);
    EXPECT_EQ(storedIds(), (QStringList{"p1", "p2"}));
}

// A product archived on the server leaves the device with the next whole listing: memory, the
// search, the scan, the collection and the file; a page refresh, or a listing cut short,
// keeps it sellable. A draft the editor brought is no part of the active listing and stays.
TEST_F(ProductRepositoryTest, AWholeListingDropsWhatTheServerNoLongerListsAPageRefreshKeepsIt)
{
    const auto product = [](const char *id, const char *title, const char *barcode) {
        Json made = repoProduct(id, title, Json::array({repoVariant(id, barcode)}));
        made["collection_ids"] = Json::array({"c1"});
        return made;
    };
    const Json cola = product("p1", "Cola", "111");
    const Json colaZero = product("p2", "Cola zero", "222");
    const Json tonic = product("p3", "Tonic", "333");
    const Json tea = product("p4", "Tea", "444");
    putCopy(Json::array({repoProduct("d1", "Draft cola", {}, "draft")}));
    servePages({page(Json::array({cola, colaZero, tonic}), 2), page(Json::array({tea}), 2)});
    await(repository->preloadProducts());
    const QStringList everything{"d1", "p1", "p2", "p3", "p4"};
    ASSERT_EQ(storedIds(), everything);

    // Cola zero archived: the server lists it no longer.
    const QList<FakeResponse> archived{page(Json::array({cola, tonic}), 2),
                                       page(Json::array({tea}), 2)};
    servePages(archived);
    await(repository->refreshProducts(std::nullopt));
    EXPECT_EQ(storedIds(), everything) << "a page refresh only merges";
    servePages({archived[0]});
    await(repository->preloadProducts());
    EXPECT_EQ(storedIds(), everything) << "a listing whose second page failed";
    servePages({page(Json::array({cola, tonic}))});
    await(repository->preloadProducts());
    EXPECT_EQ(storedIds(), everything) << "a listing that names no pages";

    servePages(archived);
    await(repository->preloadProducts());
    EXPECT_EQ(storedIds(), (QStringList{"d1", "p1", "p3", "p4"}));
    goOffline();
    for (const std::shared_ptr<ProductRepository> &repo : {repository, makeRepository()}) {
        SCOPED_TRACE(repo == repository ? "in memory" : "after a restart");
        EXPECT_EQ(repoIds(await(repo->searchProducts(QStringLiteral("cola")))), QStringList{"p1"});
        EXPECT_FALSE(await(repo->lookupProductForScan(QStringLiteral("222"))));
        EXPECT_TRUE(await(repo->lookupProductForScan(QStringLiteral("333"))));
        EXPECT_EQ(repoIds(await(repo->getCollectionProducts(QStringLiteral("c1"), std::nullopt))),
                  (QStringList{"p1", "p3", "p4"}));
        EXPECT_EQ(repoIds(await(repo->getActiveProductsPage(std::nullopt, 1, "all"))),
                  (QStringList{"d1", "p1", "p3", "p4"}));
    }
    connectivity->setForcedOffline(false);

    // An answer without a list proves nothing; an empty listing is a shop with nothing active.
    servePages({FakeResponse::json(200, Json{{"data", nullptr}})});
    await(repository->preloadProducts());
    EXPECT_EQ(storedIds(), (QStringList{"d1", "p1", "p3", "p4"}));
    servePages({page(Json::array(), 1)});
    await(repository->preloadProducts());
    EXPECT_EQ(storedIds(), QStringList{"d1"});
}

// A product removed while the listing is read moves every product after it up one place: the
// products found held as sent after that are still told apart from those no longer listed.
TEST_F(ProductRepositoryTest, AProductRemovedDuringAListingLeavesTheRestToldApartRight)
{
    const Json first = repoProductRange(1, 5);
    servePages({page(Json::array({first[0], first[1], first[2]}), 2),
                page(Json::array({first[3], first[4]}), 2)});
    await(repository->preloadProducts());
    ASSERT_EQ(storedIds(), (QStringList{"p1", "p2", "p3", "p4", "p5"}));

    // p3 archived on the server; p1 deleted here while the second page is on its way.
    backend.on("DELETE", kRepoProduct, FakeResponse::json(200, Json{{"message", "Deleted"}}));
    servePages({page(Json::array({first[0], first[1]}), 2),
                page(Json::array({first[3], first[4]}), 2).withDelay(10s)});
    bool done = false;
    auto running = [](std::shared_ptr<ProductRepository> products, bool *ended) -> QCoro::Task<> {
        co_await products->preloadProducts();
        *ended = true;
    }(repository, &done);
    ASSERT_TRUE(waitUntil([&] { return backend.pendingResponses() == 1; }));
    await(repository->deleteProduct(QStringLiteral("p1")));
    clock.advance(10s);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(storedIds(), (QStringList{"p2", "p4", "p5"}));
    goOffline();
    EXPECT_EQ(repoIds(await(repository->getActiveProductsPage(std::nullopt, 1, "active"))),
              (QStringList{"p2", "p4", "p5"}));
}

// A product the server lists but that cannot be read (a negative price) is left out alone:
// the rest of its page and the pages after it come in, the device's copy of it stays as it
// was, and the whole listing still drops what the server no longer lists.
TEST_F(ProductRepositoryTest, AnUnreadableProductIsLeftOutAloneAndTheListingGoesOn)
{
    putCopy(Json::array({repoProduct("p2", "Old tea", Json::array({repoVariant("v2", "222")})),
                         repoProduct("gone", "Archived")}));
    Json negative = repoProduct("p2", "Tea", Json::array({repoVariant("v2", "222")}));
    negative["variants"][0]["price"] = -12.5;
    servePages(
        {page(Json::array({repoProduct("p1", "Cola"), negative, repoProduct("p3", "Tonic")}), 2),
         page(repoProductRange(4, 5), 2)});
    const CatalogueListingOutcome outcome = await(repository->preloadProducts());
    EXPECT_EQ(outcome.unreadable, 1);
    EXPECT_FALSE(outcome.cutShort);

    QStringList stored = storedIds();
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"p1", "p2", "p3", "p4", "p5"}));
    EXPECT_EQ(repository->lastFullListingAt(), clock.now());
    goOffline();
    for (const std::shared_ptr<ProductRepository> &repo : {repository, makeRepository()}) {
        SCOPED_TRACE(repo == repository ? "in memory" : "after a restart");
        const auto scanned = await(repo->lookupProductForScan(QStringLiteral("222")));
        ASSERT_TRUE(scanned);
        EXPECT_EQ(scanned->product().title(), "Old tea");
        EXPECT_EQ(repoIds(await(repo->searchProducts(QStringLiteral("item")))),
                  (QStringList{"p4", "p5"}));
    }
    connectivity->setForcedOffline(false);

    // Left out without an id, it may be any product held: the listing proves no absence.
    Json nameless = repoProduct("", "Nameless", Json::array({repoVariant("v9", "999")}));
    nameless["variants"][0]["price"] = -1;
    servePages({page(Json::array({nameless, repoProduct("p1", "Cola")}), 1)});
    EXPECT_EQ(await(repository->preloadProducts()).unreadable, 1);
    stored = storedIds();
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"p1", "p2", "p3", "p4", "p5"}));
}

// A refresh of a catalogue the device holds, whose third page of ten fails: the page is asked
// again, and once it comes the listing goes on to its end; when it never comes the listing is
// given up there, and every product the device held stays sellable, after a restart too.
TEST_F(ProductRepositoryTest, ARefreshWhosePageFailsLeavesEveryProductSellable)
{
    const auto product = [](int n, const std::string &title) {
        const std::string number = std::to_string(n);
        return repoProduct(
            "p" + number, title + " " + number,
            Json::array({repoVariant(("v" + number).c_str(), ("B" + number).c_str())}));
    };
    // Ten pages of three; the refreshed listing renames everything, adds p31 on page 3 and no
    // longer lists p30.
    const auto pages = [&](const std::string &title, bool refreshed) {
        QList<FakeResponse> out;
        for (int at = 0; at < 10; ++at) {
            Json list = Json::array();
            for (int n = 3 * at + 1; n <= 3 * at + 3; ++n) {
                if (!(refreshed && n == 30))
                    list.push_back(product(n, title));
            }
            if (refreshed && at == 2)
                list.push_back(product(31, title));
            out << page(std::move(list), 10);
        }
        return out;
    };
    const auto pageAsked = [this](int number) {
        int asked = 0;
        for (const RecordedRequest &request : backend.requests("GET", kRepoProducts))
            asked += request.queryValue("page").toInt() == number ? 1 : 0;
        return asked;
    };
    const auto ids = [](int from, int to, std::initializer_list<int> more = {}) {
        QStringList out;
        for (int n = from; n <= to; ++n)
            out << "p" + QString::number(n);
        for (int n : more)
            out << "p" + QString::number(n);
        out.sort();
        return out;
    };
    const struct {
        const char *name;
        int failures;
    } cases[] = {{"page 3 fails once", 1}, {"page 3 always fails", 1000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        connectivity->setForcedOffline(false);
        await(repository->clearCache());
        repository = makeRepository();
        servePages(pages("Item", false));
        await(repository->preloadProducts());
        const QDateTime listedAt = clock.now();
        ASSERT_EQ(repository->lastFullListingAt(), listedAt);
        clock.advance(10min);

        const QList<FakeResponse> refreshed = pages("New", true);
        auto failuresLeft = std::make_shared<int>(c.failures);
        backend.clearRequests();
        backend.on("GET", kRepoProducts,
                   [refreshed, failuresLeft](const RecordedRequest &request, const RouteParams &) {
                       const int number = request.queryValue(QStringLiteral("page")).toInt();
                       if (number == 3 && *failuresLeft > 0) {
                           --*failuresLeft;
                           return FakeResponse::json(500, Json{{"message", "Down"}});
                       }
                       return refreshed[number - 1];
                   });
        const CatalogueListingOutcome outcome = await(repository->preloadProducts());

        EXPECT_EQ(outcome.cutShort, c.failures > 1);
        EXPECT_EQ(outcome.unreadable, 0);
        QStringList stored = storedIds();
        stored.sort();
        if (c.failures == 1) {
            EXPECT_EQ(pageAsked(3), 2) << "asked again";
            EXPECT_EQ(pageAsked(10), 1);
            EXPECT_EQ(stored, ids(1, 29, {31})) << "the whole listing came in";
            EXPECT_EQ(repository->lastFullListingAt(), clock.now());
        } else {
            EXPECT_EQ(pageAsked(3), 3) << "asked twice again, then given up";
            EXPECT_EQ(pageAsked(4), 0);
            EXPECT_EQ(stored, ids(1, 30)) << "nothing unseen was dropped";
            EXPECT_EQ(repository->lastFullListingAt(), listedAt);
        }
        goOffline();
        for (const std::shared_ptr<ProductRepository> &repo : {repository, makeRepository()}) {
            SCOPED_TRACE(repo == repository ? "in memory" : "after a restart");
            EXPECT_EQ(await(repo->getCachedProductCount()), stored.size());
            for (const int n : {1, 9, 29, c.failures == 1 ? 31 : 30}) {
                const auto scanned = await(repo->lookupProductForScan("B" + QString::number(n)));
                EXPECT_TRUE(scanned) << n;
                if (scanned)
                    EXPECT_EQ(scanned->product().title(),
                              (n <= 6 || c.failures == 1 ? "New " : "Item ") + QString::number(n));
            }
        }
    }
}

TEST_F(ProductRepositoryTest, PageOneWithinTheWindowIsAnsweredFromMemory)
{
    servePages({page(Json::array(
        {repoProduct("a", "A"), repoProduct("d", "D", {}, "draft"), repoProduct("b", "B")}))});
    EXPECT_EQ(repoIds(await(repository->getProducts(std::nullopt))), (QStringList{"a", "d", "b"}));
    clock.advance(299s);
    EXPECT_EQ(repoIds(await(repository->getProducts(std::nullopt, false, false, 1, 1))),
              QStringList{"a"});
    EXPECT_EQ(repoIds(await(repository->getProducts(std::nullopt))), (QStringList{"a", "b"}))
        << "memory answers with active products only";
    EXPECT_EQ(backend.count("GET", kRepoProducts), 1);

    await(repository->getProducts(std::nullopt, false, false, 1, 50, QStringLiteral("a")));
    await(repository->getProducts(std::nullopt, false, true));
    await(repository->getProducts(std::nullopt, true));
    await(repository->getProducts(std::nullopt, false, false, 2));
    EXPECT_EQ(backend.count("GET", kRepoProducts), 5) << "search, in stock, forced, page 2";

    clock.advance(300s);
    await(repository->getProducts(std::nullopt));
    EXPECT_EQ(backend.count("GET", kRepoProducts), 6) << "the window has passed";
    await(repository->getProducts(QStringLiteral("loc-2")));
    EXPECT_EQ(backend.count("GET", kRepoProducts), 7) << "another location empties memory";
    EXPECT_EQ(backend.lastRequest().queryValue("location_id"), "loc-2");
}

TEST_F(ProductRepositoryTest, ScanLookupOutcomes)
{
    putCopy(Json::array(
        {repoProduct("p1", "Local", Json::array({repoVariant("v1", "111")})),
         repoProduct("p2", "Plu", Json::array({repoVariant("v2", nullptr, "S2", "42")}))}));
    const Json serverResult{{"variant", repoVariant("sv", "111")},
                            {"product", {{"id", "sp"}, {"title", "Server"}}}};
    enum class Expect { Local, Plu, Server, Null, Unavailable };
    const struct {
        const char *name;
        const char *code;
        FakeResponse answer;
        Expect expect;
    } cases[] = {
        {"found on the server", "111", FakeResponse::json(200, Json{{"data", serverResult}}),
         Expect::Server},
        {"404 and a local barcode", "111", FakeResponse::json(404, Json{{"message", "No"}}),
         Expect::Local},
        {"500 and a local barcode", "111", FakeResponse::json(500, Json{{"message", "Down"}}),
         Expect::Local},
        {"500 and a local PLU code", "42", FakeResponse::json(500, Json{{"message", "Down"}}),
         Expect::Plu},
        {"500 and nothing local", "999", FakeResponse::json(500, Json{{"message", "Down"}}),
         Expect::Unavailable},
        {"404 and nothing local", "999", FakeResponse::json(404, Json{{"message", "No"}}),
         Expect::Null},
        {"null data and nothing local", "999", FakeResponse::json(200, Json{{"data", nullptr}}),
         Expect::Null},
        {"data not an object", "999", FakeResponse::json(200, Json{{"data", "x"}}),
         Expect::Unavailable},
        {"unreadable record", "999",
         FakeResponse::json(200, Json{{"data", {{"variant", repoVariant("x")}}}}),
         Expect::Unavailable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("GET", kRepoLookup, c.answer);
        if (c.expect == Expect::Unavailable) {
            EXPECT_THROW(await(repository->lookupProductForScan(QString::fromUtf8(c.code))),
                         ProductLookupUnavailableException);
            continue;
        }
        const auto result = await(repository->lookupProductForScan(QString::fromUtf8(c.code)));
        switch (c.expect) {
        case Expect::Server:
            ASSERT_TRUE(result);
            EXPECT_EQ(result->product().title(), "Server");
            break;
        case Expect::Local:
            ASSERT_TRUE(result);
            EXPECT_EQ(result->variant().id(), "v1");
            EXPECT_EQ(result->variant().productId(), std::optional<QString>("p1"));
            break;
        case Expect::Plu:
            ASSERT_TRUE(result);
            EXPECT_EQ(result->variant().id(), "v2");
            break;
        default:
            EXPECT_FALSE(result);
        }
    }
    EXPECT_EQ(backend.lastRequest().rawPath, "/api/v1/products/lookup/999");

    // Offline, and for codes that cannot be a path segment, only the device is asked.
    backend.clearRequests();
    for (const char *code : {"", ".", ".."})
        EXPECT_FALSE(await(repository->lookupProductForScan(QString::fromUtf8(code))));
    goOffline();
    EXPECT_FALSE(await(repository->lookupProductForScan(QStringLiteral("999"))));
    EXPECT_EQ(await(repository->lookupProductForScan(QStringLiteral("111")))->variant().id(), "v1");
    EXPECT_EQ(backend.requests().size(), 0);
}

TEST_F(ProductRepositoryTest, AHangingServerIsGivenUpAfterTheScanBudget)
{
    putCopy(Json::array({repoProduct("p1", "Local", Json::array({repoVariant("v1", "111")}))}));
    backend.on("GET", kRepoLookup, FakeResponse::json(200, Json{{"data", nullptr}}).withDelay(30s));

    const auto scan = [&](const char *code, std::chrono::milliseconds budget) {
        SCOPED_TRACE(code);
        bool done = false;
        std::optional<BarcodeLookupResult> result;
        std::exception_ptr error;
        auto runner = [&]() -> QCoro::Task<> {
            try {
                result = co_await repository->lookupProductForScan(QString::fromUtf8(code));
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        auto running = runner();
        const int before = backend.count("GET", kRepoLookup);
        EXPECT_TRUE(waitUntil([&] { return backend.count("GET", kRepoLookup) == before + 1; }));
        clock.advance(budget - 1ms);
        drainEvents();
        EXPECT_FALSE(done) << "still waiting just before the budget";
        clock.advance(1ms);
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return std::make_pair(result, error);
    };

    const auto withLocal = scan("111", 800ms);
    ASSERT_TRUE(withLocal.first);
    EXPECT_EQ(withLocal.first->variant().id(), "v1");

    const auto withoutLocal = scan("999", 5000ms);
    EXPECT_FALSE(withoutLocal.first);
    ASSERT_TRUE(withoutLocal.second);
    EXPECT_THROW(std::rethrow_exception(withoutLocal.second), ProductLookupUnavailableException);
}

TEST_F(ProductRepositoryTest, NeitherAWriteNorAFailedRefreshEmptiesTheOfflineCatalogue)
{
    servePages({page(Json::array({repoProduct("p1", "Cola Zero"), repoProduct("p2", "Tea")}))});
    await(repository->getProducts(std::nullopt));
    const auto restarted = [this] { return makeRepository(); };
    const auto searchOffline = [this](ProductRepository &repo) {
        connectivity->setForcedOffline(true);
        const QStringList found = repoIds(await(repo.searchProducts(QStringLiteral("cola")))) +
                                  repoIds(await(repo.searchProducts(QStringLiteral("green"))));
        connectivity->setForcedOffline(false);
        return found;
    };

    backend.onJson("PUT", kRepoProduct, Json{{"data", repoProduct("p2", "Green tea")}});
    const ProductModel updated = await(repository->updateProduct(
        QStringLiteral("p2"),
        UpdateProductRequest(UpdateProductRequest::Fields{.title = QStringLiteral("Green tea")})));
    EXPECT_EQ(updated.title(), "Green tea");
    EXPECT_EQ(searchOffline(*repository), (QStringList{"p1", "p2"}));
    EXPECT_EQ(searchOffline(*restarted()), (QStringList{"p1", "p2"})) << "the copy too";
    EXPECT_EQ(backend.lastRequest().json(), (Json{{"title", "Green tea"}, {"status", "active"}}))
        << "the body stripped of nulls and empty lists";
    await(repository->getProducts(std::nullopt));
    EXPECT_EQ(backend.count("GET", kRepoProducts), 2) << "a write expires the window";

    backend.onJson("GET", kRepoProducts, Json{{"message", "Down"}}, 500);
    EXPECT_EQ(repoIds(await(repository->refreshProducts(std::nullopt))), (QStringList{"p1", "p2"}));
    EXPECT_EQ(searchOffline(*repository), (QStringList{"p1"})) << "the server's Tea came back";
    EXPECT_EQ(searchOffline(*restarted()), (QStringList{"p1"}));
    EXPECT_EQ(repoIds(await(restarted()->searchProducts(QStringLiteral("tea")))),
              QStringList{"p2"});
}

TEST_F(ProductRepositoryTest, CallersFindingMemoryEmptyShareOneLoadAndKeepAMergeMadeMeanwhile)
{
    putCopy(Json::array({repoProduct("c1", "Cached cola")}));
    servePages({page(Json::array({repoProduct("n1", "New cola")}))});
    auto first = repository->getProduct(QStringLiteral("c1"));
    auto merged = repository->getProducts(std::nullopt, true);
    await(std::move(merged));
    await(std::move(first));
    goOffline();
    EXPECT_EQ(repoIds(await(repository->searchProducts(QStringLiteral("cola")))),
              (QStringList{"c1", "n1"}));
    EXPECT_EQ(storedIds(), (QStringList{"c1", "n1"}));
}

TEST_F(ProductRepositoryTest, OfflineCollectionProductsNeverFallBackToTheWholeCatalogue)
{
    Json inCollection = repoProduct("p1", "One");
    inCollection["collection_ids"] = {"c1"};
    putCopy(Json::array({inCollection, repoProduct("p2", "Two")}));
    await(database->cacheDao().set(cache_keys::collectionProducts(QStringLiteral("c9")),
                                   QStringLiteral("[\"p2\"]")));
    goOffline();
    EXPECT_EQ(repoIds(await(repository->getCollectionProducts(QStringLiteral("c1"), std::nullopt))),
              QStringList{"p1"});
    EXPECT_EQ(repoIds(await(repository->getCollectionProducts(QStringLiteral("c9"), std::nullopt))),
              QStringList{"p2"})
        << "from the cached index entry";
    EXPECT_TRUE(await(repository->getCollectionProducts(QStringLiteral("unknown"), std::nullopt))
                    .isEmpty());
}

TEST_F(ProductRepositoryTest, CollectionsReadFromMemoryStayWhole)
{
    backend.onJson("GET", QStringLiteral("/api/v1/collections"),
                   Json{{"data", Json::array({Json{{"id", "c1"}, {"title", "Drinks"}}})}});
    ASSERT_EQ(await(repository->getCollections()).size(), 1);
    for (int read = 0; read < 2; ++read)
        EXPECT_EQ(await(repository->getCollections()).size(), 1) << "read " << read;
    EXPECT_EQ(backend.count("GET", QStringLiteral("/api/v1/collections")), 1);
}

TEST_F(ProductRepositoryTest, ClearCacheRemovesTheCopiesAndKeepsTheLocation)
{
    servePages({page(Json::array({repoProduct("p1", "One")}))});
    await(repository->getProducts(QStringLiteral("loc")));
    EXPECT_EQ(storedIds(), QStringList{"p1"});
    await(repository->clearCache());
    EXPECT_TRUE(storedIds().isEmpty());
    EXPECT_FALSE(await(database->cacheDao().get(cache_keys::collectionProducts("c1"))));
    goOffline();
    EXPECT_TRUE(await(repository->getProducts(QStringLiteral("loc"))).isEmpty());
    EXPECT_TRUE(await(repository->searchProducts(QStringLiteral("one"))).isEmpty());
}

TEST(ProductRepositoryStripNullsTest, DropsNullsAndEmptyListsAtTheTopLevelOnly)
{
    const Json body{{"title", ""},
                    {"description", nullptr},
                    {"tags", Json::array()},
                    {"meta", Json::object()},
                    {"variants", {{{"sku", nullptr}}}}};
    EXPECT_EQ(ProductRepository::stripNulls(body),
              (Json{{"title", ""}, {"meta", Json::object()}, {"variants", {{{"sku", nullptr}}}}}));
}

TEST_F(ProductRepositoryTest, WritesAnsweredWithoutABodyStillReachTheCatalogue)
{
    servePages({page(Json::array(
        {repoProduct("p1", "Kept"), repoProduct("p2", "Gone"), repoProduct("p3", "Draft soon")}))});
    await(repository->getProducts(std::nullopt));

    backend.on("DELETE", kRepoProduct, FakeResponse::empty(204));
    await(repository->deleteProduct(QStringLiteral("p2")));
    backend.on("POST", QStringLiteral("/api/v1/products/:id/unpublish"), FakeResponse::empty(204));
    backend.onJson("GET", kRepoProduct,
                   Json{{"data", repoProduct("p3", "Draft soon", Json::array(), "draft")}});
    EXPECT_EQ(await(repository->unpublishProduct(QStringLiteral("p3"))).status(), "draft")
        << "read again when the answer holds no product";

    goOffline();
    EXPECT_EQ(repoIds(await(makeRepository()->getProducts(std::nullopt))), QStringList{"p1"});
    EXPECT_EQ(repoIds(await(repository->searchProducts(QStringLiteral("t"), std::nullopt,
                                                       QStringLiteral("all")))),
              (QStringList{"p3", "p1"}));
}

TEST_F(ProductRepositoryTest, LocationSearchAsksTheServerOnly)
{
    backend.onJson("GET", kRepoProducts, Json{{"data", Json::array({repoProduct("x", "X")})}});
    EXPECT_EQ(repoIds(await(repository->getProductsForLocation(QStringLiteral("loc"), QString()))),
              QStringList{"x"});
    const RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.queryValue("per_page"), "200");
    EXPECT_EQ(sent.queryValue("location_id"), "loc");
    EXPECT_FALSE(sent.hasQueryItem("search"));
    goOffline();
    EXPECT_TRUE(await(repository->searchProducts(QStringLiteral("x"))).isEmpty())
        << "not kept on the device";
    EXPECT_THROW(await(repository->getProductsForLocation(QStringLiteral("loc"), std::nullopt)),
                 ProductLookupUnavailableException);
}

TEST_F(ProductRepositoryTest, StatusPagesCutActiveFromMemoryAndAskTheServerForOthers)
{
    putCopy(Json::array({repoProduct("a1", "A1"), repoProduct("d1", "D1", {}, "draft")}));
    servePages({page(Json::array())});
    EXPECT_EQ(repoIds(await(
                  repository->getActiveProductsPage(std::nullopt, 1, QStringLiteral("active")))),
              QStringList{"a1"});
    EXPECT_TRUE(await(repository->getActiveProductsPage(std::nullopt, 2, QStringLiteral("active")))
                    .isEmpty());
    EXPECT_EQ(backend.count("GET", kRepoProducts), 0) << "memory holds products";

    EXPECT_TRUE(await(repository->getActiveProductsPage(std::nullopt, 1, QStringLiteral("draft")))
                    .isEmpty())
        << "the server's empty page, as it is";
    EXPECT_EQ(backend.lastRequest().queryValue("status"), "draft");
    EXPECT_EQ(backend.lastRequest().queryValue("per_page"), "50");

    backend.onJson("GET", kRepoProducts, Json{{"message", "Down"}}, 500);
    EXPECT_EQ(
        repoIds(await(repository->getActiveProductsPage(std::nullopt, 1, QStringLiteral("draft")))),
        QStringList{"d1"})
        << "a failure pages what is held";
    EXPECT_EQ(
        repoIds(await(repository->getActiveProductsPage(std::nullopt, 1, QStringLiteral("all")))),
        (QStringList{"a1", "d1"}));
}
