#include "data/repositories/local_product_index.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/stored_catalogue.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

ProductModel indexProduct(const char *id, const char *title, Json collectionIds = Json::array())
{
    return ProductModel::fromJson(Json{{"id", id},
                                       {"title", title},
                                       {"status", "active"},
                                       {"collection_ids", collectionIds},
                                       {"variants", Json::array()}});
}

QStringList indexIds(const QList<ProductModel> &products)
{
    QStringList ids;
    for (const ProductModel &p : products)
        ids << p.id();
    return ids;
}

class LocalProductIndexTest : public ::testing::Test {
protected:
    LocalProductIndexTest() { database->setClock(clock); }

    std::shared_ptr<LocalProductIndex> makeIndex()
    {
        return std::make_shared<LocalProductIndex>(database, clock);
    }

    std::optional<QString> row(const QString &key) { return await(database->cacheDao().get(key)); }

    FakeClock clock;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(AppDatabase::defaultPath());
    std::shared_ptr<LocalProductIndex> index = makeIndex();
};

} // namespace

TEST_F(LocalProductIndexTest, WhatIsMergedIsSavedWithItsCollectionRowsAndReadBackAfterARestart)
{
    await(index->merge({indexProduct("p1", "Cola", {"c1"}), indexProduct("p2", "Tea")}));
    await(index->merge({indexProduct("p2", "Green tea", {"c1"}), indexProduct("p3", "Milk")}));
    EXPECT_EQ(row(cache_keys::collectionProducts(QStringLiteral("c1"))),
              QStringLiteral("[\"p1\",\"p2\"]"));

    const auto counted = makeIndex();
    EXPECT_EQ(await(counted->count()), 3);
    EXPECT_FALSE(counted->isLoaded()) << "counting keeps nothing in memory";

    const auto restarted = makeIndex();
    await(restarted->ensureLoaded());
    EXPECT_EQ(indexIds(restarted->all()), (QStringList{"p1", "p2", "p3"})) << "first arrival";
    EXPECT_EQ(restarted->find(QStringLiteral("p2"))->title(), "Green tea");
    EXPECT_EQ(indexIds(restarted->collectionProducts(QStringLiteral("c1"))),
              (QStringList{"p1", "p2"}));
    EXPECT_EQ(indexIds(restarted->search(QStringLiteral("tea"), QStringLiteral("active"))),
              QStringList{"p2"});

    await(restarted->remove(QStringLiteral("p1")));
    await(restarted->remove(QStringLiteral("unknown")));
    const auto again = makeIndex();
    await(again->ensureLoaded());
    EXPECT_EQ(indexIds(again->all()), (QStringList{"p2", "p3"}));
}

TEST_F(LocalProductIndexTest, ACollectionRowIsWrittenAgainOnlyWhenItsMembersChange)
{
    await(index->merge({indexProduct("p1", "Cola", {"c1"}), indexProduct("p2", "Tea", {"c1"})}));
    const QString c1 = cache_keys::collectionProducts(QStringLiteral("c1"));
    const QString c2 = cache_keys::collectionProducts(QStringLiteral("c2"));
    // A marker in the row shows whether a save wrote it again.
    await(database->cacheDao().set(c1, QStringLiteral("[\"p1\",\"p2\",\"marker\"]")));

    // The same products renamed, their collections as they were: their rows alone.
    await(
        index->merge({indexProduct("p1", "Diet cola", {"c1"}), indexProduct("p2", "Tea", {"c1"})}));
    EXPECT_EQ(row(c1), QStringLiteral("[\"p1\",\"p2\",\"marker\"]"));

    // A product that moves rewrites the collection it left and the one it joined; a new product
    // writes its own.
    await(index->merge({indexProduct("p2", "Tea", {"c2"})}));
    EXPECT_EQ(row(c1), QStringLiteral("[\"p1\"]"));
    EXPECT_EQ(row(c2), QStringLiteral("[\"p2\"]"));
    await(index->merge({indexProduct("p3", "Milk", {"c2"})}));
    EXPECT_EQ(row(c2), QStringLiteral("[\"p2\",\"p3\"]"));
    EXPECT_EQ(makeIndex()->find(QStringLiteral("p1")), std::nullopt) << "nothing loaded yet";
    const auto restarted = makeIndex();
    await(restarted->ensureLoaded());
    EXPECT_EQ(restarted->find(QStringLiteral("p1"))->title(), "Diet cola");
}
TEST_F(LocalProductIndexTest, AClearDuringALoadBringsNothingBackAndRemovesTheCopies)
{
    await(index->merge({indexProduct("p1", "Cola", {"c1"})}));
    await(database->cacheDao().set(cache_keys::collections, QStringLiteral("[]")));

    const auto loading = makeIndex();
    auto load = loading->ensureLoaded();
    auto clearing = loading->clear();
    await(std::move(load));
    await(std::move(clearing));
    EXPECT_FALSE(loading->isLoaded());
    EXPECT_TRUE(loading->isEmpty());
    for (const QString &key : {cache_keys::productsAll, cache_keys::collections,
                               cache_keys::collectionProducts(QStringLiteral("c1"))})
        EXPECT_FALSE(row(key)) << key.toStdString();
    EXPECT_TRUE(storedCatalogueIds(*database).isEmpty());

    await(loading->ensureLoaded());
    EXPECT_TRUE(loading->isLoaded());
    EXPECT_TRUE(loading->all().isEmpty());
}

TEST_F(LocalProductIndexTest, AMergeOvertakenByAClearBringsNothingBack)
{
    // Asked before a store change's clear, answered after it: the old store's products never
    // reach the new store's memory or copy. One asked after the clear lands.
    auto merging = index->merge({indexProduct("old", "Old store's cola", {"c1"})});
    auto clearing = index->clear();
    await(std::move(merging));
    await(std::move(clearing));
    EXPECT_FALSE(index->find(QStringLiteral("old")));
    EXPECT_TRUE(storedCatalogueIds(*database).isEmpty());
    EXPECT_FALSE(row(cache_keys::collectionProducts(QStringLiteral("c1"))));

    await(index->merge({indexProduct("new", "New store's tea")}));
    EXPECT_EQ(indexIds(index->all()), QStringList{"new"});
    EXPECT_EQ(storedCatalogueIds(*database), QStringList{"new"});
}

TEST_F(LocalProductIndexTest, AMergeStampsTheWindowAndAnExpiryOrADropForgetsIt)
{
    EXPECT_FALSE(index->mergedWithin(300s));
    await(index->merge({indexProduct("p1", "Cola")}, false));
    EXPECT_TRUE(storedCatalogueIds(*database).isEmpty()) << "held, not saved";
    EXPECT_TRUE(index->mergedWithin(300s));
    clock.advance(300s);
    EXPECT_FALSE(index->mergedWithin(300s));

    await(index->merge({indexProduct("p2", "Tea")}));
    EXPECT_TRUE(index->mergedWithin(300s));
    index->expire();
    EXPECT_FALSE(index->mergedWithin(300s));
    EXPECT_TRUE(index->isLoaded()) << "an expiry keeps the products";

    index->dropMemory();
    EXPECT_FALSE(index->isLoaded());
    await(index->ensureLoaded());
    EXPECT_EQ(indexIds(index->all()), (QStringList{"p1", "p2"})) << "the copy stayed";
}

TEST_F(LocalProductIndexTest, CollectionProductsFallBackToTheCopysRowsNeverToEverything)
{
    await(index->merge({indexProduct("p1", "Cola"), indexProduct("p2", "Tea")}));
    await(database->cacheDao().set(cache_keys::collectionProducts(QStringLiteral("c9")),
                                   QStringLiteral("[\"p2\",\"gone\"]")));
    await(database->cacheDao().set(cache_keys::collectionProducts(QStringLiteral("bad")),
                                   QStringLiteral("[\"p1\", 7]")));
    await(database->cacheDao().set(cache_keys::collectionProducts(QStringLiteral("odd")),
                                   QStringLiteral("{\"p1\": true}")));

    const struct {
        const char *collection;
        QStringList expected;
    } cases[] = {
        {"c9", {"p2"}},
        {"bad", {}},
        {"odd", {}},
        {"unknown", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            indexIds(await(index->cachedCollectionProducts(QString::fromLatin1(c.collection)))),
            c.expected)
            << c.collection;
}

// Dropping several products rebuilds the catalogue on the pool (a few thousand products, so
// the rebuild outlasts the merge's own preparation): a merge asked meanwhile waits for it and
// is kept, and a clear meanwhile brings none of it back.
TEST_F(LocalProductIndexTest, ARemovalOfManyKeepsAMergeAskedMeanwhileAndYieldsToAClear)
{
    QList<ProductModel> shelf{indexProduct("p1", "Cola", {"c1"}),
                              indexProduct("p2", "Cola zero", {"c1"}),
                              indexProduct("p3", "Tonic", {"c1"}), indexProduct("p4", "Tea")};
    QStringList dropped{"p2", "p4", "unknown"};
    for (int n = 0; n < 3000; ++n) {
        const std::string id = "f" + std::to_string(n);
        shelf << indexProduct(id.c_str(), "Filler");
        dropped << QString::fromStdString(id);
    }
    await(index->merge(shelf));
    auto removing = index->removeAll(dropped);
    auto merging =
        index->merge({indexProduct("p3", "Tonic water", {"c1"}), indexProduct("p5", "Cola max")});
    await(std::move(removing));
    await(std::move(merging));
    EXPECT_EQ(indexIds(index->all()), (QStringList{"p1", "p3", "p5"}));
    EXPECT_EQ(indexIds(index->search(QStringLiteral("cola"), QStringLiteral("active"))),
              (QStringList{"p1", "p5"}));
    EXPECT_EQ(index->find(QStringLiteral("p3"))->title(), "Tonic water");
    EXPECT_EQ(indexIds(index->collectionProducts(QStringLiteral("c1"))), (QStringList{"p1", "p3"}));
    EXPECT_EQ(storedCatalogueIds(*database), (QStringList{"p1", "p3", "p5"}));
    EXPECT_EQ(row(cache_keys::collectionProducts(QStringLiteral("c1"))),
              QStringLiteral("[\"p1\",\"p3\"]"));

    auto overtaken = index->removeAll({"p1"});
    auto clearing = index->clear();
    await(std::move(overtaken));
    await(std::move(clearing));
    await(index->merge({indexProduct("new", "New store's tea")}));
    EXPECT_EQ(indexIds(index->all()), QStringList{"new"});
    EXPECT_EQ(storedCatalogueIds(*database), QStringList{"new"});
}
