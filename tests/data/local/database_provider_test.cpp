#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "support/async_test.h"
#include "support/temp_home.h"

#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

using namespace kelvra;
using namespace std::chrono_literals;

TEST(DatabaseProvider, OneDatabaseInDocumentsClosedWithTheContainer)
{
    std::shared_ptr<AppDatabase> database;
    {
        ProviderContainer container;
        database = container.read(databaseProvider);
        EXPECT_EQ(container.read(databaseProvider), database);
        EXPECT_EQ(database->path(), test::tempDocuments() + QStringLiteral("/kelvra_pos.sqlite"));
        const auto version = test::await(database->run([](SqliteConnection &c) {
            return std::get<std::int64_t>(c.queryValue(QStringLiteral("PRAGMA user_version")));
        }));
        EXPECT_EQ(version, 16);
        EXPECT_TRUE(QFileInfo::exists(database->path()));
    }
    EXPECT_TRUE(database->isClosed());
}

// The container ends with the window, and the window must not wait on the disk: a statement
// still running (or a slow sync) holds the worker, not the container's end. The file still
// closes cleanly, its write-ahead log folded back, once the pool is drained.
TEST(DatabaseProvider, TheContainersEndLeavesTheCloseToTheWorker)
{
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    std::once_flag once;
    const auto open = [&] { std::call_once(once, [&] { gate.set_value(); }); };
    // Opens the gate if the test cannot: the old, waiting end would otherwise hang for good.
    std::atomic<bool> openedByTheTimeout{false};
    std::thread timeout([&] {
        if (opened.wait_for(5s) == std::future_status::timeout) {
            openedByTheTimeout = true;
            open();
        }
    });

    std::shared_ptr<AppDatabase> database;
    std::optional<QCoro::Task<>> held;
    {
        ProviderContainer container;
        database = container.read(databaseProvider);
        test::await(database->run(
            [](SqliteConnection &c) { c.execute(QStringLiteral("CREATE TABLE probe (x)")); }));
        held.emplace(database->run([opened](SqliteConnection &) { opened.wait(); }));
    }
    const QString log = database->path() + QStringLiteral("-wal");
    EXPECT_FALSE(openedByTheTimeout) << "the container's end waited for the statement";
    EXPECT_TRUE(database->isClosed());
    EXPECT_TRUE(QFileInfo::exists(log));

    open();
    timeout.join();
    test::await(std::move(*held));
    workThreadPool().waitForDone();
    EXPECT_FALSE(QFileInfo::exists(log)) << "the file was not closed";
}
