// The register's product list over the real product repository on loopback: pages of 50 and
// their end, repeats skipped, answers overtaken by a newer request dropped (online, and offline
// where the search runs on the pool), edits made while a read is on its way kept over its
// answer, the selected location followed, and a refresh that fails keeping the list and the
// device's copy.

#include "features/register/state/product_provider.h"

#include "features/auth/state/auth_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/product_repository.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "session/clear_all_caches_provider.h"
#include "session/entries/product_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "support/session_restore_fixture.h"
#include "support/stored_catalogue.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kProductListRoute = QStringLiteral("/api/v1/products");
const QString kProductListSearchRoute = QStringLiteral("/api/v1/products/search");
const QString kProductListCollectionsRoute = QStringLiteral("/api/v1/collections");

Json productListProduct(int n, const char *status = "active")
{
    return Json{
        {"id", "p" + std::to_string(n)},
        {"title", "Item " + std::to_string(n)},
        {"status", status},
        {"variants",
         Json::array({{{"id", "v" + std::to_string(n)}, {"title", "Default"}, {"price", 2.5}}})}};
}

// Products "p<from>" .. "p<to>".
Json productListRange(int from, int to)
{
    Json list = Json::array();
    for (int n = from; n <= to; ++n)
        list.push_back(productListProduct(n));
    return list;
}

template<class Rows> QStringList productListIds(const Rows &products)
{
    QStringList ids;
    for (const ProductModel &product : products)
        ids << product.id();
    return ids;
}

QList<ProductModel> productListModels(int from, int to)
{
    QList<ProductModel> products;
    for (int n = from; n <= to; ++n)
        products << ProductModel::fromJson(productListProduct(n));
    return products;
}

class ProductNotifierTest : public SessionRestoreFixture {
protected:
    ProductNotifierTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "Mart"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        retail.onJson("GET", kProductListCollectionsRoute,
                      Json{{"data", Json::array({{{"id", "c1"}, {"title", "Drinks"}}})}});
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    // Catalogue pages by their "page" parameter; past the last one an empty page.
    void servePages(QList<Json> pages, std::chrono::milliseconds delay = 0ms)
    {
        retail.on("GET", kProductListRoute,
                  [pages, delay](const RecordedRequest &request, const RouteParams &) {
                      const int page = request.queryValue(QStringLiteral("page")).toInt();
                      const Json data =
                          page >= 1 && page <= pages.size() ? pages[page - 1] : Json::array();
                      return FakeResponse::json(200, Json{{"data", data}}).withDelay(delay);
                  });
    }

    std::shared_ptr<ProductNotifier> settled(const NotifierProvider<ProductNotifier> &provider)
    {
        auto holder = container.notifier(provider);
        EXPECT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
        return holder;
    }

    void selectLocation(const char *id)
    {
        await(container.notifier(selectedLocationProvider)
                  ->selectLocation(LocationModel({.id = id, .name = id})));
    }

    QStringList storedIds() { return storedCatalogueIds(*container.read(databaseProvider)); }

    int productGets() { return retail.count("GET", kProductListRoute); }

    std::shared_ptr<TestAuthNotifier> session;
};

} // namespace

TEST_F(ProductNotifierTest, AFullPageSetsHasMoreAndAnEmptyNextPageEndsTheList)
{
    servePages({productListRange(1, 50)});
    const auto holder = settled(productProvider);

    EXPECT_EQ(holder->state().products.size(), 50);
    EXPECT_EQ(holder->state().collections.size(), 1);
    EXPECT_TRUE(holder->state().hasMore);
    EXPECT_EQ(holder->state().currentPage, 1);
    EXPECT_FALSE(holder->state().isLoading);

    await(holder->loadMore());
    EXPECT_EQ(holder->state().products.size(), 50) << "the empty page adds nothing";
    EXPECT_FALSE(holder->state().hasMore);
    EXPECT_EQ(holder->state().currentPage, 2);
    EXPECT_FALSE(holder->state().isLoadingMore);

    const int before = productGets();
    await(holder->loadMore());
    EXPECT_EQ(productGets(), before) << "no further page is asked once the end is known";
    EXPECT_EQ(holder->state().currentPage, 2);
}

TEST_F(ProductNotifierTest, PagesAreAppendedWithoutRepeats)
{
    // The administration list asks the server for every page.
    servePages({productListRange(1, 50), productListRange(26, 75), productListRange(1, 50)});
    Subscription watched = container.listen(
        adminProductProvider, [](const ProductListState *, const ProductListState &) {});
    const auto holder = settled(adminProductProvider);
    ASSERT_TRUE(holder->state().hasMore);

    await(holder->loadMore());
    QStringList expected = productListIds(holder->state().products);
    EXPECT_EQ(holder->state().products.size(), 75);
    EXPECT_EQ(holder->state().products.at(50).id(), "p51");
    EXPECT_TRUE(holder->state().hasMore) << "judged by the page as it came: 50";

    await(holder->loadMore());
    EXPECT_EQ(productListIds(holder->state().products), expected) << "a page of repeats only";
    EXPECT_EQ(holder->state().currentPage, 3);
    EXPECT_TRUE(holder->state().hasMore);
    EXPECT_EQ(retail.requests("GET", kProductListRoute).last().queryValue("status"), "all");
}

TEST(ProductPageJoinerTest, APageSharesTheRowsBeforeItAndSkipsRepeatsOfTheListGiven)
{
    ProductPageJoiner joiner;
    const PagedRows<ProductModel> first = joiner.join({}, productListModels(1, 3));
    const PagedRows<ProductModel> second = joiner.join(first, productListModels(2, 5));
    EXPECT_EQ(productListIds(second), (QStringList{"p1", "p2", "p3", "p4", "p5"}));
    EXPECT_TRUE(second.extends(first)) << "the rows listed are shared, not copied";
    const PagedRows<ProductModel> repeats = joiner.join(second, productListModels(4, 5));
    EXPECT_EQ(productListIds(repeats), productListIds(second)) << "a page of repeats adds none";

    // A list it did not make (a product taken out meanwhile) is read as it is: the product
    // gone comes back with the page, the ones still there do not.
    QList<ProductModel> without = second.toList();
    without.removeAt(1);
    const PagedRows<ProductModel> third = joiner.join(without, productListModels(1, 2));
    EXPECT_EQ(productListIds(third), (QStringList{"p1", "p3", "p4", "p5", "p2"}));
}

TEST_F(ProductNotifierTest, ASearchStartedDuringADelayedFirstPageDropsThatPage)
{
    servePages({productListRange(1, 50)}, 2s);
    retail.onJson("GET", kProductListSearchRoute,
                  Json{{"data", Json::array({productListProduct(900)})}});
    const auto holder = container.notifier(productProvider);
    ASSERT_TRUE(waitUntil([&] { return productGets() == 1; }));

    await(holder->search(QStringLiteral("tea")));
    EXPECT_EQ(productListIds(holder->state().products), QStringList{"p900"});

    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
    EXPECT_EQ(productListIds(holder->state().products), QStringList{"p900"});
    EXPECT_EQ(holder->state().searchQuery, "tea");
    EXPECT_FALSE(holder->state().hasMore);
    EXPECT_FALSE(holder->state().isLoading);
    EXPECT_EQ(holder->state().collections.size(), 1) << "chips still empty take the late ones";

    const int before = productGets();
    await(holder->loadMore());
    EXPECT_EQ(productGets(), before) << "no paging while a search is shown";
}

TEST_F(ProductNotifierTest, AnOfflineSearchOvertakenByTheNextKeystrokeNeverReachesTheList)
{
    servePages({productListRange(1, 60)});
    const auto holder = settled(productProvider);
    container.read(connectivityServiceProvider)->setForcedOffline(true);
    QList<QStringList> shown;
    Subscription watched = container.listen(
        productProvider, [&shown](const ProductListState *, const ProductListState &next) {
            shown << productListIds(next.products);
        });
    shown.clear();

    // Both searches run on the pool at once; whichever ends first, only the latest counts.
    auto overtaken = holder->search(QStringLiteral("item 1"));
    auto latest = holder->search(QStringLiteral("item 12"));
    await(std::move(overtaken));
    await(std::move(latest));

    EXPECT_EQ(productListIds(holder->state().products), QStringList{"p12"});
    EXPECT_EQ(holder->state().searchQuery, "item 12");
    EXPECT_FALSE(holder->state().isLoading);
    for (const QStringList &ids : shown)
        EXPECT_FALSE(ids.contains(QStringLiteral("p1"))) << "the overtaken answer was shown";

    // Alone, the first keystroke's search answers from the device's catalogue, best first.
    await(holder->search(QStringLiteral("item 1")));
    EXPECT_EQ(productListIds(holder->state().products).mid(0, 3),
              (QStringList{"p1", "p10", "p11"}));
}

TEST_F(ProductNotifierTest, FollowsTheSelectedLocationButNotTheSameOneAgain)
{
    servePages({productListRange(1, 3)});
    selectLocation("loc-1");
    const auto holder = settled(productProvider);
    EXPECT_EQ(holder->locationId(), "loc-1");
    EXPECT_EQ(retail.requests("GET", kProductListRoute).last().queryValue("location_id"), "loc-1");

    const int before = productGets();
    holder->setLocation(QStringLiteral("loc-1"));
    EXPECT_TRUE(holder->tasks().isIdle());
    EXPECT_EQ(productGets(), before);

    retail.onJson("GET", kProductListSearchRoute,
                  Json{{"data", Json::array({productListProduct(900)})}});
    await(holder->search(QStringLiteral("tea")));
    selectLocation("loc-2");
    ASSERT_TRUE(
        waitUntil([&] { return holder->locationId() == "loc-2" && holder->tasks().isIdle(); }));
    EXPECT_EQ(retail.requests("GET", kProductListRoute).last().queryValue("location_id"), "loc-2");
    EXPECT_FALSE(holder->state().searchQuery);
    EXPECT_EQ(productListIds(holder->state().products).mid(0, 3), (QStringList{"p1", "p2", "p3"}))
        << "the catalogue page again, not the search";
    EXPECT_EQ(container.notifier(productProvider), holder) << "the same holder, reloaded";
}

TEST_F(ProductNotifierTest, AFailedRefreshKeepsTheListAndTheDevicesCopy)
{
    servePages({productListRange(1, 3)});
    selectLocation("loc-1");
    const auto holder = settled(productProvider);
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 3; }));
    const QStringList listed = productListIds(holder->state().products);

    retail.onJson("GET", kProductListRoute, Json{{"message", "Down"}}, 500);
    const int before = productGets();
    await(holder->refresh());
    EXPECT_GT(productGets(), before) << "the refresh went to the server";
    EXPECT_EQ(productListIds(holder->state().products), listed);
    EXPECT_FALSE(holder->state().isLoading);
    EXPECT_EQ(storedIds(), listed);

    // A new location goes through the same refresh.
    selectLocation("loc-2");
    ASSERT_TRUE(
        waitUntil([&] { return holder->locationId() == "loc-2" && holder->tasks().isIdle(); }));
    EXPECT_EQ(productListIds(holder->state().products), listed);
    EXPECT_EQ(storedIds(), listed);
}

TEST_F(ProductNotifierTest, CollectionFilterAndUpsert)
{
    servePages({productListRange(1, 3)});
    retail.onJson("GET", QStringLiteral("/api/v1/collections/c1/products"),
                  Json{{"data", Json::array({productListProduct(2)})}});
    const auto holder = settled(productProvider);

    await(holder->filterByCollection(QStringLiteral("c1")));
    EXPECT_EQ(container.read(selectedCollectionProvider), "c1");
    EXPECT_TRUE(holder->state().isFiltered());
    EXPECT_FALSE(holder->state().hasMore);

    await(holder->filterByCollection(std::nullopt));
    EXPECT_FALSE(container.read(selectedCollectionProvider));
    EXPECT_EQ(productListIds(container.read(productsProvider)), (QStringList{"p1", "p2", "p3"}));

    const ProductModel renamed =
        ProductModel::fromJson(Json{{"id", "p2"}, {"title", "Renamed"}, {"status", "active"}});
    holder->upsertProduct(renamed);
    EXPECT_EQ(holder->state().products.at(1).title(), "Renamed") << "keeps its place";
    holder->upsertProduct(ProductModel::fromJson(productListProduct(77)));
    EXPECT_EQ(productListIds(holder->state().products), (QStringList{"p77", "p1", "p2", "p3"}));
}

TEST_F(ProductNotifierTest, EditsMadeWhileAReadIsOnItsWayOutliveItsAnswer)
{
    // The first page was read before the edits: its answer must not undo them.
    servePages({productListRange(1, 50), productListRange(51, 100)}, 2s);
    // The administration list, which asks the server for every page.
    Subscription watched = container.listen(
        adminProductProvider, [](const ProductListState *, const ProductListState &) {});
    const auto holder = container.notifier(adminProductProvider);
    ASSERT_TRUE(waitUntil([&] { return productGets() == 1; }));
    holder->upsertProduct(
        ProductModel::fromJson(Json{{"id", "p2"}, {"title", "Renamed"}, {"status", "active"}}));
    holder->upsertProduct(ProductModel::fromJson(productListProduct(777)));
    holder->removeProduct(QStringLiteral("p3"));
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
    QStringList ids = productListIds(holder->state().products);
    EXPECT_EQ(ids.mid(0, 4), (QStringList{"p777", "p1", "p2", "p4"}));
    EXPECT_EQ(ids.size(), 50);
    EXPECT_FALSE(ids.contains("p3"));
    EXPECT_EQ(holder->state().products.at(2).title(), "Renamed");
    EXPECT_TRUE(holder->state().hasMore) << "judged by the page as it came";

    // A page on its way when a product goes keeps it out.
    auto more = holder->loadMore();
    ASSERT_TRUE(waitUntil([&] { return productGets() == 2; }));
    holder->removeProduct(QStringLiteral("p60"));
    clock.advance(2s);
    await(std::move(more));
    ids = productListIds(holder->state().products);
    EXPECT_EQ(ids.size(), 99);
    EXPECT_FALSE(ids.contains("p60"));
    EXPECT_TRUE(ids.contains("p61"));

    // A read begun after the edits is the server's word alone.
    servePages({productListRange(1, 3)});
    await(holder->refresh());
    EXPECT_EQ(productListIds(holder->state().products), (QStringList{"p1", "p2", "p3"}));
    EXPECT_EQ(holder->state().products.at(1).title(), "Item 2");
}

TEST_F(ProductNotifierTest, TheClearAllDiscardsBothLists)
{
    servePages({productListRange(1, 3)});
    const auto holder = settled(productProvider);
    Subscription admin = container.listen(
        adminProductProvider, [](const ProductListState *, const ProductListState &) {});
    const auto adminHolder = settled(adminProductProvider);

    await(container.read(clearAllCachesProvider)());

    EXPECT_NE(container.notifier(productProvider), holder);
    EXPECT_NE(container.notifier(adminProductProvider), adminHolder);
    settled(productProvider);
}

TEST(ProductNotifierStateCopy, ClearFlagsWinAndAbsentValuesKeep)
{
    const ProductListState base =
        ProductListState{}.copyWith({.error = QStringLiteral("e"),
                                     .selectedCollectionId = QStringLiteral("c"),
                                     .searchQuery = QStringLiteral("s")});
    const ProductListState kept = base.copyWith({.isLoading = true});
    EXPECT_EQ(kept.error, "e");
    EXPECT_EQ(kept.selectedCollectionId, "c");
    EXPECT_EQ(kept.searchQuery, "s");

    const ProductListState cleared = base.copyWith({.error = QStringLiteral("x"),
                                                    .selectedCollectionId = QStringLiteral("y"),
                                                    .searchQuery = QStringLiteral("z"),
                                                    .clearError = true,
                                                    .clearCollection = true,
                                                    .clearSearch = true});
    EXPECT_FALSE(cleared.error);
    EXPECT_FALSE(cleared.selectedCollectionId);
    EXPECT_FALSE(cleared.searchQuery);
    EXPECT_FALSE(cleared.isFiltered());
    EXPECT_FALSE(base.copyWith({.searchQuery = QString(), .clearCollection = true}).isFiltered())
        << "an empty search text is no filter";
}
