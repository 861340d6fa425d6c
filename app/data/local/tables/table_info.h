#pragma once
// The description of one table: its columns in order with their kinds and rules, its keys,
// and the statements that create it. Row records and change sets check their values against
// it before every write.

#include "data/local/database/sql_value.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

// How a column's value is stored: date-times as whole seconds since the epoch, booleans as
// 0 or 1 under a CHECK.
enum class ColumnKind { Text, Integer, Real, Boolean, DateTime };
enum class Nullability { NotNull, Nullable };

// Optional parts of a column, chained: ColumnOptions().def("0").since(5).
class ColumnOptions {
public:
    // A constant default, already an SQL literal ("'open'", "0", "1.0").
    ColumnOptions def(const char *sqlLiteral) const;
    // The insert time in whole seconds.
    ColumnOptions now() const;
    ColumnOptions autoIncrement() const;
    // Length bounds in UTF-16 code units, checked before a write, not part of the SQL.
    ColumnOptions length(int min, int max) const;
    // The schema version whose upgrade step adds the column to an older table.
    ColumnOptions since(int version) const;
    // Key in the row record's JSON map when it is not the field name.
    ColumnOptions jsonKey(const char *key) const;

    std::optional<QString> defaultSql;
    bool autoIncrementKey = false;
    std::optional<int> minLength;
    std::optional<int> maxLength;
    int sinceVersion = 0;
    QString jsonKeyOverride;
};

class ColumnInfo {
public:
    ColumnInfo(QString sqlName, QString fieldName, ColumnKind kind, Nullability nullability,
               const ColumnOptions &options);

    const QString &sqlName() const { return m_sqlName; }
    const QString &fieldName() const { return m_fieldName; }
    ColumnKind kind() const { return m_kind; }
    bool isNullable() const { return m_nullable; }
    const std::optional<QString> &defaultSql() const { return m_options.defaultSql; }
    bool isAutoIncrement() const { return m_options.autoIncrementKey; }
    const std::optional<int> &minLength() const { return m_options.minLength; }
    const std::optional<int> &maxLength() const { return m_options.maxLength; }
    // 0 when the column came with its table.
    int sinceVersion() const { return m_options.sinceVersion; }
    QString jsonKey() const;
    bool requiredOnInsert() const;

    QString declaredType() const;
    // "\"name\" TYPE NOT NULL DEFAULT ... CHECK (...)", as in CREATE TABLE and ADD COLUMN.
    QString definitionSql() const;

private:
    QString m_sqlName;
    QString m_fieldName;
    ColumnKind m_kind;
    bool m_nullable;
    ColumnOptions m_options;
};

class TableInfo {
public:
    enum class WriteKind { Insert, Update };

    TableInfo(QString sqlName, std::vector<ColumnInfo> columns, QStringList primaryKey,
              std::vector<QStringList> uniqueKeys, int createdInVersion);

    const QString &sqlName() const { return m_sqlName; }
    // The name statements use: the SQL name, or the alias this copy was given.
    const QString &alias() const { return m_alias; }
    const std::vector<ColumnInfo> &columns() const { return m_columns; }
    const ColumnInfo *column(const QString &sqlName) const;
    const QStringList &primaryKey() const { return m_primaryKey; }
    const std::vector<QStringList> &uniqueKeys() const { return m_uniqueKeys; }
    int createdInVersion() const { return m_createdInVersion; }
    TableInfo aliased(const QString &alias) const;

    // The CREATE TABLE IF NOT EXISTS statement; with an older version, the table as that
    // version's upgrade left it (columns added later are left out).
    QString createSql(std::optional<int> asOfVersion = std::nullopt) const;
    QString addColumnSql(const ColumnInfo &column) const;

    // Throws InvalidDataException naming every failing field; `textForm` is only asked for
    // when there is something to report.
    void validate(const ColumnMap &values, WriteKind kind,
                  const std::function<QString()> &textForm) const;

private:
    QString m_sqlName;
    QString m_alias;
    std::vector<ColumnInfo> m_columns;
    QStringList m_primaryKey;
    std::vector<QStringList> m_uniqueKeys;
    int m_createdInVersion;
};

// Double quotes an identifier for SQL.
QString quoted(const QString &identifier);

} // namespace kelvra
