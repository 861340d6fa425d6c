// Row records and change sets: validation texts, upsert and update semantics, equality, text
// and JSON forms, and reading rows back.

#include "data/local/database/app_database.h"
#include "data/local/database/invalid_data_exception.h"
#include "data/local/qt_printers.h"
#include "data/local/tables/cache_table.h"
#include "data/local/tables/categories_table.h"
#include "data/local/tables/customers_table.h"
#include "data/local/tables/order_items_table.h"
#include "data/local/tables/orders_table.h"
#include "data/local/tables/products_table.h"
#include "data/local/tables/restaurant_order_tables.h"
#include "data/local/tables/sync_queue_table.h"
#include "data/local/tables/table_writer.h"
#include "support/async_test.h"
#include "support/json_fields.h"

#include <QtCore/QMutex>
#include <gtest/gtest.h>

#include <limits>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

template<class Row> std::vector<Row> readAll(SqliteConnection &c, const QString &sql)
{
    std::vector<Row> rows;
    auto statement = c.prepare(sql);
    while (statement.step())
        rows.push_back(Row::fromRow(statement));
    return rows;
}

class RowFamily : public ::testing::Test {
protected:
    RowFamily()
    {
        AppDatabase::Options options;
        options.traceStatement = [this](const QString &sql) {
            QMutexLocker lock(&mutex);
            trace << sql;
        };
        db = std::make_unique<AppDatabase>(AppDatabase::defaultPath(), options);
        test::await(db->run([](SqliteConnection &c) { c.queryValue(QStringLiteral("SELECT 1")); }));
    }

    QString refusal(const std::function<void(SqliteConnection &)> &write)
    {
        try {
            test::await(db->run(write));
        } catch (const InvalidDataException &e) {
            return e.message();
        }
        return QStringLiteral("<not refused>");
    }

    int tracedInserts()
    {
        QMutexLocker lock(&mutex);
        return int(std::count_if(trace.begin(), trace.end(),
                                 [](const QString &s) { return s.startsWith("INSERT"); }));
    }

    QMutex mutex;
    QStringList trace;
    std::unique_ptr<AppDatabase> db;
};

} // namespace

TEST_F(RowFamily, MissingRequiredFieldIsNamedByFieldNameBeforeAnySqlRuns)
{
    SyncQueueCompanion changes;
    changes.entityLocalId = QStringLiteral("o1");
    changes.operation = QStringLiteral("create");
    changes.payload = QStringLiteral("{}");
    const QString message =
        refusal([changes](SqliteConnection &c) { TableWriter::insert(c, changes); });
    EXPECT_EQ(message,
              "Sorry, SyncQueueCompanion(id: Value.absent(), entityType: Value.absent(), "
              "entityLocalId: o1, operation: create, payload: {}, priority: Value.absent(), "
              "attempts: Value.absent(), maxAttempts: Value.absent(), status: Value.absent(), "
              "lastError: Value.absent(), createdAt: Value.absent(), lastAttemptAt: "
              "Value.absent(), completedAt: Value.absent()) cannot be used for that because: \n"
              "\u2022 entityType: This value was required, but isn't present\n");
    EXPECT_EQ(tracedInserts(), 0);

    // The insert form states the required fields, so it passes.
    const auto id = test::await(db->run([](SqliteConnection &c) {
        return TableWriter::insert(c, SyncQueueCompanion::insert("order", "o1", "create", "{}"));
    }));
    EXPECT_EQ(id, 1);
}

TEST_F(RowFamily, ValidationRulesPerColumn)
{
    const QString nullText = QStringLiteral(
        "This column is not nullable and doesn't have a default value. Null fields thus can't be "
        "inserted.");
    struct Case {
        const TableInfo *table;
        ColumnMap values;
        TableInfo::WriteKind kind;
        QString expected; // empty: accepted
    };
    const auto insert = TableInfo::WriteKind::Insert;
    const auto update = TableInfo::WriteKind::Update;
    const ColumnMap product{
        {"id", std::int64_t(1)}, {"name", QString("N")}, {"price_in_cents", std::int64_t(5)}};
    auto with = [](ColumnMap map, const QString &column, SqlValue value) {
        map.emplace_back(column, std::move(value));
        return map;
    };
    const Case cases[] = {
        {&productsTable(), with(product, "sku", QString("")), insert,
         "\u2022 sku: Must at least be 1 characters long.\n"},
        {&productsTable(), with(product, "sku", QString(51, 'x')), insert,
         "\u2022 sku: Must at most be 50 characters long.\n"},
        {&productsTable(), with(product, "sku", QString(50, 'x')), insert, ""},
        {&productsTable(),
         {{"id", std::int64_t(1)},
          {"sku", QString("s")},
          {"name", QString(256, 'n')},
          {"price_in_cents", std::int64_t(5)}},
         insert,
         "\u2022 name: Must at most be 255 characters long.\n"},
        {&categoriesTable(),
         {{"id", std::int64_t(1)}, {"name", QString("")}},
         insert,
         "\u2022 name: Must at least be 1 characters long.\n"},
        {&customersTable(),
         {{"id", std::int64_t(1)}, {"first_name", QString("")}},
         insert,
         "\u2022 firstName: Must at least be 1 characters long.\n"},
        // A present null fails even where the column has a default.
        {&cacheEntriesTable(),
         {{"key", QString("k")}, {"data", QString("d")}, {"updated_at", SqlValue{}}},
         insert,
         "\u2022 updatedAt: " + nullText + "\n"},
        {&cacheEntriesTable(), {{"data", SqlValue{}}}, update, "\u2022 data: " + nullText + "\n"},
        // An update never asks for missing fields.
        {&cacheEntriesTable(), {{"data", QString("d")}}, update, ""},
        // Failures are listed in column order.
        {&productsTable(),
         {{"name", QString("")}},
         insert,
         "\u2022 id: This value was required, but isn't present\n"
         "\u2022 sku: This value was required, but isn't present\n"
         "\u2022 name: Must at least be 1 characters long.\n"
         "\u2022 priceInCents: This value was required, but isn't present\n"},
    };
    for (const Case &c : cases) {
        QString message;
        try {
            c.table->validate(c.values, c.kind, [] { return QStringLiteral("X"); });
        } catch (const InvalidDataException &e) {
            message = e.message();
        }
        const QString expected = c.expected.isEmpty()
                                     ? QString()
                                     : "Sorry, X cannot be used for that because: \n" + c.expected;
        EXPECT_EQ(message, expected) << qPrintable(c.table->sqlName());
    }
}

TEST_F(RowFamily, UpsertKeepsAbsentColumnsOfAnExistingRowAndDefaultsNewOnes)
{
    const QDateTime expiry = QDateTime::fromSecsSinceEpoch(2'000'000'000);
    const auto rows = test::await(db->run([expiry](SqliteConnection &c) {
        TableWriter::upsert(c, CacheEntriesCompanion{.key = QStringLiteral("a"),
                                                     .data = QStringLiteral("1"),
                                                     .updatedAt = QDateTime::fromSecsSinceEpoch(5),
                                                     .expiresAt = expiry});
        TableWriter::upsert(
            c, CacheEntriesCompanion{.key = QStringLiteral("a"), .data = QStringLiteral("2")});
        TableWriter::upsert(
            c, CacheEntriesCompanion{.key = QStringLiteral("b"), .data = QStringLiteral("3")});
        return readAll<CacheEntry>(c, "SELECT * FROM cache_entries ORDER BY key");
    }));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].data(), "2");
    EXPECT_EQ(rows[0].updatedAt(), QDateTime::fromSecsSinceEpoch(5));
    EXPECT_EQ(rows[0].expiresAt(), expiry);
    EXPECT_FALSE(rows[1].expiresAt().has_value());
    EXPECT_LE(std::abs(rows[1].updatedAt().secsTo(QDateTime::currentDateTime())), 5)
        << "a new row takes the insert time";
}

TEST_F(RowFamily, UpdateTouchesOnlyPresentFieldsAndEmptyChangeSetRunsNothing)
{
    const auto result = test::await(db->run([](SqliteConnection &c) {
        TableWriter::insert(c, SyncQueueCompanion::insert("order", "o1", "create", "{}"));
        SyncQueueCompanion status;
        status.status = QStringLiteral("processing");
        status.lastAttemptAt = std::nullopt;
        const int changed = TableWriter::update(c, status, "\"id\" = ?", {std::int64_t(1)});
        const int none =
            TableWriter::update(c, SyncQueueCompanion{}, "\"id\" = ?", {std::int64_t(1)});
        const int missing = TableWriter::update(c, status, "\"id\" = ?", {std::int64_t(9)});
        auto rows = readAll<SyncQueueData>(c, "SELECT * FROM sync_queue");
        return std::make_tuple(changed, none, missing, rows.front());
    }));
    const auto &[changed, none, missing, row] = result;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(row.status(), "processing");
    EXPECT_EQ(row.payload(), "{}");
    EXPECT_EQ(row.priority(), 0);
    EXPECT_EQ(row.maxAttempts(), 5);
}

TEST_F(RowFamily, EqualRowsHashAlikeAndPrintAsTheirClass)
{
    const auto rows = test::await(db->run([](SqliteConnection &c) {
        c.execute("INSERT INTO cache_entries (key, data, updated_at) VALUES ('k', 'd', 86400)");
        auto first = readAll<CacheEntry>(c, "SELECT * FROM cache_entries");
        auto again = readAll<CacheEntry>(c, "SELECT * FROM cache_entries");
        c.execute("UPDATE cache_entries SET data = 'e'");
        auto changed = readAll<CacheEntry>(c, "SELECT * FROM cache_entries");
        return std::vector<CacheEntry>{first[0], again[0], changed[0]};
    }));
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(qHash(rows[0]), qHash(rows[1]));
    EXPECT_NE(rows[0], rows[2]);
    EXPECT_NE(qHash(rows[0]), qHash(rows[2]));
    const QString day = QDateTime::fromSecsSinceEpoch(86400).toString("yyyy-MM-dd HH:mm:ss.zzz");
    EXPECT_EQ(rows[0].toString(),
              "CacheEntry(key: k, data: d, updatedAt: " + day + ", expiresAt: null)");
    EXPECT_EQ(rows[0].columnMap(), (ColumnMap{{"key", QString("k")},
                                              {"data", QString("d")},
                                              {"updated_at", std::int64_t(86400)}}))
        << "a null optional field is left out";
}

TEST_F(RowFamily, JsonMapUsesFieldNamesMillisecondsAndTheOrderRenames)
{
    const auto order = test::await(db->run([](SqliteConnection &c) {
        RestaurantOrdersCompanion changes;
        changes.id = QStringLiteral("o1");
        changes.storeId = QStringLiteral("r1");
        changes.itemsJson = QStringLiteral("[]");
        changes.tableDisplayName = QStringLiteral("T4");
        changes.serverStaffId = QStringLiteral("staff-9");
        // Milliseconds are dropped on the way in.
        changes.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'999);
        TableWriter::insert(c, changes);
        return readAll<RestaurantOrder>(c, "SELECT * FROM restaurant_orders").front();
    }));
    const Json json = order.toJsonMap();
    EXPECT_EQ(fieldOf(json, "table_name"), "T4");
    EXPECT_EQ(fieldOf(json, "server_id"), "staff-9");
    EXPECT_TRUE(fieldOf(json, "serverId").is_null());
    EXPECT_FALSE(json.contains("tableDisplayName"));
    EXPECT_EQ(fieldOf(json, "createdAt"), std::int64_t(1'700'000'000'000));
    EXPECT_EQ(fieldOf(json, "needsSync"), true);
    EXPECT_EQ(fieldOf(json, "deliveryFee"), 0.0);
    EXPECT_EQ(json.size(), 43u);
    EXPECT_EQ(order.createdAt().timeSpec(), Qt::LocalTime);
}

TEST_F(RowFamily, InsertFormsFillDefaultsAndAutoIncrementKeysGrow)
{
    const auto result = test::await(db->run([](SqliteConnection &c) {
        TableWriter::insert(c, OrdersCompanion::insert("l1", "OFF-123456", ""));
        const auto first = TableWriter::insert(
            c, OrderItemsCompanion::insert("nowhere", 1, "Tea", "", 100, 100, 100));
        c.execute("DELETE FROM order_items");
        const auto second = TableWriter::insert(
            c, OrderItemsCompanion::insert("l1", 2, "Cake", "C1", 250, 250, 250));
        auto order = readAll<Order>(c, "SELECT * FROM orders").front();
        auto item = readAll<OrderItem>(c, "SELECT * FROM order_items").front();
        return std::make_tuple(first, second, order, item);
    }));
    const auto &[first, second, order, item] = result;
    EXPECT_GT(second, first) << "an id is never reused";
    EXPECT_EQ(order.status(), "draft");
    EXPECT_EQ(order.syncStatus(), "pending");
    EXPECT_EQ(order.totalInCents(), 0);
    EXPECT_EQ(order.sessionId(), "");
    EXPECT_FALSE(order.serverId().has_value());
    EXPECT_FALSE(order.completedAt().has_value());
    EXPECT_EQ(order.orderDate(), order.localCreatedAt());
    EXPECT_DOUBLE_EQ(item.quantity(), 1.0);
    EXPECT_FALSE(item.isRefund());
    EXPECT_EQ(item.taxRateInBasisPoints(), 0);
    EXPECT_EQ(item.sortOrder(), 0);
}

TEST_F(RowFamily, ReadingConvertsByKindAndRefusesNullInNotNullColumn)
{
    const auto row = test::await(db->run([](SqliteConnection &c) {
        return readAll<CacheEntry>(c, "SELECT 'k' AS key, 'd' AS data, '12' AS updated_at, "
                                      "-0.5 AS expires_at")
            .front();
    }));
    EXPECT_EQ(row.updatedAt(), QDateTime::fromSecsSinceEpoch(12)) << "a stored text is parsed";
    EXPECT_EQ(row.expiresAt(), QDateTime::fromSecsSinceEpoch(0)) << "a stored real is truncated";

    EXPECT_THROW(test::await(db->run([](SqliteConnection &c) {
                     readAll<CacheEntry>(c, "SELECT 'k' AS key, NULL AS data, 0 AS updated_at, "
                                            "NULL AS expires_at");
                 })),
                 DatabaseException);
}

// A REAL stored in an INTEGER column converts only within the integer range: 2^63 and past
// it cannot convert (undefined, not merely wrong), so they are refused as a non-finite one is.
TEST_F(RowFamily, ARealBeyondTheIntegerRangeIsRefusedNotConverted)
{
    const struct {
        double stored;
        std::optional<std::int64_t> read;
    } cases[] = {
        {9.2e18, std::int64_t{9'200'000'000'000'000'000}},
        {-9.2e18, std::int64_t{-9'200'000'000'000'000'000}},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {-2.5, std::int64_t{-2}},
        {9223372036854775808.0, std::nullopt},
        {9.5e18, std::nullopt},
        {-9.5e18, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.read) {
            EXPECT_EQ(detail::readInteger(SqlValue(c.stored), QStringLiteral("t.c")), *c.read);
        } else {
            EXPECT_THROW(detail::readInteger(SqlValue(c.stored), QStringLiteral("t.c")),
                         DatabaseException);
        }
    }

    // The same through a row read from the file.
    for (const char *stored : {"9.5e18", "-9.5e18"}) {
        SCOPED_TRACE(stored);
        const QString sql =
            QStringLiteral("SELECT 'k' AS key, 'd' AS data, %1 AS updated_at, NULL AS expires_at")
                .arg(QLatin1String(stored));
        EXPECT_THROW(test::await(db->run([sql](SqliteConnection &connection) {
                         readAll<CacheEntry>(connection, sql);
                     })),
                     DatabaseException);
    }
}

TEST_F(RowFamily, DateTimesAreStoredAsWholeSecondsTowardMinusInfinity)
{
    EXPECT_EQ(toSql(QDateTime::fromMSecsSinceEpoch(1500)), SqlValue(std::int64_t(1)));
    EXPECT_EQ(toSql(QDateTime::fromMSecsSinceEpoch(-500)), SqlValue(std::int64_t(-1)));
    EXPECT_EQ(toSql(true), SqlValue(std::int64_t(1)));
    EXPECT_EQ(toText(2.0), "2.0");
}
