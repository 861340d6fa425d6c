#pragma once
// A prepared statement borrowed from its connection's cache. Binding and reading go through it;
// when it goes out of scope it is reset and handed back, so a statement in a loop is compiled
// once per connection.

#include "data/local/database/sql_value.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstdint>

struct sqlite3_stmt;

namespace kelvra {

class SqliteConnection;

class SqliteStatement {
public:
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&) = delete;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    // Parameters count from 1, as in SQLite.
    SqliteStatement &bind(int index, const SqlValue &value);
    SqliteStatement &bindAll(const SqlArgs &values);

    // True while a result row is ready; false once the statement is done.
    bool step();
    // Runs to the end and gives the number of rows the statement changed.
    int execute();

    int columnCount() const;
    QString columnName(int index) const;
    // -1 when the result has no column of that name.
    int columnIndex(const QString &name) const;
    SqlValue value(int index) const;
    // The value of the named column; throws when the result has no such column.
    SqlValue value(const QString &name) const;

    const QString &sql() const { return m_sql; }

private:
    friend class SqliteConnection;
    SqliteStatement(SqliteConnection *connection, sqlite3_stmt *statement, QString sql,
                    bool cached);

    SqliteConnection *m_connection;
    sqlite3_stmt *m_statement;
    QString m_sql;
    bool m_cached;
    mutable QHash<QString, int> m_columnIndex;
};

} // namespace kelvra
