// The register's search in a large shop: two words of a product's name find it before the
// products that merely contain them, online from the demo backend's search and offline from
// the device's copy (a real database file holding the same catalogue). 20,000 of the demo's
// products are enough for the limits to cut: 109 chocolates hold "cola" and "16" and sort
// before every cola by title, so by title order alone the offline 50 would hold no cola. (The
// same holds at 100,000, a few times slower in a Debug build; the speed there is benchmarked.)

#include "data/api/endpoints/product_api.h"
#include "data/local/database/app_database.h"
#include "data/repositories/product_repository.h"
#include "foundation/constants/storage_keys.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/large_catalogue_file.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

constexpr int kLargeSearchProducts = 20'000;

class ProductRepositoryLargeCatalogueTest : public BackendSessionFixture {
protected:
    ProductRepositoryLargeCatalogueTest()
    {
        installLargeCatalogueDatabase(kLargeSearchProducts);
        database = std::make_shared<AppDatabase>(AppDatabase::defaultPath());
        registerDemoCatalogueRoutes(retail, kLargeSearchProducts);
        store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-token"));
        repository = std::make_shared<ProductRepository>(
            container.read(productApiProvider), database, [this] { return online; }, clock,
            ProductRepository::cancellableCodeLookup(retailClient()));
    }

    QStringList searchTitles(const QString &query)
    {
        QStringList titles;
        for (const ProductModel &product : await(repository->searchProducts(query), 60s))
            titles << product.title();
        return titles;
    }

    bool online = true;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ProductRepository> repository;
};

// Colas only: the titles that "cola" and "16" both begin a word of.
void expectColasFirst(const QStringList &titles, qsizetype expected)
{
    ASSERT_EQ(titles.size(), expected);
    EXPECT_EQ(titles.first(), "Cola classic 16");
    for (const QString &title : titles)
        EXPECT_TRUE(title.startsWith(QLatin1String("Cola ")) &&
                    title.contains(QLatin1String(" 16")))
            << title.toStdString();
}

} // namespace

TEST_F(ProductRepositoryLargeCatalogueTest, TwoWordsOfANameListItsProductsFirstOnlineAndOffline)
{
    {
        SCOPED_TRACE("online: the server's answer, 20 at most");
        expectColasFirst(searchTitles(QStringLiteral("cola 16")), 20);
    }
    online = false;
    {
        SCOPED_TRACE("offline: the device's copy, 50 at most");
        const QStringList titles = searchTitles(QStringLiteral("cola 16"));
        expectColasFirst(titles, ProductRepository::kLocalSearchLimit);
        EXPECT_EQ(titles.mid(0, 3),
                  (QStringList{"Cola classic 16", "Cola classic 16016", "Cola classic 1616"}));
    }
    // Letter case and blanks count for nothing; the chocolates still match, after the colas.
    const QStringList chocolates = searchTitles(QStringLiteral("  CHOCOLATE   classic 1603 "));
    ASSERT_FALSE(chocolates.isEmpty());
    EXPECT_EQ(chocolates.first(), "Chocolate classic 16031");
}
