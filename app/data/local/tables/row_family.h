#pragma once
// Row records and change sets are written once per table as a column list,
//     #define KELVRA_FOO_COLUMNS(X) X(fieldName, "sql_name", Kind, NotNull, .def("0")) ...
// and these macros turn that list into the table description, an immutable row record (one
// getter per column, equality, hash, text form, column map, JSON map, reading from a result
// row) and a change set (one present-or-absent field per column). One list, so the SQL, the
// C++ fields and the validation cannot drift apart.

#include "data/local/database/sqlite_statement.h"
#include "data/local/tables/field_value.h"
#include "data/local/tables/table_info.h"

#include <QtCore/QStringList>

#include <cstddef>

#define KELVRA_FIELD_TYPE(kind, null)                                                              \
    ::kelvra::FieldT<::kelvra::ColumnKind::kind, ::kelvra::Nullability::null>

// ---- table description -------------------------------------------------------------------
#define KELVRA_COLUMN_INFO(field, sql, kind, null, opts)                                           \
    ::kelvra::ColumnInfo(QStringLiteral(sql), QStringLiteral(#field), ::kelvra::ColumnKind::kind,  \
                         ::kelvra::Nullability::null, ::kelvra::ColumnOptions() opts),

#define KELVRA_COLUMN_LIST(COLUMNS)                                                                \
    std::vector<::kelvra::ColumnInfo>                                                              \
    {                                                                                              \
        COLUMNS(KELVRA_COLUMN_INFO)                                                                \
    }

// ---- row record ----------------------------------------------------------------------------
#define KELVRA_ROW_GETTER(field, sql, kind, null, opts)                                            \
    const KELVRA_FIELD_TYPE(kind, null) & field() const                                            \
    {                                                                                              \
        return m_##field;                                                                          \
    }
#define KELVRA_ROW_MEMBER(field, sql, kind, null, opts) KELVRA_FIELD_TYPE(kind, null) m_##field{};

#define KELVRA_DECLARE_ROW_RECORD(Name, COLUMNS)                                                   \
    class Name {                                                                                   \
    public:                                                                                        \
        COLUMNS(KELVRA_ROW_GETTER)                                                                 \
        static const ::kelvra::TableInfo &table();                                                 \
        /* Builds the record from the current row; a NULL in a NOT NULL column throws. */          \
        static Name fromRow(const ::kelvra::SqliteStatement &row);                                 \
        /* SQL name to value; null optional fields are left out. */                                \
        ::kelvra::ColumnMap columnMap() const;                                                     \
        ::kelvra::Json toJsonMap() const;                                                          \
        QString toString() const;                                                                  \
        std::size_t hash() const;                                                                  \
        bool operator==(const Name &) const = default;                                             \
                                                                                                   \
    private:                                                                                       \
        Name() = default;                                                                          \
        COLUMNS(KELVRA_ROW_MEMBER)                                                                 \
    };                                                                                             \
    inline std::size_t qHash(const Name &row, std::size_t seed = 0)                                \
    {                                                                                              \
        return row.hash() ^ seed;                                                                  \
    }

#define KELVRA_ROW_READ(field, sql, kind, null, opts)                                              \
    record.m_##field = ::kelvra::fromSql<KELVRA_FIELD_TYPE(kind, null)>(                           \
        row.value(QStringLiteral(sql)), where + QStringLiteral(sql));
#define KELVRA_ROW_TO_MAP(field, sql, kind, null, opts)                                            \
    if (const ::kelvra::SqlValue v = ::kelvra::toSql(m_##field); !::kelvra::isNull(v))             \
        map.emplace_back(QStringLiteral(sql), v);
#define KELVRA_ROW_TO_JSON(field, sql, kind, null, opts)                                           \
    json[columns[index++].jsonKey().toStdString()] = ::kelvra::toJsonValue(m_##field);
#define KELVRA_ROW_TO_TEXT(field, sql, kind, null, opts)                                           \
    parts << QStringLiteral(#field ": ") + ::kelvra::toText(m_##field);
#define KELVRA_ROW_HASH(field, sql, kind, null, opts)                                              \
    ::kelvra::detail::hashCombine(seed, m_##field);

#define KELVRA_DEFINE_ROW_RECORD(Name, COLUMNS, TABLE)                                             \
    const ::kelvra::TableInfo &Name::table()                                                       \
    {                                                                                              \
        return TABLE();                                                                            \
    }                                                                                              \
    Name Name::fromRow(const ::kelvra::SqliteStatement &row)                                       \
    {                                                                                              \
        const QString where = table().sqlName() + QLatin1Char('.');                                \
        Name record;                                                                               \
        COLUMNS(KELVRA_ROW_READ)                                                                   \
        return record;                                                                             \
    }                                                                                              \
    ::kelvra::ColumnMap Name::columnMap() const                                                    \
    {                                                                                              \
        ::kelvra::ColumnMap map;                                                                   \
        COLUMNS(KELVRA_ROW_TO_MAP)                                                                 \
        return map;                                                                                \
    }                                                                                              \
    ::kelvra::Json Name::toJsonMap() const                                                         \
    {                                                                                              \
        const auto &columns = table().columns();                                                   \
        std::size_t index = 0;                                                                     \
        ::kelvra::Json json = ::kelvra::Json::object();                                            \
        COLUMNS(KELVRA_ROW_TO_JSON)                                                                \
        return json;                                                                               \
    }                                                                                              \
    QString Name::toString() const                                                                 \
    {                                                                                              \
        QStringList parts;                                                                         \
        COLUMNS(KELVRA_ROW_TO_TEXT)                                                                \
        return QStringLiteral(#Name "(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');    \
    }                                                                                              \
    std::size_t Name::hash() const                                                                 \
    {                                                                                              \
        std::size_t seed = 0;                                                                      \
        COLUMNS(KELVRA_ROW_HASH)                                                                   \
        return seed;                                                                               \
    }

// ---- change set ------------------------------------------------------------------------------
// A table whose key is not an auto-increment integer keeps SQLite's row id beside it, and its
// change set carries a last field `rowid` (always left absent).
#define KELVRA_ROWID_MEMBER_WithRowid ::kelvra::Value<std::int64_t> rowid{};
#define KELVRA_ROWID_MEMBER_NoRowid
#define KELVRA_ROWID_TEXT_WithRowid parts << QStringLiteral("rowid: ") + ::kelvra::toText(rowid);
#define KELVRA_ROWID_TEXT_NoRowid

#define KELVRA_CS_MEMBER(field, sql, kind, null, opts)                                             \
    ::kelvra::Value<KELVRA_FIELD_TYPE(kind, null)> field{};

// The struct is an aggregate, so the full form is written with designated initializers:
// FooCompanion{.id = QStringLiteral("a"), .name = std::nullopt}. Extra declarations (an insert
// form) go in the trailing arguments.
#define KELVRA_DECLARE_CHANGE_SET(Name, COLUMNS, ROWID, ...)                                       \
    struct Name {                                                                                  \
        COLUMNS(KELVRA_CS_MEMBER)                                                                  \
        KELVRA_ROWID_MEMBER_##ROWID __VA_ARGS__ static const ::kelvra::TableInfo &table();         \
        /* SQL name to value for the present fields only. */                                       \
        ::kelvra::ColumnMap columnMap() const;                                                     \
        QString toString() const;                                                                  \
        bool operator==(const Name &) const = default;                                             \
    };

#define KELVRA_CS_TO_MAP(field, sql, kind, null, opts)                                             \
    if (field.present())                                                                           \
        map.emplace_back(QStringLiteral(sql), ::kelvra::toSql(field.value()));
#define KELVRA_CS_TO_TEXT(field, sql, kind, null, opts)                                            \
    parts << QStringLiteral(#field ": ") + ::kelvra::toText(field);

#define KELVRA_DEFINE_CHANGE_SET(Name, COLUMNS, ROWID, TABLE)                                      \
    const ::kelvra::TableInfo &Name::table()                                                       \
    {                                                                                              \
        return TABLE();                                                                            \
    }                                                                                              \
    ::kelvra::ColumnMap Name::columnMap() const                                                    \
    {                                                                                              \
        ::kelvra::ColumnMap map;                                                                   \
        COLUMNS(KELVRA_CS_TO_MAP)                                                                  \
        return map;                                                                                \
    }                                                                                              \
    QString Name::toString() const                                                                 \
    {                                                                                              \
        QStringList parts;                                                                         \
        COLUMNS(KELVRA_CS_TO_TEXT)                                                                 \
        KELVRA_ROWID_TEXT_##ROWID return QStringLiteral(#Name "(") +                               \
            parts.join(QStringLiteral(", ")) + QLatin1Char(')');                                   \
    }
