#include "data/local/database/app_database.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/daos/customers_dao.h"
#include "data/local/daos/orders_dao.h"
#include "data/local/daos/preparation_print_journal_store.h"
#include "data/local/daos/products_dao.h"
#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/daos/restaurant_menu_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/database_worker.h"
#include "data/local/database/schema.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>

#include <sqlite3.h>

namespace kelvra {

namespace detail {

QObject *resumeContext()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return app;
    thread_local QObject context;
    return &context;
}

} // namespace detail

namespace {

// What a run killed half-way may have left, put right once as the file opens. A repair that
// fails is logged and the file opens all the same: the rows it would remove stay as they were.
void removeOrphansAtOpen(SqliteConnection &connection)
{
    try {
        connection.transaction([](SqliteConnection &c) {
            if (const int removed = RestaurantOrderDao::removeOrphanDrafts(c))
                qCInfo(lcDatabase)
                    << "[Database] removed offline drafts without their order:" << removed;
        });
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "[Database] offline drafts left unchecked:" << describe(std::current_exception());
    }
}

} // namespace

// What the worker thread owns: the connection and the memory of a failed opening. Jobs
// touch it only on the worker.
struct AppDatabase::Engine {
    QString path;
    Options options;
    std::unique_ptr<SqliteConnection> connection;
    std::exception_ptr openFailure;
    SqliteConnection::ChangeListener listener;

    SqliteConnection &open()
    {
        if (openFailure)
            std::rethrow_exception(openFailure);
        if (connection)
            return *connection;
        auto created = std::make_unique<SqliteConnection>(path, options);
        try {
            created->open();
            // The journal's file first: it takes in the journal entries this file holds
            // before this file's upgrade drops them.
            preparation_journal_store::attach(*created, path);
            Schema::open(*created);
            removeOrphansAtOpen(*created);
        } catch (...) {
            // Remembered for the rest of the run; the next start of the program tries again.
            openFailure = std::current_exception();
            qCWarning(lcDatabase).noquote()
                << "[Database] opening failed:" << describe(openFailure);
            created->close();
            throw;
        }
        created->setChangeListener(listener);
        connection = std::move(created);
        return *connection;
    }
};

AppDatabase::AppDatabase(QString path, Options options, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_engine(std::make_shared<Engine>())
    , m_worker(std::make_unique<DatabaseWorker>())
    , m_clock(&Clock::system())
{
    m_engine->path = m_path;
    m_engine->options = std::move(options);
    QPointer<AppDatabase> self(this);
    // Called on the worker after a commit; the watchers live on this object's thread.
    m_engine->listener = [self](const QSet<QString> &tables, std::uint64_t seq) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, tables, seq] {
                if (self)
                    self->onCommitted(tables, seq);
            },
            Qt::QueuedConnection);
    };
}

AppDatabase::~AppDatabase()
{
    close();
}

QString AppDatabase::defaultPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir().mkpath(documents))
        qCWarning(lcDatabase) << "[Database] could not create the Documents folder";
    return documents + QLatin1Char('/') + QLatin1String(kFileName);
}

DatabaseException AppDatabase::closedError()
{
    return DatabaseException(QStringLiteral("The local database is closed"), SQLITE_MISUSE,
                             QStringLiteral("no statement can run after close"));
}

const TableInfo &AppDatabase::products() const
{
    return *Schema::tables()[0];
}
const TableInfo &AppDatabase::categories() const
{
    return *Schema::tables()[1];
}
const TableInfo &AppDatabase::customers() const
{
    return *Schema::tables()[2];
}
const TableInfo &AppDatabase::orders() const
{
    return *Schema::tables()[3];
}
const TableInfo &AppDatabase::orderItems() const
{
    return *Schema::tables()[4];
}
const TableInfo &AppDatabase::sessions() const
{
    return *Schema::tables()[5];
}
const TableInfo &AppDatabase::syncLogs() const
{
    return *Schema::tables()[6];
}
const TableInfo &AppDatabase::syncQueue() const
{
    return *Schema::tables()[7];
}
const TableInfo &AppDatabase::cacheEntries() const
{
    return *Schema::tables()[8];
}
const TableInfo &AppDatabase::restaurantFloorPlans() const
{
    return *Schema::tables()[9];
}
const TableInfo &AppDatabase::restaurantTables() const
{
    return *Schema::tables()[10];
}
const TableInfo &AppDatabase::restaurantMenus() const
{
    return *Schema::tables()[11];
}
const TableInfo &AppDatabase::restaurantMenuCategories() const
{
    return *Schema::tables()[12];
}
const TableInfo &AppDatabase::restaurantMenuItems() const
{
    return *Schema::tables()[13];
}
const TableInfo &AppDatabase::restaurantModifierGroups() const
{
    return *Schema::tables()[14];
}
const TableInfo &AppDatabase::restaurantOrders() const
{
    return *Schema::tables()[15];
}
const TableInfo &AppDatabase::restaurantOrderItems() const
{
    return *Schema::tables()[16];
}
const std::vector<const TableInfo *> &AppDatabase::allTables() const
{
    return Schema::tables();
}

ProductsDao &AppDatabase::productsDao()
{
    if (!m_productsDao)
        m_productsDao = std::make_unique<ProductsDao>(*this);
    return *m_productsDao;
}

CustomersDao &AppDatabase::customersDao()
{
    if (!m_customersDao)
        m_customersDao = std::make_unique<CustomersDao>(*this);
    return *m_customersDao;
}

CacheDao &AppDatabase::cacheDao()
{
    if (!m_cacheDao)
        m_cacheDao = std::make_unique<CacheDao>(*this);
    return *m_cacheDao;
}

SyncQueueDao &AppDatabase::syncQueueDao()
{
    if (!m_syncQueueDao)
        m_syncQueueDao = std::make_unique<SyncQueueDao>(*this);
    return *m_syncQueueDao;
}

OrdersDao &AppDatabase::ordersDao()
{
    if (!m_ordersDao)
        m_ordersDao = std::make_unique<OrdersDao>(*this);
    return *m_ordersDao;
}

RestaurantFloorPlanDao &AppDatabase::restaurantFloorPlanDao()
{
    if (!m_restaurantFloorPlanDao)
        m_restaurantFloorPlanDao = std::make_unique<RestaurantFloorPlanDao>(*this);
    return *m_restaurantFloorPlanDao;
}

RestaurantMenuDao &AppDatabase::restaurantMenuDao()
{
    if (!m_restaurantMenuDao)
        m_restaurantMenuDao = std::make_unique<RestaurantMenuDao>(*this);
    return *m_restaurantMenuDao;
}

RestaurantOrderDao &AppDatabase::restaurantOrderDao()
{
    if (!m_restaurantOrderDao)
        m_restaurantOrderDao = std::make_unique<RestaurantOrderDao>(*this);
    return *m_restaurantOrderDao;
}

bool AppDatabase::dispatch(detail::DatabaseJob job)
{
    if (m_closed)
        return false;
    return m_worker->post([engine = m_engine, job = std::move(job)] {
        SqliteConnection *connection = nullptr;
        std::exception_ptr openError;
        try {
            connection = &engine->open();
        } catch (...) {
            openError = std::current_exception();
        }
        job(connection, openError);
    });
}

bool AppDatabase::Call::await_suspend(std::coroutine_handle<> handle)
{
    QPointer<QObject> context(detail::resumeContext());
    const bool posted =
        database->dispatch([job = std::move(job), handle, context](SqliteConnection *connection,
                                                                   std::exception_ptr openError) {
            job(connection, openError);
            QMetaObject::invokeMethod(
                context.data(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    if (!posted) {
        rejected = std::make_exception_ptr(closedError());
        return false;
    }
    return true;
}

void AppDatabase::close()
{
    if (m_closed)
        return;
    endConnection();
    m_worker->stop();
}

void AppDatabase::closeInBackground()
{
    if (m_closed)
        return;
    endConnection();
    m_worker->stopOnPool();
}

void AppDatabase::endConnection()
{
    m_closed = true;
    m_watchers.clear();
    // Runs after every job already queued; then the worker ends.
    m_worker->post([engine = m_engine] { engine->connection.reset(); });
}

std::uint64_t AppDatabase::addWatcher(const QStringList &tables, ErasedQuery query,
                                      std::function<void(std::exception_ptr)> onError)
{
    const std::uint64_t id = m_nextWatchId++;
    Watcher watcher;
    watcher.tables = QSet<QString>(tables.begin(), tables.end());
    watcher.query = std::move(query);
    watcher.onError = std::move(onError);
    m_watchers.emplace(id, std::move(watcher));
    startWatchRun(id);
    return id;
}

void AppDatabase::removeWatcher(std::uint64_t id)
{
    m_watchers.erase(id);
}

void AppDatabase::startWatchRun(std::uint64_t id)
{
    auto found = m_watchers.find(id);
    if (found == m_watchers.end())
        return;
    Watcher &watcher = found->second;
    watcher.running = true;
    QPointer<AppDatabase> self(this);
    ErasedQuery query = watcher.query;
    std::function<void(std::exception_ptr)> onError = watcher.onError;
    auto job = [self, id, query, onError](SqliteConnection *connection, std::exception_ptr error) {
        std::function<void()> deliver;
        std::uint64_t seq = 0;
        if (!error) {
            try {
                deliver = query(*connection);
            } catch (...) {
                error = std::current_exception();
            }
            seq = connection->commitSequence();
        }
        if (error) {
            deliver = [onError, error] {
                if (onError)
                    onError(error);
                else
                    qCWarning(lcDatabase).noquote()
                        << "[Database] watched query failed:" << describe(error);
            };
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, id, seq, deliver] {
                if (self)
                    self->finishWatchRun(id, seq, deliver);
            },
            Qt::QueuedConnection);
    };
    if (!dispatch(std::move(job)))
        watcher.running = false;
}

void AppDatabase::finishWatchRun(std::uint64_t id, std::uint64_t seq,
                                 const std::function<void()> &deliver)
{
    auto found = m_watchers.find(id);
    if (found == m_watchers.end())
        return; // unsubscribed meanwhile: the value is dropped
    found->second.running = false;
    found->second.coveredSeq = std::max(found->second.coveredSeq, seq);
    deliver();
    // The callback may have unsubscribed.
    found = m_watchers.find(id);
    if (found != m_watchers.end() && found->second.pendingSeq > found->second.coveredSeq)
        startWatchRun(id);
}

void AppDatabase::onCommitted(const QSet<QString> &tables, std::uint64_t seq)
{
    std::vector<std::uint64_t> toStart;
    for (auto &[id, watcher] : m_watchers) {
        if (!watcher.tables.intersects(tables) || seq <= watcher.coveredSeq)
            continue;
        if (watcher.running)
            watcher.pendingSeq = std::max(watcher.pendingSeq, seq);
        else
            toStart.push_back(id);
    }
    for (std::uint64_t id : toStart)
        startWatchRun(id);
}

} // namespace kelvra

#include "moc_app_database.cpp"
