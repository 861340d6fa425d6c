#include "data/local/tables/table_info.h"

#include "data/local/database/invalid_data_exception.h"

namespace kelvra {
namespace {

// The insert time in whole seconds, filled in by SQLite.
const char *const kNowSql = "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))";

const QString kNotNullable = QStringLiteral(
    "This column is not nullable and doesn't have a default value. Null fields thus can't be "
    "inserted.");
const QString kRequired = QStringLiteral("This value was required, but isn't present");

} // namespace

QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

ColumnOptions ColumnOptions::def(const char *sqlLiteral) const
{
    ColumnOptions copy = *this;
    copy.defaultSql = QString::fromUtf8(sqlLiteral);
    return copy;
}

ColumnOptions ColumnOptions::now() const
{
    return def(kNowSql);
}

ColumnOptions ColumnOptions::autoIncrement() const
{
    ColumnOptions copy = *this;
    copy.autoIncrementKey = true;
    return copy;
}

ColumnOptions ColumnOptions::length(int min, int max) const
{
    ColumnOptions copy = *this;
    copy.minLength = min;
    copy.maxLength = max;
    return copy;
}

ColumnOptions ColumnOptions::since(int version) const
{
    ColumnOptions copy = *this;
    copy.sinceVersion = version;
    return copy;
}

ColumnOptions ColumnOptions::jsonKey(const char *key) const
{
    ColumnOptions copy = *this;
    copy.jsonKeyOverride = QString::fromUtf8(key);
    return copy;
}

ColumnInfo::ColumnInfo(QString sqlName, QString fieldName, ColumnKind kind, Nullability nullability,
                       const ColumnOptions &options)
    : m_sqlName(std::move(sqlName))
    , m_fieldName(std::move(fieldName))
    , m_kind(kind)
    , m_nullable(nullability == Nullability::Nullable)
    , m_options(options)
{}

QString ColumnInfo::jsonKey() const
{
    return m_options.jsonKeyOverride.isEmpty() ? m_fieldName : m_options.jsonKeyOverride;
}

bool ColumnInfo::requiredOnInsert() const
{
    return !m_nullable && !m_options.defaultSql && !m_options.autoIncrementKey;
}

QString ColumnInfo::declaredType() const
{
    switch (m_kind) {
    case ColumnKind::Text:
        return QStringLiteral("TEXT");
    case ColumnKind::Real:
        return QStringLiteral("REAL");
    case ColumnKind::Integer:
    case ColumnKind::Boolean:
    case ColumnKind::DateTime:
        break;
    }
    return QStringLiteral("INTEGER");
}

QString ColumnInfo::definitionSql() const
{
    QString sql = quoted(m_sqlName) + QLatin1Char(' ') + declaredType() +
                  (m_nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (m_options.defaultSql)
        sql += QStringLiteral(" DEFAULT ") + *m_options.defaultSql;
    if (m_options.autoIncrementKey)
        sql += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    else if (m_kind == ColumnKind::Boolean)
        sql += QStringLiteral(" CHECK (%1 IN (0, 1))").arg(quoted(m_sqlName));
    return sql;
}

TableInfo::TableInfo(QString sqlName, std::vector<ColumnInfo> columns, QStringList primaryKey,
                     std::vector<QStringList> uniqueKeys, int createdInVersion)
    : m_sqlName(sqlName)
    , m_alias(std::move(sqlName))
    , m_columns(std::move(columns))
    , m_primaryKey(std::move(primaryKey))
    , m_uniqueKeys(std::move(uniqueKeys))
    , m_createdInVersion(createdInVersion)
{}

const ColumnInfo *TableInfo::column(const QString &sqlName) const
{
    for (const ColumnInfo &c : m_columns) {
        if (c.sqlName() == sqlName)
            return &c;
    }
    return nullptr;
}

TableInfo TableInfo::aliased(const QString &alias) const
{
    TableInfo copy = *this;
    copy.m_alias = alias;
    return copy;
}

QString TableInfo::createSql(std::optional<int> asOfVersion) const
{
    QStringList parts;
    bool autoIncrementKey = false;
    for (const ColumnInfo &c : m_columns) {
        if (asOfVersion && c.sinceVersion() > *asOfVersion)
            continue;
        parts << c.definitionSql();
        autoIncrementKey = autoIncrementKey || c.isAutoIncrement();
    }
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(m_sqlName) +
                  QStringLiteral(" (") + parts.join(QStringLiteral(", "));
    auto keyList = [](const QStringList &names) {
        QStringList q;
        for (const QString &n : names)
            q << quoted(n);
        return q.join(QStringLiteral(", "));
    };
    if (!autoIncrementKey)
        sql += QStringLiteral(", PRIMARY KEY (") + keyList(m_primaryKey) + QLatin1Char(')');
    for (const QStringList &unique : m_uniqueKeys)
        sql += QStringLiteral(", UNIQUE (") + keyList(unique) + QLatin1Char(')');
    return sql + QStringLiteral(");");
}

QString TableInfo::addColumnSql(const ColumnInfo &column) const
{
    return QStringLiteral("ALTER TABLE ") + quoted(m_sqlName) + QStringLiteral(" ADD COLUMN ") +
           column.definitionSql() + QLatin1Char(';');
}

void TableInfo::validate(const ColumnMap &values, WriteKind kind,
                         const std::function<QString()> &textForm) const
{
    QStringList failures;
    for (const ColumnInfo &c : m_columns) {
        auto found = std::find_if(values.begin(), values.end(),
                                  [&](const auto &entry) { return entry.first == c.sqlName(); });
        QString error;
        if (found == values.end()) {
            if (kind == WriteKind::Insert && c.requiredOnInsert())
                error = kRequired;
        } else if (isNull(found->second)) {
            if (!c.isNullable())
                error = kNotNullable;
        } else if (const auto *text = std::get_if<QString>(&found->second)) {
            if (c.minLength() && text->size() < *c.minLength())
                error = QStringLiteral("Must at least be %1 characters long.").arg(*c.minLength());
            else if (c.maxLength() && text->size() > *c.maxLength())
                error = QStringLiteral("Must at most be %1 characters long.").arg(*c.maxLength());
        }
        if (!error.isEmpty())
            failures << QStringLiteral("\u2022 ") + c.fieldName() + QStringLiteral(": ") + error +
                            QLatin1Char('\n');
    }
    if (failures.isEmpty())
        return;
    throw InvalidDataException(QStringLiteral("Sorry, ") + textForm() +
                               QStringLiteral(" cannot be used for that because: \n") +
                               failures.join(QString()));
}

} // namespace kelvra
