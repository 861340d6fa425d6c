#include "data/local/database/sqlite_connection.h"

#include "data/local/database/database_exception.h"
#include "foundation/utils/log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <sqlite3.h>

namespace kelvra {
namespace {

// Generated statements vary with the set of columns written; past this many the cache stops
// growing and extra statements are finalized after use.
constexpr std::size_t kStatementCacheLimit = 256;

int traceCallback(unsigned type, void *context, void *, void *sqlText)
{
    if (type == SQLITE_TRACE_STMT) {
        const auto *options = static_cast<const SqliteConnection::Options *>(context);
        const auto *text = static_cast<const char *>(sqlText);
        // Statements run from inside a trigger start with "--"; we have none, keep all.
        options->traceStatement(QString::fromUtf8(text));
    }
    return 0;
}

} // namespace

SqliteConnection::SqliteConnection(QString path, Options options)
    : m_path(std::move(path))
    , m_options(std::move(options))
{}

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::checkThread() const
{
    const QThread *current = QThread::currentThread();
    const QCoreApplication *app = QCoreApplication::instance();
    if ((app && current == app->thread()) || (m_thread && current != m_thread)) {
        qCCritical(lcDatabase) << "[Database] SQLite called off its worker thread";
        throw DatabaseException(QStringLiteral("Database used from the wrong thread"),
                                SQLITE_MISUSE,
                                QStringLiteral("SQLite is only called on the database worker"));
    }
}

void SqliteConnection::open()
{
    checkThread();
    if (m_db)
        return;
    m_thread = QThread::currentThread();
    sqlite3 *db = nullptr;
    const int rc =
        sqlite3_open_v2(m_path.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw DatabaseException(QStringLiteral("Could not open the local database at ") + m_path,
                                code, message);
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    // A second program on the same file waits for its lock instead of failing at once.
    sqlite3_busy_timeout(m_db, int(m_options.busyTimeout.count()));
    if (m_options.traceStatement)
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &traceCallback, &m_options);
    // A commit appends the pages it changed to the write-ahead log instead of copying each
    // page to a rollback journal first and rewriting the file's header: a small write writes
    // a few pages, once. Synced at every commit still (the default FULL), and a process killed
    // mid-write leaves the log for the next open to recover. A file system that cannot share
    // the log's index keeps the rollback journal.
    char *refused = nullptr;
    if (sqlite3_exec(m_db, "PRAGMA journal_mode = WAL", nullptr, nullptr, &refused) != SQLITE_OK)
        qCWarning(lcDatabase) << "[Database] write-ahead log refused, rollback journal kept:"
                              << QString::fromUtf8(refused ? refused : "");
    sqlite3_free(refused);
}

void SqliteConnection::close()
{
    if (!m_db)
        return;
    for (sqlite3_stmt *statement : std::as_const(m_idleStatements))
        sqlite3_finalize(statement);
    m_idleStatements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteConnection::raise(int code, const QString &context) const
{
    const QString message =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    const int extended = m_db ? sqlite3_extended_errcode(m_db) : code;
    throw DatabaseException(context, extended, message);
}

SqliteStatement SqliteConnection::prepare(const QString &sql)
{
    checkThread();
    if (!m_db)
        throw DatabaseException(QStringLiteral("Database statement failed"), SQLITE_MISUSE,
                                QStringLiteral("the database is not open"));
    auto idle = m_idleStatements.find(sql);
    if (idle != m_idleStatements.end()) {
        sqlite3_stmt *statement = idle.value();
        m_idleStatements.erase(idle);
        return SqliteStatement(this, statement, sql, true);
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK)
        raise(rc, QStringLiteral("Could not prepare a database statement"));
    return SqliteStatement(this, statement, sql, true);
}

void SqliteConnection::release(const QString &sql, sqlite3_stmt *statement, bool cached)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // A statement still in use elsewhere (the same text prepared twice) has no free slot.
    if (cached && m_db && std::size_t(m_idleStatements.size()) < kStatementCacheLimit &&
        !m_idleStatements.contains(sql)) {
        m_idleStatements.insert(sql, statement);
        return;
    }
    sqlite3_finalize(statement);
}

int SqliteConnection::execute(const QString &sql, const SqlArgs &args)
{
    SqliteStatement statement = prepare(sql);
    statement.bindAll(args);
    return statement.execute();
}

SqlValue SqliteConnection::queryValue(const QString &sql, const SqlArgs &args)
{
    SqliteStatement statement = prepare(sql);
    statement.bindAll(args);
    if (!statement.step())
        return std::monostate{};
    return statement.value(0);
}

std::int64_t SqliteConnection::lastInsertRowId() const
{
    checkThread();
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteConnection::changes() const
{
    checkThread();
    return sqlite3_changes(m_db);
}

void SqliteConnection::runControl(const char *sql)
{
    execute(QString::fromLatin1(sql));
}

void SqliteConnection::beginLevel()
{
    const int depth = transactionDepth();
    // IMMEDIATE takes the write lock up front, so another program makes us wait (busy
    // timeout) here instead of failing half-way through the body.
    if (depth == 0)
        runControl("BEGIN IMMEDIATE");
    else
        execute(QStringLiteral("SAVEPOINT kelvra_sp%1").arg(depth));
    m_pendingChanges.emplace_back();
}

void SqliteConnection::commitLevel()
{
    const int depth = transactionDepth();
    if (depth == 1) {
        try {
            runControl("COMMIT");
        } catch (...) {
            rollbackLevel();
            throw;
        }
        const QSet<QString> changed = std::move(m_pendingChanges.back());
        m_pendingChanges.pop_back();
        if (!changed.isEmpty())
            publish(changed);
        return;
    }
    try {
        execute(QStringLiteral("RELEASE kelvra_sp%1").arg(depth - 1));
    } catch (...) {
        rollbackLevel();
        throw;
    }
    QSet<QString> changed = std::move(m_pendingChanges.back());
    m_pendingChanges.pop_back();
    m_pendingChanges.back().unite(changed);
}

void SqliteConnection::rollbackLevel()
{
    const int depth = transactionDepth();
    m_pendingChanges.pop_back();
    try {
        if (depth == 1) {
            // SQLite may already have rolled back on its own (a full disk, an interrupt).
            if (m_db && !sqlite3_get_autocommit(m_db))
                runControl("ROLLBACK");
        } else {
            execute(QStringLiteral("ROLLBACK TO kelvra_sp%1").arg(depth - 1));
            execute(QStringLiteral("RELEASE kelvra_sp%1").arg(depth - 1));
        }
    } catch (const std::exception &e) {
        // The body's own error is the one the caller needs; this one is only logged.
        qCWarning(lcDatabase) << "[Database] rollback failed:" << e.what();
    }
}

void SqliteConnection::markChanged(const QString &table)
{
    if (m_pendingChanges.empty())
        publish({table});
    else
        m_pendingChanges.back().insert(table);
}

void SqliteConnection::publish(const QSet<QString> &tables)
{
    ++m_commitSeq;
    if (m_listener)
        m_listener(tables, m_commitSeq);
}

} // namespace kelvra
