// The demo backend's collections driven through the real repository, so trying a development
// build by hand meets what the back office reads: the seeded list without the archived one,
// search and type, a created collection taking products, a smart one matching its rules on
// sync and in a preview, archive and restore, and the image's size limit.

#include "data/repositories/collections_repository.h"

#include "data/api/endpoints/products_api.h"
#include "data/api/interceptor.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class CollectionDemoBearer : public Interceptor {
public:
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override
    {
        request.setHeader("Authorization", "Bearer demo");
        request.setHeader("X-Store-ID", demo::kMartId);
        co_return request;
    }
};

class CollectionDemoRoutesTest : public RetailClientFixture {
protected:
    CollectionDemoRoutesTest()
    {
        registerDemoRetailRoutes(backend);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<CollectionDemoBearer>());
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        repository = std::make_shared<CollectionsRepository>(
            std::make_shared<ProductsApi>(std::make_shared<ApiClient>(connection)));
    }

    QStringList titles(std::optional<QString> search = std::nullopt,
                       std::optional<CollectionType> type = std::nullopt)
    {
        QStringList out;
        for (const CollectionAdminModel &c : await(repository->list(search, type)).items)
            out << c.title();
        return out;
    }

    std::shared_ptr<CollectionsRepository> repository;
};

QStringList idsOf(const QList<ProductModel> &products)
{
    QStringList ids;
    for (const ProductModel &product : products)
        ids << product.id();
    return ids;
}

} // namespace

TEST_F(CollectionDemoRoutesTest, SeededListSearchAndType)
{
    const CollectionAdminPage page = await(repository->list(std::nullopt, std::nullopt));
    QStringList seen;
    for (const CollectionAdminModel &c : page.items)
        seen << c.title();
    EXPECT_EQ(seen, (QStringList{"Drinks", "Beach", "Pantry and fresh", "Reef Wear and coconut",
                                 "Monsoon specials"}))
        << "the archived one is left out";
    const auto smart = std::find_if(page.items.begin(), page.items.end(),
                                    [](const CollectionAdminModel &c) { return c.isAutomated(); });
    ASSERT_NE(smart, page.items.end());
    EXPECT_EQ(smart->rules().size(), 2);
    EXPECT_TRUE(smart->disjunctive());
    EXPECT_EQ(smart->sortOrder(), CollectionSortOrder::bestSelling);
    EXPECT_EQ(smart->productsCount(), 4);
    EXPECT_FALSE(page.items[4].isPublished()) << "a draft";

    EXPECT_EQ(titles(QStringLiteral("pan")), QStringList{"Pantry and fresh"});
    EXPECT_EQ(titles(std::nullopt, CollectionType::automated),
              QStringList{"Reef Wear and coconut"});
}

TEST_F(CollectionDemoRoutesTest, CreatedCollectionTakesAndLosesProducts)
{
    CollectionAdminModel::Fields fields;
    fields.title = QStringLiteral("Summer picks");
    const CollectionAdminModel created =
        await(repository->create(CollectionAdminModel(fields), true));
    EXPECT_FALSE(created.id().isEmpty());
    EXPECT_EQ(created.slug(), QStringLiteral("summer-picks"));
    EXPECT_TRUE(created.isPublished());

    EXPECT_EQ(await(repository->addProducts(created.id(),
                                            {QStringLiteral("p-4"), QStringLiteral("p-5"),
                                             QStringLiteral("p-4"), QStringLiteral("nope")})),
              2);
    EXPECT_EQ(idsOf(await(repository->products(created.id()))), (QStringList{"p-4", "p-5"}));
    EXPECT_EQ(await(repository->removeProducts(created.id(), {QStringLiteral("p-4")})), 1);
    EXPECT_EQ(await(repository->get(created.id())).productsCount(), 1);

    fields.title = QString();
    EXPECT_TRUE(failureOf(repository->update(CollectionAdminModel(fields), created.id(), true)))
        << "a blank title is refused";
}

TEST_F(CollectionDemoRoutesTest, SmartCollectionMatchesItsRules)
{
    EXPECT_EQ(await(repository->sync(QStringLiteral("c-4"))), 4);
    EXPECT_EQ(idsOf(await(repository->products(QStringLiteral("c-4")))),
              (QStringList{"p-1", "p-4", "p-5", "p-8"}));
    EXPECT_TRUE(failureOf(repository->addProducts(QStringLiteral("c-4"), {QStringLiteral("p-2")})));
    EXPECT_TRUE(failureOf(repository->sync(QStringLiteral("c-1")))) << "a manual one";
    EXPECT_EQ(await(repository->syncAll()), 1);

    const CollectionPreviewResult all = await(repository->preview(
        false, {CollectionRule(QStringLiteral("price"), QStringLiteral("greater_than"),
                               QStringLiteral("0"))}));
    EXPECT_EQ(all.matchedCount(), demoCatalogueHandMadeCount());
    EXPECT_EQ(all.sample().size(), std::min(10, demoCatalogueHandMadeCount()));
    const CollectionPreviewResult both = await(repository->preview(
        false, {CollectionRule(QStringLiteral("vendor"), QStringLiteral("equals"),
                               QStringLiteral("reef wear")),
                CollectionRule(QStringLiteral("product_type"), QStringLiteral("equals"),
                               QStringLiteral("Apparel"))}));
    EXPECT_EQ(both.matchedCount(), 2) << "all rules must hold";
}

TEST_F(CollectionDemoRoutesTest, SeededCollectionsListTheirProductsBeforeAnyChange)
{
    // The editor reads a collection's products as soon as it opens, before any sync.
    EXPECT_EQ(idsOf(await(repository->products(QStringLiteral("c-4")))),
              (QStringList{"p-1", "p-4", "p-5", "p-8"}));
    EXPECT_TRUE(await(repository->products(QStringLiteral("c-5"))).isEmpty());
    EXPECT_TRUE(await(repository->products(QStringLiteral("c-6"))).isEmpty());
}

TEST_F(CollectionDemoRoutesTest, ArchiveRestoreAndImage)
{
    await(repository->remove(QStringLiteral("c-2")));
    EXPECT_FALSE(titles().contains(QStringLiteral("Beach")));
    EXPECT_TRUE(await(repository->get(QStringLiteral("c-2"))).isArchived());
    await(repository->restore(QStringLiteral("c-2")));
    EXPECT_TRUE(titles().contains(QStringLiteral("Beach")));

    const CollectionAdminModel withImage =
        await(repository->uploadImage(QStringLiteral("c-2"), QByteArray(1600, 'x'),
                                      QStringLiteral("image/jpeg"), QStringLiteral("A.JPG")));
    ASSERT_TRUE(withImage.imageUrl());
    // Served back by this backend on loopback, so the demo fetches from nowhere else.
    ASSERT_TRUE(withImage.webImageUrl());
    const QUrl picture(*withImage.imageUrl());
    EXPECT_EQ(picture.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(picture.port(), backend.baseUrl().port());
    RecordedRequest fetch;
    fetch.method = "GET";
    fetch.path = picture.path();
    fetch.rawPath = picture.path().toUtf8();
    const FakeResponse served = backend.dispatch(fetch);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.rawBody, QByteArray(1600, 'x'));
    EXPECT_TRUE(failureOf(
        repository->uploadImage(QStringLiteral("c-2"), QByteArray(5 * 1024 * 1024 + 1, 'x'),
                                QStringLiteral("image/jpeg"), QStringLiteral("big.jpg"))));
    EXPECT_FALSE(await(repository->deleteImage(QStringLiteral("c-2"))).imageUrl());
}
