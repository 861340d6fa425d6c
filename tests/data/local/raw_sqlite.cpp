#include "data/local/raw_sqlite.h"

#include "data/local/database/schema.h"
#include "data/local/tables/preparation_print_jobs_table.h"

#include <sqlite3.h>

#include <stdexcept>

namespace kelvra::test {

RawSqlite::RawSqlite(const QString &path)
{
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
}

RawSqlite::~RawSqlite()
{
    sqlite3_close(m_db);
}

void RawSqlite::exec(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::vector<QStringList> RawSqlite::rows(const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    std::vector<QStringList> result;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
            row << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
        result.push_back(row);
    }
    sqlite3_finalize(statement);
    return result;
}

QString RawSqlite::scalar(const QString &sql)
{
    const auto result = rows(sql);
    return result.empty() ? QString() : result.front().value(0);
}

int RawSqlite::userVersion()
{
    return scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

QStringList RawSqlite::columns(const QString &table)
{
    QStringList names;
    for (const QStringList &row : rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        names << row.value(1);
    return names;
}

QStringList RawSqlite::tables()
{
    QStringList names;
    for (const QStringList &row :
         rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite_%' ORDER BY rowid")))
        names << row.value(0);
    return names;
}

void createFixture(const QString &path, int version)
{
    RawSqlite db(path);
    for (const TableInfo *table : Schema::tables()) {
        if (table->createdInVersion() <= version)
            db.exec(table->createSql(version));
    }
    // Version 13 kept the preparation print journal's rows in this file.
    if (version == 13)
        db.exec(preparationPrintJobsTable().createSql(version));
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace kelvra::test
