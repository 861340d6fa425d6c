// The collection list holder and the write controller over the real repository on loopback:
// a repeated search loads once, an answer overtaken by a newer search never shows, a failed
// load keeps the list, and every write goes busy and idle and reloads the list once, a failed
// one reloading nothing; a preview never makes the controller busy.

#include "features/products/state/collections_admin_provider.h"

#include "data/api/endpoints/products_api.h"
#include "data/repositories/collections_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/collections_repository_provider.h"
#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kListRoute = QStringLiteral("/api/v1/collections");

Json pageOf(std::initializer_list<const char *> titles)
{
    Json data = Json::array();
    int id = 1;
    for (const char *title : titles)
        data.push_back(Json{{"id", "c-" + std::to_string(id++)}, {"title", title}});
    return Json{{"data", std::move(data)}};
}

QStringList titlesOf(const CollectionsAdminState &state)
{
    QStringList titles;
    for (const CollectionAdminModel &collection : state.collections)
        titles << collection.title();
    return titles;
}

class CollectionsAdminTest : public RetailClientFixture {
protected:
    CollectionsAdminTest()
    {
        backend.on("GET", kListRoute, [](const RecordedRequest &request, const RouteParams &) {
            const QString search = request.queryValue(QStringLiteral("search"));
            if (search == QLatin1String("su"))
                return FakeResponse::json(200, pageOf({"Summer", "Sunday"})).withDelay(100ms);
            if (search == QLatin1String("sum"))
                return FakeResponse::json(200, pageOf({"Summer"}));
            return FakeResponse::json(200, pageOf({"Summer", "Sunday", "Winter"}));
        });
    }

    int listLoads() const { return static_cast<int>(backend.requests("GET", kListRoute).size()); }
    void settle(const std::shared_ptr<CollectionsAdminNotifier> &holder)
    {
        ASSERT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
    }

    std::shared_ptr<CollectionsRepository> repository =
        std::make_shared<CollectionsRepository>(std::make_shared<ProductsApi>(client));
};

} // namespace

TEST_F(CollectionsAdminTest, SearchLoadsOnceAndAnOvertakenAnswerNeverShows)
{
    auto holder = std::make_shared<CollectionsAdminNotifier>(repository, &clock);
    await(holder->refresh());
    EXPECT_EQ(titlesOf(holder->state()), (QStringList{"Summer", "Sunday", "Winter"}));
    EXPECT_TRUE(holder->state().lastLoadedAt.has_value());
    EXPECT_FALSE(holder->state().isLoading);

    holder->setSearch(QStringLiteral("su")); // answered late
    holder->setSearch(QStringLiteral("su"));
    holder->setSearch(QStringLiteral("sum"));
    ASSERT_TRUE(waitUntil([&] { return titlesOf(holder->state()) == QStringList{"Summer"}; }));
    EXPECT_EQ(listLoads(), 3) << "the repeated search loads once";
    clock.advance(200ms);
    settle(holder);
    EXPECT_EQ(titlesOf(holder->state()), QStringList{"Summer"}) << "\"su\" never replaces \"sum\"";
    EXPECT_EQ(holder->state().search, QStringLiteral("sum"));
    EXPECT_FALSE(holder->state().isLoading);

    holder->setTypeFilter(CollectionType::automated);
    holder->setTypeFilter(CollectionType::automated);
    settle(holder);
    EXPECT_EQ(listLoads(), 5) << "the same type loads again";
    EXPECT_EQ(backend.lastRequest().queryValue(QStringLiteral("type")),
              QStringLiteral("automated"));
}

TEST_F(CollectionsAdminTest, AFailedLoadKeepsTheListAndTheNextClearsTheError)
{
    auto holder = std::make_shared<CollectionsAdminNotifier>(repository, &clock);
    await(holder->refresh());
    backend.onJson("GET", kListRoute, Json{{"message", "Server down"}}, 500);
    await(holder->refresh());
    EXPECT_EQ(titlesOf(holder->state()).size(), 3);
    ASSERT_TRUE(holder->state().error.has_value());
    EXPECT_TRUE(holder->state().error->contains(QStringLiteral("Server down")));
    EXPECT_FALSE(holder->state().isLoading);

    backend.onJson("GET", kListRoute, pageOf({"Only"}));
    await(holder->refresh());
    EXPECT_FALSE(holder->state().error.has_value());
    EXPECT_EQ(titlesOf(holder->state()), QStringList{"Only"});

    holder->forget();
    EXPECT_TRUE(holder->state().collections.isEmpty());
}

TEST_F(CollectionsAdminTest, WritesReloadTheListOnceAndOnlyOnSuccess)
{
    int reloads = 0;
    ProviderContainer container;
    container.overrideProvider(collectionCrudControllerProvider, [this, &reloads](Ref &) {
        return std::make_shared<CollectionCrudController>(
            CollectionCrudSeam{[this] { return repository; }, [&reloads] { ++reloads; }});
    });
    QList<CollectionCrudStatus> seen;
    const Subscription watching =
        container.listen(collectionCrudControllerProvider,
                         [&seen](const CollectionCrudState *, const CollectionCrudState &next) {
                             seen << next.status;
                         });
    auto controller = container.notifier(collectionCrudControllerProvider);

    backend.onJson("DELETE", QStringLiteral("/api/v1/collections/:id"),
                   Json{{"message", "Collection archived."}});
    await(controller->remove(QStringLiteral("c-1")));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(controller->state().status, CollectionCrudStatus::idle);

    backend.onJson("DELETE", QStringLiteral("/api/v1/collections/:id"),
                   Json{{"message", "No such collection."}}, 404);
    EXPECT_TRUE(failureOf(controller->remove(QStringLiteral("c-9"))));
    EXPECT_EQ(reloads, 1) << "a failed write reloads nothing";
    EXPECT_EQ(controller->state().status, CollectionCrudStatus::failed);
    EXPECT_TRUE(controller->state().failure);

    const int requestsBefore = static_cast<int>(backend.requests().size());
    seen.clear();
    EXPECT_EQ(await(controller->addProducts(QStringLiteral("c-1"), {})), 0);
    EXPECT_EQ(seen, (QList<CollectionCrudStatus>{CollectionCrudStatus::loading,
                                                 CollectionCrudStatus::idle}))
        << "an empty add still goes busy";
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(static_cast<int>(backend.requests().size()), requestsBefore) << "no product request";

    backend.onJson("POST", QStringLiteral("/api/v1/collections/preview-rules"),
                   Json{{"data", {{"matched_count", 4}}}});
    seen.clear();
    EXPECT_EQ(
        await(controller->preview(false, {CollectionRule(QStringLiteral("tag"))})).matchedCount(),
        4);
    EXPECT_TRUE(seen.isEmpty()) << "a preview never makes the controller busy";
    EXPECT_EQ(reloads, 2) << "a preview refreshes nothing";
}

TEST(CollectionTileSubtitleTest, CountsSortOrderAndChildren)
{
    struct Case {
        Json json;
        const char *subtitle;
    };
    const Case cases[] = {
        {Json{{"products_count", 1}, {"sort_order", "best-selling"}, {"children_count", 2}},
         "1 product · Best selling · 2 sub-collections"},
        {Json{{"products_count", 0}, {"children_count", 1}},
         "0 products · Manually · 1 sub-collection"},
        {Json::object(), "0 products · Manually"},
        {Json{{"products_count", 12}, {"sort_order", "price-asc"}, {"children_count", 0}},
         "12 products · Price: low to high"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(collectionTileSubtitle(CollectionAdminModel::fromJson(c.json)),
                  QString::fromUtf8(c.subtitle))
            << c.subtitle;
}

TEST(CollectionProductsHeaderTest, CountsWhatTheServerHoldsBeyondTheLoadedPage)
{
    const auto detail = [](Json collection, int loaded) {
        QList<ProductModel> products;
        for (int i = 0; i < loaded; ++i)
            products << ProductModel::fromJson(
                Json{{"id", "p" + std::to_string(i)}, {"title", "P"}});
        return CollectionDetail{CollectionAdminModel::fromJson(collection), products};
    };
    EXPECT_EQ(collectionProductsHeader(detail(Json{{"products_count", 250}}, 100)),
              QStringLiteral("250 products"));
    EXPECT_EQ(collectionProductsHeader(detail(Json::object(), 3)), QStringLiteral("3 products"));
    EXPECT_EQ(collectionProductsHeader(detail(Json{{"products_count", 1}}, 1)),
              QStringLiteral("1 product"));
    EXPECT_EQ(collectionProductsHeader(detail(Json{{"products_count", 0}}, 2)),
              QStringLiteral("2 products"))
        << "a stale count never hides what was loaded";
    EXPECT_EQ(collectionProductsHeader(detail(Json::object(), 0)), QStringLiteral("0 products"));
}

TEST_F(CollectionsAdminTest, TheListLoadsWhenFirstReadAndIsForgottenWithTheStore)
{
    ProviderContainer container;
    container.overrideProvider(collectionsRepositoryProvider, [this](Ref &) { return repository; });
    container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
    auto holder = container.notifier(collectionsAdminProvider);
    settle(holder);
    EXPECT_EQ(titlesOf(holder->state()).size(), 3) << "created with its first load";

    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        await(step(&container, LifeToken()));
    EXPECT_TRUE(container.notifier(collectionsAdminProvider)->state().collections.isEmpty());
}
