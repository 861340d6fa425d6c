#include "data/local/tables/table_writer.h"

#include "data/local/database/sqlite_connection.h"

namespace kelvra {
namespace {

struct InsertParts {
    QString sql;
    SqlArgs args;
};

InsertParts insertParts(const TableInfo &table, const ColumnMap &values)
{
    InsertParts parts;
    parts.sql = QStringLiteral("INSERT INTO ") + quoted(table.sqlName());
    if (values.empty()) {
        parts.sql += QStringLiteral(" DEFAULT VALUES");
        return parts;
    }
    QStringList names;
    QStringList marks;
    for (const auto &[name, value] : values) {
        names << quoted(name);
        marks << QStringLiteral("?");
        parts.args.push_back(value);
    }
    parts.sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                 QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    return parts;
}

} // namespace

std::int64_t TableWriter::insert(SqliteConnection &connection, const TableInfo &table,
                                 const ColumnMap &values, const std::function<QString()> &textForm)
{
    table.validate(values, TableInfo::WriteKind::Insert, textForm);
    const InsertParts parts = insertParts(table, values);
    connection.execute(parts.sql, parts.args);
    connection.markChanged(table.sqlName());
    return connection.lastInsertRowId();
}

void TableWriter::upsert(SqliteConnection &connection, const TableInfo &table,
                         const ColumnMap &values, const std::function<QString()> &textForm)
{
    table.validate(values, TableInfo::WriteKind::Insert, textForm);
    InsertParts parts = insertParts(table, values);
    if (!values.empty()) {
        QStringList keys;
        for (const QString &key : table.primaryKey())
            keys << quoted(key);
        QStringList sets;
        for (const auto &[name, value] : values) {
            sets << quoted(name) + QStringLiteral(" = ?");
            parts.args.push_back(value);
        }
        parts.sql += QStringLiteral(" ON CONFLICT (") + keys.join(QStringLiteral(", ")) +
                     QStringLiteral(") DO UPDATE SET ") + sets.join(QStringLiteral(", "));
    }
    connection.execute(parts.sql, parts.args);
    connection.markChanged(table.sqlName());
}

int TableWriter::update(SqliteConnection &connection, const TableInfo &table,
                        const ColumnMap &values, const std::function<QString()> &textForm,
                        const QString &where, const SqlArgs &whereArgs)
{
    table.validate(values, TableInfo::WriteKind::Update, textForm);
    if (values.empty())
        return 0;
    QStringList sets;
    SqlArgs args;
    for (const auto &[name, value] : values) {
        sets << quoted(name) + QStringLiteral(" = ?");
        args.push_back(value);
    }
    args.insert(args.end(), whereArgs.begin(), whereArgs.end());
    QString sql = QStringLiteral("UPDATE ") + quoted(table.sqlName()) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    const int changed = connection.execute(sql, args);
    if (changed > 0)
        connection.markChanged(table.sqlName());
    return changed;
}

} // namespace kelvra
