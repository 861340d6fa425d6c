// Files left by older builds: each upgrade step runs exactly when its version says so, rows
// survive with the new columns' defaults, and a failure part-way changes nothing.

#include "data/local/daos/catalogue_dao.h"
#include "data/local/daos/preparation_print_journal_store.h"
#include "data/local/daos/restaurant_menu_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/schema.h"
#include "data/local/qt_printers.h"
#include "data/local/raw_sqlite.h"
#include "data/models/product_codec.h"
#include "data/repositories/local_product_index.h"
#include "foundation/utils/content_digest.h"
#include "foundation/utils/json.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/temp_home.h"

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <gtest/gtest.h>

using namespace kelvra;

namespace {

const QStringList kRestaurantTables{
    "restaurant_floor_plans",     "restaurant_tables",      "restaurant_menus",
    "restaurant_menu_categories", "restaurant_menu_items",  "restaurant_modifier_groups",
    "restaurant_orders",          "restaurant_order_items",
};

const QStringList kCatalogueTables{"catalogue_products", "catalogue_codes"};
// The preparation print journal's rows, in a file of their own that opens first; a file of
// version 13 kept them in its own table.
const QStringList kJournalTables{"preparation_print_jobs"};

// Every ADD COLUMN a version-4 file needs up to version 11, in the order the steps run.
const QStringList kAllAddedColumns{
    "restaurant_orders.customer_phone",
    "restaurant_orders.customer_email",
    "restaurant_orders.guest_name",
    "restaurant_orders.guest_phone",
    "restaurant_orders.guest_email",
    "restaurant_orders.scheduled_at",
    "restaurant_orders.delivery_address_json",
    "restaurant_orders.delivery_instructions",
    "restaurant_orders.delivery_fee",
    "restaurant_orders.pricing_display_json",
    "restaurant_tables.is_reservable",
    "restaurant_menu_items.requires_kitchen",
    "restaurant_order_items.requires_kitchen",
    "restaurant_menu_items.track_stock",
    "restaurant_menu_items.allow_oversell",
    "restaurant_menu_items.stock_quantity",
};

// What version 12 adds: the records' own forms and the lines' courses.
const QStringList kVersionTwelveColumns{
    "restaurant_tables.record_json",          "restaurant_menus.record_json",
    "restaurant_menu_categories.record_json", "restaurant_menu_items.record_json",
    "restaurant_modifier_groups.record_json", "restaurant_order_items.course_id",
    "restaurant_order_items.course_name",     "restaurant_order_items.course_status",
};

// What version 15 adds: the digest of the answer each stored product was made from.
const QStringList kVersionFifteenColumns{"catalogue_products.answer_digest"};

class SchemaUpgrade : public ::testing::Test {
protected:
    QString path() const { return test::tempDocuments() + QStringLiteral("/kelvra_pos.sqlite"); }

    // Opens the file through the engine, recording every statement the opening ran.
    void openWithTrace()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_trace.clear();
        }
        AppDatabase::Options options;
        options.traceStatement = [this](const QString &sql) {
            QMutexLocker lock(&m_mutex);
            m_trace << sql;
        };
        AppDatabase db(path(), options);
        test::await(db.run([](SqliteConnection &c) { c.queryValue(QStringLiteral("SELECT 1")); }));
    }

    QStringList traced(const QString &prefix)
    {
        QMutexLocker lock(&m_mutex);
        QStringList found;
        for (const QString &sql : std::as_const(m_trace))
            if (sql.startsWith(prefix))
                found << sql;
        return found;
    }

    // "table.column" for each ALTER TABLE that ran.
    QStringList addedColumns()
    {
        QStringList result;
        for (const QString &sql : traced(QStringLiteral("ALTER TABLE"))) {
            const QStringList parts = sql.split(QLatin1Char('"'));
            result << parts.value(1) + QLatin1Char('.') + parts.value(3);
        }
        return result;
    }

    QStringList createdTables()
    {
        QStringList result;
        for (const QString &sql : traced(QStringLiteral("CREATE TABLE")))
            result << sql.split(QLatin1Char('"')).value(1);
        return result;
    }

    void expectCurrentColumns()
    {
        test::RawSqlite raw(path());
        for (const TableInfo *table : Schema::tables()) {
            QStringList expected;
            for (const ColumnInfo &c : table->columns())
                expected << c.sqlName();
            QStringList actual = raw.columns(table->sqlName());
            std::sort(expected.begin(), expected.end());
            std::sort(actual.begin(), actual.end());
            EXPECT_EQ(actual, expected) << qPrintable(table->sqlName());
        }
    }

private:
    QMutex m_mutex;
    QStringList m_trace;
};

} // namespace

TEST_F(SchemaUpgrade, VersionOneGainsOutboxCacheAndRestaurantTablesWholeAndKeepsRows)
{
    test::createFixture(path(), 1);
    {
        test::RawSqlite raw(path());
        raw.exec(
            "INSERT INTO sessions (local_id, store_id, opened_by_user_id) VALUES ('s1', 3, 7)");
        raw.exec("INSERT INTO sync_logs (entity_table, record_local_id, operation, status) "
                 "VALUES ('orders', 'o1', 'create', 'done')");
    }
    openWithTrace();
    EXPECT_EQ(createdTables(), (kJournalTables + QStringList{"sync_queue", "cache_entries"} +
                                kRestaurantTables + kCatalogueTables));
    EXPECT_TRUE(addedColumns().isEmpty());
    expectCurrentColumns();
    test::RawSqlite raw(path());
    EXPECT_EQ(raw.userVersion(), Schema::kVersion);
    EXPECT_EQ(raw.rows("SELECT local_id, store_id, status FROM sessions"),
              (std::vector<QStringList>{{"s1", "3", "open"}}));
    EXPECT_EQ(raw.scalar("SELECT record_local_id FROM sync_logs"), "o1");
}

TEST_F(SchemaUpgrade, VersionThreeGainsOnlyTheRestaurantTables)
{
    test::createFixture(path(), 3);
    openWithTrace();
    EXPECT_EQ(createdTables(), kJournalTables + kRestaurantTables + kCatalogueTables);
    EXPECT_TRUE(addedColumns().isEmpty());
    expectCurrentColumns();
}

TEST_F(SchemaUpgrade, VersionFourRunsEveryColumnStepInOrderAndRowsTakeDefaults)
{
    test::createFixture(path(), 4);
    {
        test::RawSqlite raw(path());
        raw.exec(
            "INSERT INTO restaurant_tables (id, floor_plan_id, name) VALUES ('t1', 'p1', 'T1')");
        raw.exec(
            "INSERT INTO restaurant_orders (id, store_id, items_json) VALUES ('o1', 's', '[]')");
        raw.exec("INSERT INTO restaurant_order_items (id, order_id, menu_item_id, menu_item_name, "
                 "unit_price, total_price) VALUES ('l1', 'o1', 'm1', 'Soup', 2.5, 2.5)");
    }
    openWithTrace();
    EXPECT_EQ(createdTables(), kJournalTables + kCatalogueTables);
    EXPECT_EQ(addedColumns(), kAllAddedColumns + kVersionTwelveColumns);
    expectCurrentColumns();
    test::RawSqlite raw(path());
    EXPECT_EQ(raw.userVersion(), Schema::kVersion);
    EXPECT_EQ(raw.scalar("SELECT is_reservable FROM restaurant_tables WHERE id = 't1'"), "1");
    EXPECT_EQ(raw.rows("SELECT delivery_fee, customer_phone, pricing_display_json "
                       "FROM restaurant_orders"),
              (std::vector<QStringList>{{"0.0", "<null>", "<null>"}}));
    EXPECT_EQ(raw.scalar("SELECT requires_kitchen FROM restaurant_order_items"), "1");
}

TEST_F(SchemaUpgrade, VersionNineGetsOnlyTheStockColumns)
{
    test::createFixture(path(), 9);
    {
        test::RawSqlite raw(path());
        raw.exec("INSERT INTO restaurant_menu_items (id, category_id, menu_id, name, price) "
                 "VALUES ('i1', 'c1', 'm1', 'Tea', 1.5)");
    }
    openWithTrace();
    EXPECT_EQ(addedColumns(), (QStringList{"restaurant_menu_items.track_stock",
                                           "restaurant_menu_items.allow_oversell",
                                           "restaurant_menu_items.stock_quantity"} +
                               kVersionTwelveColumns));
    test::RawSqlite raw(path());
    EXPECT_EQ(raw.rows("SELECT requires_kitchen, track_stock, allow_oversell, stock_quantity "
                       "FROM restaurant_menu_items"),
              (std::vector<QStringList>{{"1", "0", "0", "0"}}));
}

TEST_F(SchemaUpgrade, VersionElevenUpgradesInPlaceAndItsRowsStillRead)
{
    test::createFixture(path(), 11);
    {
        test::RawSqlite raw(path());
        raw.exec("INSERT INTO restaurant_orders (id, store_id, items_json, created_at, updated_at) "
                 "VALUES ('o1', 's', '[]', 100, 100)");
        raw.exec("INSERT INTO restaurant_order_items (id, order_id, menu_item_id, menu_item_name, "
                 "unit_price, total_price, course_type, created_at, updated_at) "
                 "VALUES ('l1', 'o1', 'm1', 'Soup', 2.5, 2.5, 'soup', 100, 100)");
        raw.exec("INSERT INTO restaurant_menu_items (id, category_id, menu_id, name, price) "
                 "VALUES ('i1', 'c1', 'm1', 'Tea', 1.5)");
    }
    openWithTrace();
    EXPECT_EQ(createdTables(), kJournalTables);
    EXPECT_EQ(addedColumns(), kVersionTwelveColumns + kVersionFifteenColumns);
    expectCurrentColumns();
    {
        test::RawSqlite raw(path());
        EXPECT_EQ(raw.userVersion(), Schema::kVersion);
        EXPECT_EQ(raw.rows("SELECT menu_item_name, course_id, course_name, course_status "
                           "FROM restaurant_order_items"),
                  (std::vector<QStringList>{{"Soup", "<null>", "<null>", "pending"}}));
        EXPECT_EQ(raw.scalar("SELECT record_json FROM restaurant_menu_items"), "<null>");
    }
    // The rows written before read as they did; a line saved now keeps its course.
    AppDatabase db(path());
    const std::optional<RestaurantOrderModel> order =
        test::await(db.restaurantOrderDao().getOrder("o1"));
    ASSERT_TRUE(order);
    ASSERT_EQ(order->items().size(), 1);
    EXPECT_EQ(order->items()[0].courseType(), OrderItemCourseType::soup);
    EXPECT_EQ(order->items()[0].courseStatus(), "pending");
    const QList<MenuItemModel> items =
        test::await(db.restaurantMenuDao().getItemsForCategory("c1"));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].priceCents(), 150);
    const RestaurantOrderItemModel held =
        order->items()[0].copyWith({.courseId = QString("c-2"),
                                    .courseName = QString("Second"),
                                    .courseStatus = QString("held")});
    test::await(db.restaurantOrderDao().saveOrderItem(held));
    EXPECT_EQ(test::await(db.restaurantOrderDao().getOrderItems("o1")), QList{held});
}

TEST_F(SchemaUpgrade, CurrentAndNewerVersionsRunNoStep)
{
    for (const int stored : {16, 17}) {
        SCOPED_TRACE(stored);
        test::createFixture(path(), 16);
        // The journal's own file as an earlier start left it.
        openWithTrace();
        test::RawSqlite(path()).exec(QStringLiteral("PRAGMA user_version = %1").arg(stored));
        openWithTrace();
        EXPECT_TRUE(createdTables().isEmpty());
        EXPECT_TRUE(addedColumns().isEmpty());
        EXPECT_EQ(traced("PRAGMA foreign_keys").size(), 1);
        EXPECT_EQ(traced("PRAGMA user_version = ").size(), stored == 16 ? 0 : 1);
        EXPECT_EQ(test::RawSqlite(path()).userVersion(), Schema::kVersion);
        QFile::remove(path());
    }
}

TEST_F(SchemaUpgrade, FailurePartWayKeepsOldVersionAndNoColumnsAndRetriesNextStart)
{
    test::createFixture(path(), 4);
    // The last step that adds to this table now fails, after earlier steps added columns.
    test::RawSqlite(path()).exec("DROP TABLE restaurant_order_items");

    {
        AppDatabase db(path());
        auto statement = [](SqliteConnection &c) { c.queryValue(QStringLiteral("SELECT 1")); };
        QString first;
        try {
            test::await(db.run(statement));
            FAIL() << "opening should fail";
        } catch (const DatabaseException &e) {
            first = e.message();
        }
        EXPECT_TRUE(first.contains(QStringLiteral("restaurant_order_items"))) << qPrintable(first);
        // Remembered for the run: later statements fail with the same error, without retrying.
        for (int i = 0; i < 2; ++i) {
            try {
                test::await(db.run(statement));
                FAIL() << "every later statement fails";
            } catch (const DatabaseException &e) {
                EXPECT_EQ(e.message(), first);
            }
        }
    }
    {
        test::RawSqlite raw(path());
        EXPECT_EQ(raw.userVersion(), 4);
        EXPECT_FALSE(raw.columns("restaurant_orders").contains("customer_phone"));
        EXPECT_FALSE(raw.columns("restaurant_tables").contains("is_reservable"));
        raw.exec(Schema::tables()[16]->createSql(4));
    }
    openWithTrace();
    EXPECT_EQ(test::RawSqlite(path()).userVersion(), Schema::kVersion);
    expectCurrentColumns();
}

TEST_F(SchemaUpgrade, ColumnAlreadyPresentIsSkipped)
{
    test::createFixture(path(), 9);
    // A newer build already added one of the columns to this file.
    test::RawSqlite(path()).exec(
        "ALTER TABLE \"restaurant_menu_items\" ADD COLUMN \"track_stock\" INTEGER NOT NULL "
        "DEFAULT 0 CHECK (\"track_stock\" IN (0, 1));");
    openWithTrace();
    EXPECT_EQ(addedColumns(), (QStringList{"restaurant_menu_items.allow_oversell",
                                           "restaurant_menu_items.stock_quantity"} +
                               kVersionTwelveColumns));
    EXPECT_EQ(test::RawSqlite(path()).userVersion(), Schema::kVersion);
    expectCurrentColumns();
}

TEST_F(SchemaUpgrade, VersionTenMovesTheCatalogueEntryIntoItsTablesOnce)
{
    // The entry as older builds wrote it: the whole catalogue in order, null members and all;
    // a repeated id keeps its first place with the last record.
    const auto product = [](const char *id, const char *title, const char *barcode) {
        return Json{{"id", id},
                    {"title", title},
                    {"status", "active"},
                    {"description", nullptr},
                    {"variants", Json::array({Json{{"id", std::string("v") + id},
                                                   {"title", "Default"},
                                                   {"barcode", barcode},
                                                   {"sku", nullptr}}})}};
    };
    const Json entry = Json::array({product("p2", "Tea", "222"), product("p1", "Cola", "111"),
                                    product("p2", "Green tea", "223")});
    struct Case {
        const char *name;
        QByteArray data;
        QStringList ids;
    };
    const QList<Case> cases{
        {"readable", json::dump(entry), {"p2", "p1"}},
        {"unreadable", "[{\"id\": \"p1\",", {}},
        {"not a list", "{\"id\": \"p1\"}", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        QFile::remove(preparation_journal_store::filePath(path()));
        test::createFixture(path(), 10);
        {
            test::RawSqlite raw(path());
            raw.exec(QStringLiteral("INSERT INTO cache_entries (key, data, updated_at) VALUES "
                                    "('products_all', '%1', 0), ('collections', '[]', 0)")
                         .arg(QString::fromUtf8(c.data).replace(u'\'', QStringLiteral("''"))));
        }
        openWithTrace();
        EXPECT_EQ(createdTables(), kJournalTables + kCatalogueTables);
        test::RawSqlite raw(path());
        EXPECT_EQ(raw.userVersion(), Schema::kVersion);
        EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM cache_entries WHERE key = 'products_all'"), "0");
        EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM cache_entries WHERE key = 'collections'"), "1");
        QStringList ids;
        for (const QStringList &row : raw.rows("SELECT id FROM catalogue_products ORDER BY seq"))
            ids << row.value(0);
        EXPECT_EQ(ids, c.ids);
        if (c.ids.isEmpty())
            continue;
        EXPECT_EQ(raw.rows("SELECT code, p.id FROM catalogue_codes c JOIN catalogue_products p "
                           "ON p.seq = c.seq ORDER BY code"),
                  (std::vector<QStringList>{{"111", "p1"}, {"223", "p2"}}));
        EXPECT_FALSE(raw.scalar("SELECT data FROM catalogue_products WHERE id = 'p2'")
                         .contains(QStringLiteral("null")));
    }
    // Opened again, nothing moves twice.
    openWithTrace();
    EXPECT_TRUE(traced("INSERT INTO \"catalogue_products\"").isEmpty());
}

// A catalogue stored before answers were told apart reads and sells as it did; the first
// refresh sending the same answers teaches each row its answer once, and the next one finds
// every product unchanged without writing.
TEST_F(SchemaUpgrade, VersionFourteenCataloguesSellAsBeforeAndLearnTheirAnswersOnce)
{
    Json listed = Json::array();
    for (int n = 1; n <= 3; ++n)
        listed.push_back(
            Json{{"id", "p" + std::to_string(n)},
                 {"title", "Item " + std::to_string(n)},
                 {"status", "active"},
                 {"variants", Json::array({Json{{"id", "v" + std::to_string(n)},
                                                {"title", "Default"},
                                                {"price", 1.25 * n},
                                                {"barcode", "B" + std::to_string(n)}}})}});
    QList<ProductModel> products;
    std::vector<std::uint64_t> digests;
    for (const Json &product : listed) {
        products << ProductModel::fromJson(product);
        digests.push_back(productAnswerDigest(product));
    }
    test::createFixture(path(), 14);
    {
        // The rows as that version's save wrote them.
        test::RawSqlite raw(path());
        for (qsizetype i = 0; i < products.size(); ++i) {
            const CatalogueDao::StoredProduct stored = CatalogueDao::storedFormOf(products[i]);
            raw.exec(QStringLiteral("INSERT INTO catalogue_products (seq, id, status, data) "
                                    "VALUES (%1, '%2', 'active', '%3')")
                         .arg(i + 1)
                         .arg(stored.id, QString::fromUtf8(stored.data)));
            raw.exec(QStringLiteral("INSERT INTO catalogue_codes (code, seq, variant, plu_only) "
                                    "VALUES ('B%1', %1, 0, 0)")
                         .arg(i + 1));
        }
    }
    openWithTrace();
    EXPECT_EQ(addedColumns(), kVersionFifteenColumns);

    test::FakeClock clock;
    QMutex mutex;
    int inserts = 0;
    AppDatabase::Options options;
    options.traceStatement = [&](const QString &sql) {
        QMutexLocker lock(&mutex);
        if (sql.startsWith(QStringLiteral("INSERT INTO \"catalogue_products\"")))
            ++inserts;
    };
    const auto database = std::make_shared<AppDatabase>(path(), options);
    const auto written = [&] {
        QMutexLocker lock(&mutex);
        return std::exchange(inserts, 0);
    };
    {
        const auto index = std::make_shared<LocalProductIndex>(database, clock);
        EXPECT_EQ(test::await(index->lookupCodeAnyForm(QStringLiteral("B2")))->product().id(),
                  "p2");
        test::await(index->ensureLoaded());
        EXPECT_EQ(index->all(), products);
        test::await(index->merge(products, true, digests));
        EXPECT_EQ(written(), 3) << "each row once, to learn its answer";
        EXPECT_EQ(index->all(), products);
    }
    const auto relaunched = std::make_shared<LocalProductIndex>(database, clock);
    test::await(relaunched->merge(products, true, digests));
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(relaunched->all(), products);
    EXPECT_EQ(relaunched->lookupCode(QStringLiteral("B3"))->variant().formatPrice(QString()),
              "3.75");
}

TEST_F(SchemaUpgrade, VersionFifteenCataloguesKeepTheirAnswersUntilATextChangesBehindThem)
{
    const auto listedProduct = [](int n, const std::string &title) {
        return Json{{"id", "p" + std::to_string(n)},
                    {"title", title},
                    {"status", "active"},
                    {"variants", Json::array({Json{{"id", "v" + std::to_string(n)},
                                                   {"title", "Default"},
                                                   {"price", 1.25 * n},
                                                   {"barcode", "B" + std::to_string(n)}}})}};
    };
    QList<ProductModel> products;
    std::vector<std::uint64_t> digests;
    for (int n = 1; n <= 3; ++n) {
        const Json product = listedProduct(n, "Item " + std::to_string(n));
        products << ProductModel::fromJson(product);
        digests.push_back(productAnswerDigest(product));
    }
    test::createFixture(path(), 15);
    {
        // The rows as that version's save wrote them: each digest bound to its text.
        test::RawSqlite raw(path());
        for (qsizetype i = 0; i < products.size(); ++i) {
            const CatalogueDao::StoredProduct stored = CatalogueDao::storedFormOf(products[i]);
            raw.exec(QStringLiteral("INSERT INTO catalogue_products (seq, id, status, data, "
                                    "answer_digest) VALUES (%1, '%2', 'active', '%3', %4)")
                         .arg(i + 1)
                         .arg(stored.id, QString::fromUtf8(stored.data))
                         .arg(std::int64_t(digests[std::size_t(i)] ^ digestOfBytes(stored.data))));
            raw.exec(QStringLiteral("INSERT INTO catalogue_codes (code, seq, variant, plu_only) "
                                    "VALUES ('B%1', %1, 0, 0)")
                         .arg(i + 1));
        }
    }
    openWithTrace();
    EXPECT_TRUE(addedColumns().isEmpty());
    EXPECT_EQ(test::RawSqlite(path()).userVersion(), Schema::kVersion);

    test::FakeClock clock;
    QMutex mutex;
    int inserts = 0;
    AppDatabase::Options options;
    options.traceStatement = [&](const QString &sql) {
        QMutexLocker lock(&mutex);
        if (sql.startsWith(QStringLiteral("INSERT INTO \"catalogue_products\"")))
            ++inserts;
    };
    const auto written = [&] {
        QMutexLocker lock(&mutex);
        return std::exchange(inserts, 0);
    };
    // Each launch over the file merges the same listing with the same answers.
    const auto relaunch = [&] {
        const auto database = std::make_shared<AppDatabase>(path(), options);
        const auto index = std::make_shared<LocalProductIndex>(database, clock);
        test::await(index->merge(products, true, digests));
        EXPECT_EQ(index->all(), products);
        EXPECT_EQ(index->lookupCode(QStringLiteral("B3"))->variant().formatPrice(QString()),
                  "3.75");
    };
    relaunch();
    EXPECT_EQ(written(), 0) << "the answers the file held are known as they were";

    // A build that keeps no digest writes one product's text again, as its save does.
    const CatalogueDao::StoredProduct changed =
        CatalogueDao::storedFormOf(ProductModel::fromJson(listedProduct(2, "Renamed")));
    test::RawSqlite(path()).exec(
        QStringLiteral("INSERT INTO catalogue_products (id, status, data) VALUES ('p2', "
                       "'active', '%1') ON CONFLICT (id) DO UPDATE SET status = excluded.status, "
                       "data = excluded.data")
            .arg(QString::fromUtf8(changed.data)));
    relaunch();
    EXPECT_EQ(written(), 1) << "the changed row no longer claims the answer; the others do";
    relaunch();
    EXPECT_EQ(written(), 0);
}
