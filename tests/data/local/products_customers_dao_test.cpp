// Emptying the local product and customer tables, and the rules those tables enforce.

#include "data/local/daos/customers_dao.h"
#include "data/local/daos/products_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database_probe.h"
#include "data/local/qt_printers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

class ProductsCustomersDao : public ::testing::Test {
protected:
    AppDatabase db{AppDatabase::defaultPath()};

    void sql(const QString &statement)
    {
        test::await(db.run([statement](SqliteConnection &c) { c.execute(statement); }));
    }
    QStringList row(const QString &query) { return test::firstRow(db, query); }
    QString count(const QString &table) { return test::rowCount(db, table); }
    void seed()
    {
        sql("INSERT INTO products (id, sku, name, price_in_cents, sync_status) "
            "VALUES (1, 'A', 'Apple', 100, 'pending'), (2, 'B', 'Bread', 250, 'synced')");
        sql("INSERT INTO categories (id, name) VALUES (1, 'Fruit')");
        sql("INSERT INTO customers (id, first_name, email, sync_status) "
            "VALUES (1, 'Ann', 'ann@example.com', 'pending')");
    }
};

} // namespace

TEST_F(ProductsCustomersDao, ClearAllEmptiesOnlyItsOwnTable)
{
    test::await(db.productsDao().clearAll()); // empty table: nothing to do, no error
    seed();
    test::await(db.productsDao().clearAll());
    EXPECT_EQ(count("products"), "0") << "pending rows go like any other";
    EXPECT_EQ(count("categories"), "1");
    EXPECT_EQ(count("customers"), "1");

    sql("INSERT INTO products (id, sku, name, price_in_cents) VALUES (3, 'C', 'Cake', 1)");
    test::await(db.customersDao().clearAll());
    EXPECT_EQ(count("customers"), "0");
    EXPECT_EQ(count("products"), "1");
    EXPECT_EQ(count("categories"), "1");
}

TEST_F(ProductsCustomersDao, ClearAllRunsInsideACallersTransaction)
{
    seed();
    EXPECT_THROW(test::await(db.transaction([](SqliteConnection &c) {
                     ProductsDao::clearAll(c);
                     CustomersDao::clearAll(c);
                     throw std::runtime_error("later step failed");
                 })),
                 std::runtime_error);
    EXPECT_EQ(count("products"), "2");
    EXPECT_EQ(count("customers"), "1");
}

TEST_F(ProductsCustomersDao, ProductRowTakesItsDefaults)
{
    sql("INSERT INTO products (id, sku, name, price_in_cents) VALUES (7, 'S', 'Soap', 99)");
    const QStringList values =
        row("SELECT stock_quantity, min_stock_level, is_active, track_stock, "
            "tax_rate_in_basis_points, unit, sync_status, server_created_at, server_updated_at, "
            "local_created_at = local_updated_at, "
            "abs(local_created_at - CAST(strftime('%s', 'now') AS INTEGER)) < 60 "
            "FROM products");
    EXPECT_EQ(values, (QStringList{"0", "0", "1", "1", "0", "piece", "synced", "<null>", "<null>",
                                   "1", "1"}));
}

TEST_F(ProductsCustomersDao, UniqueKeysAndBooleanChecksAreEnforcedByTheDatabase)
{
    sql("INSERT INTO products (id, sku, name, price_in_cents) VALUES (1, 'A', 'n', 1)");
    sql("INSERT INTO products (id, sku, name, price_in_cents) VALUES (2, 'B', 'n', 1)");
    sql("INSERT INTO customers (id, first_name) VALUES (1, 'a'), (2, 'b')");
    sql("INSERT INTO customers (id, first_name, email) VALUES (3, 'c', 'x@y.z'), (4, 'd', "
        "'X@y.z')");
    EXPECT_EQ(count("customers"), "4") << "no e-mail twice is fine; letter case makes keys differ";
    sql("UPDATE products SET barcode = '123' WHERE id = 1");

    const char *refused[] = {
        "INSERT INTO products (id, sku, name, price_in_cents) VALUES (3, 'A', 'n', 1)",
        "INSERT INTO products (id, sku, name, price_in_cents, barcode) VALUES (4, 'D', 'n', 1, "
        "'123')",
        "INSERT INTO customers (id, first_name, email) VALUES (5, 'e', 'x@y.z')",
        "INSERT INTO products (id, sku, name, price_in_cents, is_active) VALUES (6, 'F', 'n', 1, "
        "2)",
        "INSERT INTO customers (id, first_name, is_active) VALUES (7, 'g', -1)",
    };
    for (const char *statement : refused) {
        try {
            sql(QString::fromLatin1(statement));
            ADD_FAILURE() << "accepted: " << statement;
        } catch (const DatabaseException &e) {
            EXPECT_EQ(e.sqliteCode() & 0xff, 19 /* SQLITE_CONSTRAINT */) << statement;
        }
    }
}
