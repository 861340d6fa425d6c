#include "data/local/database/sqlite_statement.h"

#include "data/local/database/database_exception.h"
#include "data/local/database/sqlite_connection.h"

#include <sqlite3.h>

namespace kelvra {

SqliteStatement::SqliteStatement(SqliteConnection *connection, sqlite3_stmt *statement, QString sql,
                                 bool cached)
    : m_connection(connection)
    , m_statement(statement)
    , m_sql(std::move(sql))
    , m_cached(cached)
{}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_connection(other.m_connection)
    , m_statement(other.m_statement)
    , m_sql(std::move(other.m_sql))
    , m_cached(other.m_cached)
    , m_columnIndex(std::move(other.m_columnIndex))
{
    other.m_statement = nullptr;
}

SqliteStatement::~SqliteStatement()
{
    if (m_statement)
        m_connection->release(m_sql, m_statement, m_cached);
}

SqliteStatement &SqliteStatement::bind(int index, const SqlValue &value)
{
    m_connection->checkThread();
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(m_statement, index);
    } else if (const auto *i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(m_statement, index, *i);
    } else if (const auto *d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_statement, index, *d);
    } else if (const auto *s = std::get_if<QString>(&value)) {
        const QByteArray utf8 = s->toUtf8();
        rc = sqlite3_bind_text64(m_statement, index, utf8.constData(), utf8.size(),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        const QByteArray &blob = std::get<QByteArray>(value);
        rc = sqlite3_bind_blob64(m_statement, index, blob.constData(), blob.size(),
                                 SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        m_connection->raise(rc, QStringLiteral("Could not bind a statement parameter"));
    return *this;
}

SqliteStatement &SqliteStatement::bindAll(const SqlArgs &values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(int(i) + 1, values[i]);
    return *this;
}

bool SqliteStatement::step()
{
    m_connection->checkThread();
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Leave the statement reusable; the error text stays readable on the connection.
    m_connection->raise(rc, QStringLiteral("Database statement failed"));
}

int SqliteStatement::execute()
{
    while (step()) {
    }
    return m_connection->changes();
}

int SqliteStatement::columnCount() const
{
    m_connection->checkThread();
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::columnName(int index) const
{
    m_connection->checkThread();
    return QString::fromUtf8(sqlite3_column_name(m_statement, index));
}

int SqliteStatement::columnIndex(const QString &name) const
{
    if (m_columnIndex.isEmpty()) {
        const int count = columnCount();
        for (int i = 0; i < count; ++i)
            m_columnIndex.insert(columnName(i), i);
    }
    return m_columnIndex.value(name, -1);
}

SqlValue SqliteStatement::value(int index) const
{
    m_connection->checkThread();
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return std::int64_t(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, index);
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, index));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, index));
        return QByteArray(data, sqlite3_column_bytes(m_statement, index));
    }
    default:
        return std::monostate{};
    }
}

SqlValue SqliteStatement::value(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw DatabaseException(QStringLiteral("Could not read a result row"), SQLITE_RANGE,
                                QStringLiteral("no column named ") + name);
    return value(index);
}

} // namespace kelvra
