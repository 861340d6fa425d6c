// The engine: statements off the UI thread and in issue order, transactions that keep all or
// nothing, watched queries driven by committed writes, and clear failures.

#include "data/local/daos/products_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/qt_printers.h"
#include "data/local/raw_sqlite.h"
#include "data/local/tables/cache_table.h"
#include "data/local/tables/table_writer.h"
#include "support/async_test.h"
#include "support/temp_home.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace kelvra;

namespace {

void insertLog(SqliteConnection &c, const QString &localId)
{
    c.execute(QStringLiteral("INSERT INTO sync_logs (entity_table, record_local_id, operation, "
                             "status) VALUES ('t', ?, 'op', 's')"),
              {localId});
    c.markChanged(QStringLiteral("sync_logs"));
}

void putCache(SqliteConnection &c, const QString &key)
{
    TableWriter::upsert(c, CacheEntriesCompanion{.key = key, .data = QStringLiteral("v")});
}

std::int64_t countOf(SqliteConnection &c, const QString &table)
{
    return std::get<std::int64_t>(
        c.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)));
}

class AppDatabaseTest : public ::testing::Test {
protected:
    std::unique_ptr<AppDatabase> db = std::make_unique<AppDatabase>(AppDatabase::defaultPath());

    std::int64_t count(const QString &table)
    {
        return test::await(db->run([table](SqliteConnection &c) { return countOf(c, table); }));
    }

    // Issues a write and waits for it: every change notice posted before it has arrived too.
    void settle()
    {
        test::await(db->run([](SqliteConnection &c) { insertLog(c, QStringLiteral("x")); }));
        test::drainEvents();
    }
};

} // namespace

TEST_F(AppDatabaseTest, CoresRunOnTheWorkerAndResumeOnTheCallingThread)
{
    const QThread *ui = QCoreApplication::instance()->thread();
    const QThread *resumedOn = nullptr;
    const QThread *ranOn = nullptr;
    auto task = [&]() -> QCoro::Task<> {
        ranOn = co_await db->run([](SqliteConnection &) { return QThread::currentThread(); });
        resumedOn = QThread::currentThread();
    };
    test::await(task());
    EXPECT_NE(ranOn, ui);
    EXPECT_EQ(resumedOn, ui);
}

TEST_F(AppDatabaseTest, ConnectionRefusesTheUiThread)
{
    SqliteConnection connection(AppDatabase::defaultPath(), {});
    try {
        connection.open();
        FAIL() << "opening on the UI thread must throw";
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.sqliteCode(), SQLITE_MISUSE);
    }
    EXPECT_FALSE(connection.isOpen());
}

TEST_F(AppDatabaseTest, WritesIssuedWithoutAwaitingLandInIssueOrder)
{
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < 500; ++i)
        tasks.push_back(db->run([i](SqliteConnection &c) { insertLog(c, QString::number(i)); }));
    for (auto &task : tasks)
        test::await(std::move(task));
    const auto ids = test::await(db->run([](SqliteConnection &c) {
        QStringList order;
        auto statement =
            c.prepare(QStringLiteral("SELECT record_local_id FROM sync_logs ORDER BY id"));
        while (statement.step())
            order << std::get<QString>(statement.value(0));
        return order;
    }));
    ASSERT_EQ(ids.size(), 500);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(ids[i], QString::number(i));
}

TEST_F(AppDatabaseTest, ErrorInsideTransactionLeavesNoRow)
{
    EXPECT_THROW(test::await(db->transaction([](SqliteConnection &c) {
                     putCache(c, QStringLiteral("a"));
                     insertLog(c, QStringLiteral("a"));
                     throw std::runtime_error("sale failed");
                 })),
                 std::runtime_error);
    EXPECT_EQ(count("cache_entries"), 0);
    EXPECT_EQ(count("sync_logs"), 0);

    // A constraint violation part-way rolls back the earlier statements of the group too.
    EXPECT_THROW(test::await(db->transaction([](SqliteConnection &c) {
                     putCache(c, QStringLiteral("b"));
                     c.execute(QStringLiteral(
                         "INSERT INTO order_items (order_local_id, product_id, product_name, "
                         "product_sku, unit_price_in_cents, subtotal_in_cents, total_in_cents, "
                         "is_refund) VALUES ('o', 1, 'n', 's', 1, 1, 1, 2)"));
                 })),
                 DatabaseException);
    EXPECT_EQ(count("cache_entries"), 0);
    EXPECT_EQ(count("order_items"), 0);
}

TEST_F(AppDatabaseTest, NestedTransactionIsASavepoint)
{
    test::await(db->transaction([](SqliteConnection &c) {
        putCache(c, QStringLiteral("kept"));
        try {
            c.transaction([](SqliteConnection &inner) {
                putCache(inner, QStringLiteral("dropped"));
                throw std::runtime_error("inner failed");
            });
        } catch (const std::runtime_error &) {
        }
        EXPECT_EQ(c.transactionDepth(), 1);
    }));
    const auto keys = test::await(db->run([](SqliteConnection &c) {
        QStringList found;
        auto statement = c.prepare(QStringLiteral("SELECT key FROM cache_entries"));
        while (statement.step())
            found << std::get<QString>(statement.value(0));
        return found;
    }));
    EXPECT_EQ(keys, QStringList{"kept"});
}

TEST_F(AppDatabaseTest, WatchedCountFollowsCommitsOfAnyWriterButNotRollbacks)
{
    std::vector<std::int64_t> seen;
    auto subscription = db->watch<std::int64_t>(
        {QStringLiteral("products")},
        [](SqliteConnection &c) { return countOf(c, QStringLiteral("products")); },
        [&](const std::int64_t &value) { seen.push_back(value); });
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.front(), 0) << "emits on subscribe";

    test::await(db->run([](SqliteConnection &c) {
        c.execute(QStringLiteral(
            "INSERT INTO products (id, sku, name, price_in_cents) VALUES (1, 'a', 'A', 100)"));
        c.markChanged(QStringLiteral("products"));
    }));
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen.back(), 1);

    EXPECT_THROW(test::await(db->transaction([](SqliteConnection &c) {
                     c.execute(QStringLiteral("INSERT INTO products (id, sku, name, "
                                              "price_in_cents) VALUES (2, 'b', 'B', 100)"));
                     c.markChanged(QStringLiteral("products"));
                     throw std::runtime_error("rolled back");
                 })),
                 std::runtime_error);
    settle();
    EXPECT_EQ(seen.size(), 2u) << "a rolled-back write triggers no re-run";

    // Another DAO's committed write to the table.
    test::await(db->productsDao().clearAll());
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen.back(), 0);

    settle();
    EXPECT_EQ(seen.size(), 3u) << "writes to other tables do not re-run it";
}

TEST_F(AppDatabaseTest, BurstOfWritesCostsOneRerunAndUnsubscribeStops)
{
    std::vector<std::int64_t> seen;
    auto subscription = db->watch<std::int64_t>(
        {QStringLiteral("cache_entries")},
        [](SqliteConnection &c) { return countOf(c, QStringLiteral("cache_entries")); },
        [&](const std::int64_t &value) { seen.push_back(value); });
    std::vector<QCoro::Task<>> writes;
    for (int i = 0; i < 5; ++i)
        writes.push_back(db->run([i](SqliteConnection &c) { putCache(c, QString::number(i)); }));
    for (auto &write : writes)
        test::await(std::move(write));
    ASSERT_TRUE(test::waitUntil([&] { return !seen.empty() && seen.back() == 5; }));
    settle();
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 5}));

    subscription.cancel();
    test::await(db->run([](SqliteConnection &c) { putCache(c, QStringLiteral("late")); }));
    settle();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(AppDatabaseOpenFailure, DocumentsAsRegularFileFailsEveryStatementAlike)
{
    const QString documents = test::tempDocuments();
    ASSERT_TRUE(QDir(documents).removeRecursively());
    QFile file(documents);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    AppDatabase db(AppDatabase::defaultPath());
    auto statement = [](SqliteConnection &c) { c.queryValue(QStringLiteral("SELECT 1")); };
    QStringList messages;
    for (int i = 0; i < 3; ++i) {
        try {
            test::await(db.run(statement)); // a hang would end in AwaitTimeout, not this
            FAIL() << "the file cannot be opened";
        } catch (const DatabaseException &e) {
            EXPECT_EQ(e.sqliteCode() & 0xff, SQLITE_CANTOPEN);
            messages << e.message();
        }
    }
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Could not open the local database at ")))
        << qPrintable(messages[0]);
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_EQ(messages[2], messages[0]);

    std::exception_ptr watchError;
    auto subscription = db.watch<int>(
        {QStringLiteral("products")}, [](SqliteConnection &) { return 0; }, [](const int &) {},
        [&](std::exception_ptr error) { watchError = error; });
    ASSERT_TRUE(test::waitUntil([&] { return watchError != nullptr; }));
    EXPECT_EQ(userMessage(watchError), messages[0]);
}

TEST_F(AppDatabaseTest, CallsAfterCloseFailAtOnce)
{
    EXPECT_EQ(count("products"), 0);
    db->close();
    auto task = db->run([](SqliteConnection &c) { return countOf(c, QStringLiteral("products")); });
    EXPECT_TRUE(task.isReady()) << "no waiting on a closed database";
    EXPECT_THROW(test::await(std::move(task)), DatabaseException);
    EXPECT_THROW(test::await(db->productsDao().clearAll()), DatabaseException);
}

TEST(AppDatabaseSecondProgram, LockedFileGivesBusyErrorThenRecovers)
{
    AppDatabase::Options options;
    options.busyTimeout = std::chrono::milliseconds(50);
    AppDatabase db(AppDatabase::defaultPath(), options);
    test::await(db.run([](SqliteConnection &c) { c.queryValue(QStringLiteral("SELECT 1")); }));

    test::RawSqlite other(AppDatabase::defaultPath());
    other.exec("BEGIN IMMEDIATE");
    auto write = [](SqliteConnection &c) { putCache(c, QStringLiteral("k")); };
    try {
        test::await(db.run(write));
        FAIL() << "the other connection holds the write lock";
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.sqliteCode() & 0xff, SQLITE_BUSY);
    }
    other.exec("ROLLBACK");
    // A failed statement does not spoil the open database.
    test::await(db.run(write));
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM cache_entries"), "1");
}
