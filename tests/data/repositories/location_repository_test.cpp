#include "data/repositories/location_repository.h"

#include "data/local/cache_keys.h"
#include "foundation/errors/exceptions.h"
#include "support/json_fields.h"
#include "support/location_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kLocations = QStringLiteral("/api/v1/inventory/locations");
const QString kLevels = QStringLiteral("/api/v1/inventory/locations/:id/levels");

QStringList idsOf(const QList<LocationModel> &locations)
{
    QStringList ids;
    for (const auto &l : locations)
        ids << l.id();
    return ids;
}

QStringList variantsOf(const QList<InventoryLevel> &levels)
{
    QStringList ids;
    for (const auto &l : levels)
        ids << l.variantId() + QLatin1Char('=') + l.available().toString();
    return ids;
}

using LocationRepositoryTest = LocationFixture;

} // namespace

TEST_F(LocationRepositoryTest, FetchesActiveLocationsCachesThemAndServesMemoryFor30Minutes)
{
    backend.onJson(
        "GET", kLocations,
        Json{{"data",
              {location("a", "Main"), location("b", "Shut", false), location("c", "Depot")}}});

    EXPECT_EQ(idsOf(await(repository->getLocations())), (QStringList{"a", "c"}));
    const Json stored = json::parse(*cached(cache_keys::locations));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(fieldOf(stored[1], "id"), "c");
    EXPECT_EQ(stored[1].size(), 12u) << "every key written";

    clock.advance(1799s);
    EXPECT_EQ(idsOf(await(repository->getLocations())), (QStringList{"a", "c"}));
    EXPECT_EQ(idsOf(await(repository->getLocations())), (QStringList{"a", "c"}))
        << "a read from memory leaves the held list whole";
    EXPECT_EQ(backend.count("GET", kLocations), 1);
    clock.advance(1s);
    await(repository->getLocations());
    EXPECT_EQ(backend.count("GET", kLocations), 2);
    await(repository->getLocations(true));
    EXPECT_EQ(backend.count("GET", kLocations), 3);
}

TEST_F(LocationRepositoryTest, AFailedOrMisshapenAnswerServesTheCachedCopy)
{
    putCache(cache_keys::locations, Json::array({location("old", "Kept")}));
    const std::vector<std::pair<const char *, FakeResponse>> answers = {
        {"server error", FakeResponse::json(500, Json{{"message", "Down"}})},
        {"data null", FakeResponse::json(200, Json{{"data", nullptr}})},
        {"data missing", FakeResponse::json(200, Json::object())},
        {"data an object", FakeResponse::json(200, Json{{"data", {{"id", "x"}}}})},
        {"numeric id", FakeResponse::json(200, Json{{"data", {{{"id", 5}, {"name", "N"}}}}})},
    };
    for (const auto &[name, answer] : answers) {
        SCOPED_TRACE(name);
        backend.on("GET", kLocations, answer);
        EXPECT_EQ(idsOf(await(repository->getLocations(true))), QStringList{"old"});
        EXPECT_EQ(json::parse(*cached(cache_keys::locations))[0]["id"], "old");
    }
}

TEST_F(LocationRepositoryTest, AFailureWithNothingCachedReachesTheCaller)
{
    backend.onJson("GET", kLocations, Json{{"message", "Down"}}, 503);
    EXPECT_ANY_THROW(await(repository->getLocations()));
    backend.onJson("GET", kLocations, Json{{"data", nullptr}});
    EXPECT_ANY_THROW(await(repository->getLocations()));
}

TEST_F(LocationRepositoryTest, OfflineReadsTheCacheEvenWhenForced)
{
    backend.onJson("GET", kLocations, Json{{"data", {location("a", "Main")}}});
    goOffline();
    EXPECT_TRUE(await(repository->getLocations(true)).isEmpty());

    putCache(cache_keys::locations, Json::array({location("c", "Cached")}));
    EXPECT_EQ(idsOf(await(repository->getLocations(true))), QStringList{"c"});
    putCache(cache_keys::locations, QStringLiteral("not json").toStdString());
    EXPECT_TRUE(await(repository->getLocations()).isEmpty())
        << "held without a fetch time, so read again; unreadable is empty";
    EXPECT_EQ(backend.count("GET", kLocations), 0);
}

TEST_F(LocationRepositoryTest, TheForcedOfflineSwitchKeepsTheRepositoryOffTheNetwork)
{
    backend.onJson("GET", kLocations, Json{{"data", {location("a", "Main")}}});
    connectivity->setForcedOffline(true);
    EXPECT_TRUE(await(repository->getLocations()).isEmpty());
    EXPECT_EQ(backend.count("GET", kLocations), 0);
    connectivity->setForcedOffline(false);
    EXPECT_EQ(idsOf(await(repository->getLocations())), QStringList{"a"});
}

TEST_F(LocationRepositoryTest, StockIsPagedInBothAnswerShapes)
{
    struct Case {
        const char *name;
        std::function<Json(int page)> page;
        QStringList expected;
        int requests;
    };
    const Case cases[] = {
        {"nested, three pages",
         [](int page) {
             return Json{
                 {"data",
                  {{"data", {level(std::to_string(page).c_str(), page)}}, {"last_page", 3}}}};
         },
         {"1=1", "2=2", "3=3"},
         3},
        {"nested, empty page 2 ends the list",
         [](int page) {
             Json items = page == 1 ? Json::array({level("1", 1)}) : Json::array();
             return Json{{"data", {{"data", items}, {"last_page", 7}}}};
         },
         {"1=1"},
         5}, // pages 2 to 5 are asked at once; none after
        {"flat with meta, real last page truncated",
         [](int page) {
             return Json{{"data", {level(std::to_string(page).c_str(), 2.5)}},
                         {"meta", {{"last_page", 2.9}}}};
         },
         {"1=2.5", "2=2.5"},
         2},
        {"flat with a last page past the whole numbers is one page",
         [](int) {
             return Json{{"data", {level("1", 4)}}, {"meta", {{"last_page", 1e300}}}};
         },
         {"1=4"},
         1},
        {"flat without a last page is one page",
         [](int) {
             return Json{{"data", {level("1", 4)}}};
         },
         {"1=4"},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        backend.on("GET", kLevels, [&c](const RecordedRequest &r, const RouteParams &) {
            return FakeResponse::json(200, c.page(r.queryValue("page").toInt()));
        });
        EXPECT_EQ(variantsOf(await(repository->getInventoryLevels("loc 1", true))), c.expected);
        ASSERT_EQ(backend.requests().size(), c.requests);
        const RecordedRequest first = backend.requests().first();
        EXPECT_EQ(first.path, "/api/v1/inventory/locations/loc 1/levels");
        EXPECT_EQ(first.queryValue("per_page"), "100");
        EXPECT_EQ(first.queryValue("status"), "all");
        EXPECT_FALSE(first.hasQueryItem("product_id"));
        EXPECT_FALSE(first.hasQueryItem("out_of_stock"));
        EXPECT_EQ(json::parse(*cached(cache_keys::inventory("loc 1"))).size(),
                  size_t(c.expected.size()));
    }
}

// A long location: after the first page the rest are asked a few at once, and however they
// come back the list keeps the pages' order.
TEST_F(LocationRepositoryTest, LaterStockPagesGoFourAtOnceInPageOrder)
{
    backend.on("GET", kLevels, [](const RecordedRequest &r, const RouteParams &) {
        const int page = r.queryValue("page").toInt();
        // Within a window the later pages answer first.
        const auto delay =
            std::chrono::milliseconds(page == 1 ? 1000 : 1000 - 100 * ((page - 2) % 4));
        return FakeResponse::json(200, Json{{"data", {level(std::to_string(page).c_str(), page)}},
                                            {"meta", {{"last_page", 11}}}})
            .withDelay(delay);
    });
    auto loading = repository->getInventoryLevels("loc 1", true);
    for (const int asked : {1, 5, 9, 11}) {
        ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == asked; }));
        drainEvents();
        EXPECT_EQ(backend.requests().size(), asked);
        clock.advance(1s);
    }
    const QStringList expected{"1=1", "2=2", "3=3", "4=4",   "5=5",  "6=6",
                               "7=7", "8=8", "9=9", "10=10", "11=11"};
    EXPECT_EQ(variantsOf(await(std::move(loading))), expected);
    EXPECT_EQ(json::parse(*cached(cache_keys::inventory("loc 1"))).size(), size_t(11));
}

TEST_F(LocationRepositoryTest, AStockFailureServesTheCachedCopyUnlessStaleIsRefused)
{
    putCache(cache_keys::inventory("L"), Json::array({level("v1", 3, "p1"), level("v2", 9, "p2")}));
    const std::vector<std::pair<const char *, FakeResponse>> answers = {
        {"server error", FakeResponse::json(500, Json{{"message", "Down"}})},
        {"data a text", FakeResponse::json(200, Json{{"data", "oops"}})},
        {"level with a text quantity", FakeResponse::json(200, Json{{"data", {level("v1", "3")}}})},
    };
    for (const auto &[name, answer] : answers) {
        SCOPED_TRACE(name);
        backend.on("GET", kLevels, answer);
        EXPECT_EQ(variantsOf(await(repository->getInventoryLevels("L", true))),
                  (QStringList{"v1=3", "v2=9"}));
        EXPECT_EQ(variantsOf(await(repository->getInventoryLevels("L", true, true, "p2"))),
                  QStringList{"v2=9"});
        EXPECT_ANY_THROW(await(repository->getInventoryLevels("L", true, false)));
        EXPECT_EQ(json::parse(*cached(cache_keys::inventory("L"))).size(), 2u);
    }
    EXPECT_ANY_THROW(await(repository->getInventoryLevels("empty", true)));
}

TEST_F(LocationRepositoryTest, StockIsFreshForFiveMinutesAndProductListsStayOutOfTheCache)
{
    backend.onJson("GET", kLevels, Json{{"data", {level("v1", 1)}}});
    await(repository->getInventoryLevels("L"));
    clock.advance(299s);
    await(repository->getInventoryLevels("L"));
    EXPECT_EQ(backend.count("GET", kLevels), 1);
    clock.advance(1s);
    await(repository->getInventoryLevels("L"));
    EXPECT_EQ(backend.count("GET", kLevels), 2);

    backend.onJson("GET", kLevels, Json{{"data", {level("v9", 7, "p9")}}});
    await(repository->getInventoryLevels("L", false, true, "p9"));
    EXPECT_EQ(backend.lastRequest().queryValue("product_id"), "p9");
    EXPECT_EQ(json::parse(*cached(cache_keys::inventory("L")))[0]["variant_id"], "v1");
    await(repository->getInventoryLevels("L", false, true, "p9"));
    EXPECT_EQ(backend.count("GET", kLevels), 3);

    repository->clearInventoryCache("L");
    await(repository->getInventoryLevels("L", false, true, "p9"));
    EXPECT_EQ(backend.count("GET", kLevels), 4) << "product lists of the location forgotten";
}

TEST_F(LocationRepositoryTest, OfflineStockComesFromTheCacheAndProductReadsRereadIt)
{
    putCache(cache_keys::inventory("L"), Json::array({level("v1", 3, "p1"), level("v2", 9, "p2")}));
    goOffline();
    EXPECT_EQ(variantsOf(await(repository->getInventoryLevels("L", false, true, "p1"))),
              QStringList{"v1=3"});
    putCache(cache_keys::inventory("L"), Json::array({level("v1", 1, "p1")}));
    EXPECT_EQ(variantsOf(await(repository->getInventoryLevels("L", false, true, "p1"))),
              QStringList{"v1=1"});
    EXPECT_TRUE(await(repository->getInventoryLevels("none")).isEmpty());
    EXPECT_EQ(backend.count("GET", kLevels), 0);
}

TEST_F(LocationRepositoryTest, AnOfflineSaleLowersTheHeldAndCachedStock)
{
    backend.onJson(
        "GET", kLevels,
        Json{{"data",
              {level("a", 5),
               level("b", 3),
               level("c", 0),
               level("d", -2),
               level("e", 4),
               level("f", 2.5),
               {{"variant_id", "g"}, {"available", 6}, {"on_hand", 8}, {"committed", 1}}}}});
    await(repository->getInventoryLevels("L"));
    goOffline();

    await(repository->reduceLocalInventory(
        "L", {{"a", 7}, {"b", 2}, {"c", 1}, {"d", 1}, {"e", 0}, {"f", 1}, {"g", 2}}));

    const auto held = await(repository->getInventoryLevels("L"));
    EXPECT_EQ(variantsOf(held), (QStringList{"a=0", "b=1", "c=0", "d=-2", "e=4", "f=1.5", "g=4"}));
    EXPECT_EQ(held[6].onHand(), StockQuantity(8));
    EXPECT_EQ(held[6].committed(), StockQuantity(1));
    const Json stored = json::parse(*cached(cache_keys::inventory("L")));
    EXPECT_EQ(fieldOf(stored[1], "available"), 1);
    EXPECT_TRUE(fieldOf(stored[1], "available").is_number_integer());

    putCache(cache_keys::inventory("other"), Json::array({level("a", 5)}));
    await(repository->reduceLocalInventory("other", {{"a", 1}}));
    EXPECT_EQ(json::parse(*cached(cache_keys::inventory("other")))[0]["available"], 5)
        << "nothing held in memory for that location: cache untouched";
}

TEST_F(LocationRepositoryTest, CountsReadTheTotalOfOneLevelPage)
{
    backend.onJson("GET", kLevels, Json{{"data", Json::array()}, {"meta", {{"total", 42}}}});
    EXPECT_EQ(await(repository->getSkuCountAtLocation("L")), 42);
    RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.queryValue("per_page"), "1");
    EXPECT_EQ(request.queryValue("status"), "active");
    EXPECT_FALSE(request.hasQueryItem("out_of_stock"));

    backend.onJson("GET", kLevels, Json{{"data", Json::array()}});
    EXPECT_EQ(await(repository->getOutOfStockCount("L")), 0);
    EXPECT_EQ(backend.lastRequest().queryValue("out_of_stock"), "true");

    backend.onJson("GET", kLevels, Json{{"message", "Down"}}, 500);
    EXPECT_ANY_THROW(await(repository->getSkuCountAtLocation("L")));
}
