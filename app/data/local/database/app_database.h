#pragma once
// The one local database of a run: the file, its seventeen tables and its data access
// objects. Every statement runs on the database's own worker thread, one at a time in the
// order issued; the file is opened (and created or upgraded) by the first statement.
//
// Work is handed over as a synchronous core, `R core(SqliteConnection &)`, run on the worker:
//     co_await db.run([](SqliteConnection &c) { return c.queryValue(...); });
// The awaiting coroutine resumes on the thread that issued the call. A transaction is such a
// core run inside BEGIN ... COMMIT; cores called from within it (other DAOs' synchronous
// cores included) take part in it, nested transactions becoming savepoints.

#include "data/local/database/database_exception.h"
#include "data/local/database/sqlite_connection.h"
#include "data/local/database/watch_subscription.h"
#include "data/local/tables/table_info.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace kelvra {

class CacheDao;
class Clock;
class CustomersDao;
class DatabaseWorker;
class OrdersDao;
class ProductsDao;
class RestaurantFloorPlanDao;
class RestaurantMenuDao;
class RestaurantOrderDao;
class SyncQueueDao;

namespace detail {

// Where a finished call resumes its coroutine: the application object on the UI thread,
// a per-thread object elsewhere.
QObject *resumeContext();

using DatabaseJob = std::function<void(SqliteConnection *, std::exception_ptr)>;

template<class T> struct CallResult {
    std::optional<T> value;
    std::exception_ptr error;
};
template<> struct CallResult<void> {
    std::exception_ptr error;
};

} // namespace detail

class AppDatabase : public QObject {
    Q_OBJECT

public:
    using Options = SqliteConnection::Options;

    // Touches nothing on disk: the file is opened by the first statement.
    explicit AppDatabase(QString path, Options options = {}, QObject *parent = nullptr);
    ~AppDatabase() override;

    // Documents/kelvra_pos.sqlite; the Documents folder is created when missing.
    static QString defaultPath();
    static constexpr const char *kFileName = "kelvra_pos.sqlite";

    const QString &path() const { return m_path; }

    // The tables, in schema order.
    const TableInfo &products() const;
    const TableInfo &categories() const;
    const TableInfo &customers() const;
    const TableInfo &orders() const;
    const TableInfo &orderItems() const;
    const TableInfo &sessions() const;
    const TableInfo &syncLogs() const;
    const TableInfo &syncQueue() const;
    const TableInfo &cacheEntries() const;
    const TableInfo &restaurantFloorPlans() const;
    const TableInfo &restaurantTables() const;
    const TableInfo &restaurantMenus() const;
    const TableInfo &restaurantMenuCategories() const;
    const TableInfo &restaurantMenuItems() const;
    const TableInfo &restaurantModifierGroups() const;
    const TableInfo &restaurantOrders() const;
    const TableInfo &restaurantOrderItems() const;
    const std::vector<const TableInfo *> &allTables() const;

    // Created on first use, kept for the database's life.
    ProductsDao &productsDao();
    CustomersDao &customersDao();
    CacheDao &cacheDao();
    SyncQueueDao &syncQueueDao();
    OrdersDao &ordersDao();
    RestaurantFloorPlanDao &restaurantFloorPlanDao();
    RestaurantMenuDao &restaurantMenuDao();
    RestaurantOrderDao &restaurantOrderDao();

    // The time the DAOs stamp and compare with (expiries, attempts, completions); read on
    // the calling thread. Tests put a fake clock here before the first call.
    Clock &clock() const { return *m_clock; }
    void setClock(Clock &clock) { m_clock = &clock; }

    // Runs `core(connection)` on the worker. A failure to open the file fails every call of
    // the run with that same error; after close() a call fails at once.
    template<class F> auto run(F core) -> QCoro::Task<std::invoke_result_t<F &, SqliteConnection &>>
    {
        using R = std::invoke_result_t<F &, SqliteConnection &>;
        auto result = std::make_shared<detail::CallResult<R>>();
        detail::DatabaseJob job = [result,
                                   core = std::move(core)](SqliteConnection *connection,
                                                           std::exception_ptr openError) mutable {
            if (openError) {
                result->error = openError;
                return;
            }
            try {
                if constexpr (std::is_void_v<R>)
                    core(*connection);
                else
                    result->value.emplace(core(*connection));
            } catch (...) {
                result->error = std::current_exception();
            }
        };
        // A named awaiter: GCC 12 mishandles temporaries holding lambdas in co_await.
        Call call{this, std::move(job), nullptr};
        co_await call;
        if (result->error)
            std::rethrow_exception(result->error);
        if constexpr (!std::is_void_v<R>)
            co_return std::move(*result->value);
    }

    // `body(connection)` as one transaction: an exception from it keeps nothing of its writes
    // and reaches the caller.
    template<class F>
    auto transaction(F body) -> QCoro::Task<std::invoke_result_t<F &, SqliteConnection &>>
    {
        return run([body = std::move(body)](SqliteConnection &connection) mutable {
            return connection.transaction(body);
        });
    }

    // Runs `query` now and again after every committed write to one of `tables`; results
    // reach `onValue` on this object's thread. Writes that land before a run started are
    // covered by that run, so a burst of writes costs one re-run. A rolled-back write never
    // triggers one.
    template<class R>
    WatchSubscription watch(const QStringList &tables, std::function<R(SqliteConnection &)> query,
                            std::function<void(const R &)> onValue,
                            std::function<void(std::exception_ptr)> onError = {})
    {
        ErasedQuery erased = [query = std::move(query), onValue = std::move(onValue)](
                                 SqliteConnection &connection) -> std::function<void()> {
            auto value = std::make_shared<R>(query(connection));
            return [onValue, value] { onValue(*value); };
        };
        return WatchSubscription(this, addWatcher(tables, std::move(erased), std::move(onError)));
    }

    // Lets every statement already issued finish, then closes the file for good.
    void close();
    // As close(), but returns at once: the statements and the closing (which folds the
    // write-ahead log back and syncs the file) finish on the worker, a pool thread waiting for
    // its end. What a closing window does, so it never waits on the disk.
    void closeInBackground();
    bool isClosed() const { return m_closed; }

    // The error every call gets after close().
    static DatabaseException closedError();

private:
    friend class WatchSubscription;
    using ErasedQuery = std::function<std::function<void()>(SqliteConnection &)>;
    struct Engine;
    struct Watcher {
        QSet<QString> tables;
        ErasedQuery query;
        std::function<void(std::exception_ptr)> onError;
        bool running = false;
        std::uint64_t coveredSeq = 0; // last commit the previous run already saw
        std::uint64_t pendingSeq = 0; // newest commit seen while a run was under way
    };

    struct Call {
        AppDatabase *database;
        detail::DatabaseJob job;
        std::exception_ptr rejected;

        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> handle);
        void await_resume() const
        {
            if (rejected)
                std::rethrow_exception(rejected);
        }
    };

    // False after close(): the job is not run.
    bool dispatch(detail::DatabaseJob job);
    // Refuses every later call and queues the connection's end behind the jobs issued.
    void endConnection();
    std::uint64_t addWatcher(const QStringList &tables, ErasedQuery query,
                             std::function<void(std::exception_ptr)> onError);
    void removeWatcher(std::uint64_t id);
    void startWatchRun(std::uint64_t id);
    void finishWatchRun(std::uint64_t id, std::uint64_t seq, const std::function<void()> &deliver);
    void onCommitted(const QSet<QString> &tables, std::uint64_t seq);

    QString m_path;
    std::shared_ptr<Engine> m_engine;
    std::unique_ptr<DatabaseWorker> m_worker;
    bool m_closed = false;
    std::map<std::uint64_t, Watcher> m_watchers;
    std::uint64_t m_nextWatchId = 1;
    std::unique_ptr<ProductsDao> m_productsDao;
    std::unique_ptr<CustomersDao> m_customersDao;
    std::unique_ptr<CacheDao> m_cacheDao;
    std::unique_ptr<SyncQueueDao> m_syncQueueDao;
    std::unique_ptr<OrdersDao> m_ordersDao;
    std::unique_ptr<RestaurantFloorPlanDao> m_restaurantFloorPlanDao;
    std::unique_ptr<RestaurantMenuDao> m_restaurantMenuDao;
    std::unique_ptr<RestaurantOrderDao> m_restaurantOrderDao;
    Clock *m_clock;
};

} // namespace kelvra
