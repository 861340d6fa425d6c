// The device's catalogue rows: a put on its own is one transaction, and a put inside a caller's
// transaction is part of it; a row's stored form leaves out the nulls.

#include "data/local/daos/catalogue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database_probe.h"
#include "support/async_test.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace kelvra;

namespace {

std::vector<CatalogueDao::StoredProduct> catalogueDaoRows(int count)
{
    std::vector<CatalogueDao::StoredProduct> rows;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back(CatalogueDao::storedFormOf(ProductModel::fromJson(
            Json{{"id", "p" + n},
                 {"title", "Dish " + n},
                 {"status", "active"},
                 {"variants",
                  Json::array({Json{{"id", "v" + n},
                                    {"title", "Default"},
                                    {"price", 1.5},
                                    {"sku", "SKU-" + n},
                                    {"barcode", "89" + std::to_string(1'000'000 + i)}}})}})));
    }
    return rows;
}

} // namespace

TEST(CatalogueDaoTest, APutInsideATransactionIsPartOfItAndGoesWithItsRollback)
{
    struct Case {
        const char *name;
        bool inTransaction;
        bool callerFails;
        const char *products;
        const char *codes;
    };
    const Case cases[] = {
        {"on its own", false, false, "300", "600"},
        {"in a transaction that commits", true, false, "300", "600"},
        {"in a transaction that fails after it", true, true, "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        AppDatabase db{dir.filePath(QStringLiteral("catalogue.sqlite"))};
        const std::vector<CatalogueDao::StoredProduct> rows = catalogueDaoRows(300);
        if (!c.inTransaction) {
            test::await(db.run(
                [&rows](SqliteConnection &connection) { CatalogueDao::put(connection, rows); }));
        } else if (!c.callerFails) {
            test::await(db.transaction(
                [&rows](SqliteConnection &connection) { CatalogueDao::put(connection, rows); }));
        } else {
            EXPECT_THROW(test::await(db.transaction([&rows](SqliteConnection &connection) {
                             CatalogueDao::put(connection, rows);
                             throw std::runtime_error("a later step failed");
                         })),
                         std::runtime_error);
        }
        EXPECT_EQ(test::rowCount(db, QStringLiteral("catalogue_products")), c.products);
        EXPECT_EQ(test::rowCount(db, QStringLiteral("catalogue_codes")), c.codes);
    }
}

// Null members are left out of the stored form, in a product and in its variants alike, the
// others keep their order, and the product reads back as it was.
TEST(CatalogueDaoTest, TheStoredFormLeavesOutNullsAndKeepsTheOrderOfTheRest)
{
    const ProductModel product = ProductModel::fromJson(
        Json{{"id", "p1"},
             {"title", "Tea"},
             {"vendor", nullptr},
             {"status", "active"},
             {"variants", Json::array({Json{{"id", "v1"},
                                            {"title", "Cup"},
                                            {"price", 2.5},
                                            {"sku", nullptr},
                                            {"barcode", "4001"}},
                                       Json{{"id", "v2"}, {"title", "Pot"}, {"price", 6}}})}});
    const QByteArray data = CatalogueDao::storedFormOf(product).data;
    EXPECT_FALSE(data.contains("null")) << data.toStdString();
    const Json stored = Json::parse(data.toStdString());
    Json expected = product.toJson();
    const auto withoutNulls = [](Json &object) {
        Json kept = Json::object();
        for (auto &[key, value] : object.items())
            if (!value.is_null())
                kept[key] = value;
        object = kept;
    };
    withoutNulls(expected);
    for (Json &variant : expected["variants"])
        withoutNulls(variant);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(ProductModel::fromJson(stored), product);
}
