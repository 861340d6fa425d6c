#pragma once
// The family's writes: insert, upsert on the primary key and update, each validated against
// the table description before any SQL runs. A write that changed rows tells the connection,
// so watched queries of that table re-run after the commit.

#include "data/local/database/sql_value.h"
#include "data/local/tables/table_info.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>

namespace kelvra {

class SqliteConnection;

class TableWriter {
public:
    // Absent columns take their defaults; an empty map inserts a row of defaults. Gives the
    // new row id.
    static std::int64_t insert(SqliteConnection &connection, const TableInfo &table,
                               const ColumnMap &values, const std::function<QString()> &textForm);
    // Insert, or set the map's columns on the row with the same primary key; columns absent
    // from the map keep their stored values.
    static void upsert(SqliteConnection &connection, const TableInfo &table,
                       const ColumnMap &values, const std::function<QString()> &textForm);
    // Sets the map's columns on the rows `where` selects; nothing runs for an empty map.
    // Gives the number of rows changed.
    static int update(SqliteConnection &connection, const TableInfo &table, const ColumnMap &values,
                      const std::function<QString()> &textForm, const QString &where,
                      const SqlArgs &whereArgs);

    template<class ChangeSet>
    static std::int64_t insert(SqliteConnection &connection, const ChangeSet &changes)
    {
        return insert(connection, ChangeSet::table(), changes.columnMap(),
                      [&] { return changes.toString(); });
    }
    template<class ChangeSet>
    static void upsert(SqliteConnection &connection, const ChangeSet &changes)
    {
        upsert(connection, ChangeSet::table(), changes.columnMap(),
               [&] { return changes.toString(); });
    }
    template<class ChangeSet>
    static int update(SqliteConnection &connection, const ChangeSet &changes, const QString &where,
                      const SqlArgs &whereArgs)
    {
        return update(
            connection, ChangeSet::table(), changes.columnMap(), [&] { return changes.toString(); },
            where, whereArgs);
    }
};

} // namespace kelvra
