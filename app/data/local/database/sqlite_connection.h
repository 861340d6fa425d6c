#pragma once
// The one SQLite connection of a database file. It lives on the database worker thread and
// refuses to be used from the UI thread. It keeps the prepared-statement cache, runs
// transactions (nested ones as savepoints) and records which tables a write touched, handing
// that record to its listener only once the outermost transaction has committed.

#include "data/local/database/sql_value.h"
#include "data/local/database/sqlite_statement.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QThread;

namespace kelvra {

class SqliteConnection {
public:
    struct Options {
        // How long a statement waits for another process that holds the file's lock.
        std::chrono::milliseconds busyTimeout{5000};
        // Sees the text of every statement run (tests follow the opening steps with it).
        std::function<void(const QString &)> traceStatement;
    };
    // Tables changed by one committed write, and its number in commit order.
    using ChangeListener = std::function<void(const QSet<QString> &tables, std::uint64_t seq)>;

    SqliteConnection(QString path, Options options);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Opens (or creates) the file. Throws DatabaseException.
    void open();
    bool isOpen() const { return m_db != nullptr; }
    void close();
    const QString &path() const { return m_path; }

    SqliteStatement prepare(const QString &sql);
    // Runs one statement to its end; gives the number of rows it changed.
    int execute(const QString &sql, const SqlArgs &args = {});
    // Runs the first result column of the first row; NULL when there is no row.
    SqlValue queryValue(const QString &sql, const SqlArgs &args = {});
    std::int64_t lastInsertRowId() const;
    int changes() const;

    // Runs `body(*this)` as one transaction, or as a savepoint inside an open one. An exception
    // from `body` rolls back exactly its own part and propagates.
    template<class F> auto transaction(F &&body) -> std::invoke_result_t<F, SqliteConnection &>
    {
        using R = std::invoke_result_t<F, SqliteConnection &>;
        beginLevel();
        if constexpr (std::is_void_v<R>) {
            try {
                body(*this);
            } catch (...) {
                rollbackLevel();
                throw;
            }
            commitLevel();
        } else {
            std::optional<R> result;
            try {
                result.emplace(body(*this));
            } catch (...) {
                rollbackLevel();
                throw;
            }
            commitLevel();
            return std::move(*result);
        }
    }
    int transactionDepth() const { return int(m_pendingChanges.size()); }

    // A write changed `table`: watchers hear of it after the commit that makes it durable.
    void markChanged(const QString &table);
    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }
    // Number of the last committed change handed to the listener.
    std::uint64_t commitSequence() const { return m_commitSeq; }

    // Throws unless called on the thread that opened the connection, off the UI thread.
    void checkThread() const;
    [[noreturn]] void raise(int code, const QString &context) const;

private:
    friend class SqliteStatement;
    void release(const QString &sql, sqlite3_stmt *statement, bool cached);
    void beginLevel();
    void commitLevel();
    void rollbackLevel();
    void runControl(const char *sql);
    void publish(const QSet<QString> &tables);

    QString m_path;
    Options m_options;
    sqlite3 *m_db = nullptr;
    QThread *m_thread = nullptr;
    QHash<QString, sqlite3_stmt *> m_idleStatements;
    std::vector<QSet<QString>> m_pendingChanges; // one set per open transaction level
    ChangeListener m_listener;
    std::uint64_t m_commitSeq = 0;
};

} // namespace kelvra
