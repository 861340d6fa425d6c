#pragma once
// Field types of row records and change sets, and the conversions between them and SQLite
// values, text forms and JSON maps.

#include "data/local/database/sql_value.h"
#include "data/local/tables/table_info.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <type_traits>

namespace kelvra {

template<ColumnKind K> struct KindType;
template<> struct KindType<ColumnKind::Text> {
    using type = QString;
};
template<> struct KindType<ColumnKind::Integer> {
    using type = std::int64_t;
};
template<> struct KindType<ColumnKind::Real> {
    using type = double;
};
template<> struct KindType<ColumnKind::Boolean> {
    using type = bool;
};
template<> struct KindType<ColumnKind::DateTime> {
    using type = QDateTime;
};

// A NOT NULL column gives a plain field, a nullable one an optional field.
template<ColumnKind K, Nullability N>
using FieldT =
    std::conditional_t<N == Nullability::Nullable, std::optional<typename KindType<K>::type>,
                       typename KindType<K>::type>;

// A change-set field: present with a value (possibly null for a nullable column) or absent.
template<class T> class Value {
public:
    Value() = default;
    template<class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Value> && std::is_constructible_v<T, U &&>)
        Value(U &&value)
        : m_present(true)
        , m_value(std::forward<U>(value))
    {}
    static Value absent() { return Value(); }

    bool present() const { return m_present; }
    const T &value() const { return m_value; }
    bool operator==(const Value &other) const
    {
        return m_present == other.m_present && (!m_present || m_value == other.m_value);
    }

private:
    bool m_present = false;
    T m_value{};
};

// Values as SQLite stores them: a date-time as whole seconds (toward minus infinity),
// a boolean as 1 or 0.
SqlValue toSql(const QString &value);
SqlValue toSql(std::int64_t value);
SqlValue toSql(double value);
SqlValue toSql(bool value);
SqlValue toSql(const QDateTime &value);
template<class T> SqlValue toSql(const std::optional<T> &value)
{
    return value ? toSql(*value) : SqlValue{};
}

namespace detail {
// Read conversions; throw DatabaseException for a value that does not convert.
QString readText(const SqlValue &value, const QString &where);
std::int64_t readInteger(const SqlValue &value, const QString &where);
double readReal(const SqlValue &value, const QString &where);
bool readBoolean(const SqlValue &value, const QString &where);
QDateTime readDateTime(const SqlValue &value, const QString &where);
[[noreturn]] void failNull(const QString &where);

template<class T> struct Reader;
template<> struct Reader<QString> {
    static QString read(const SqlValue &v, const QString &w) { return readText(v, w); }
};
template<> struct Reader<std::int64_t> {
    static std::int64_t read(const SqlValue &v, const QString &w) { return readInteger(v, w); }
};
template<> struct Reader<double> {
    static double read(const SqlValue &v, const QString &w) { return readReal(v, w); }
};
template<> struct Reader<bool> {
    static bool read(const SqlValue &v, const QString &w) { return readBoolean(v, w); }
};
template<> struct Reader<QDateTime> {
    static QDateTime read(const SqlValue &v, const QString &w) { return readDateTime(v, w); }
};
} // namespace detail

// A result value as a field: a NULL in a NOT NULL column fails the read.
template<class T> T fromSql(const SqlValue &value, const QString &where)
{
    if (isNull(value))
        detail::failNull(where);
    return detail::Reader<T>::read(value, where);
}
template<class T>
requires std::is_same_v<T, std::optional<typename T::value_type>> T fromSql(const SqlValue &value,
                                                                            const QString &where)
{
    if (isNull(value))
        return std::nullopt;
    return detail::Reader<typename T::value_type>::read(value, where);
}

// Text forms: null prints as null, a date-time as "yyyy-MM-dd HH:mm:ss.zzz", a real always
// with a fraction ("1.0").
QString toText(const QString &value);
QString toText(std::int64_t value);
QString toText(double value);
QString toText(bool value);
QString toText(const QDateTime &value);
template<class T> QString toText(const std::optional<T> &value)
{
    return value ? toText(*value) : QStringLiteral("null");
}
template<class T> QString toText(const Value<T> &value)
{
    return value.present() ? toText(value.value()) : QStringLiteral("Value.absent()");
}

// JSON map values: a date-time as integer milliseconds since the epoch.
Json toJsonValue(const QString &value);
Json toJsonValue(std::int64_t value);
Json toJsonValue(double value);
Json toJsonValue(bool value);
Json toJsonValue(const QDateTime &value);
template<class T> Json toJsonValue(const std::optional<T> &value)
{
    return value ? toJsonValue(*value) : Json(nullptr);
}

namespace detail {
template<class T> void hashCombine(std::size_t &seed, const T &value)
{
    seed = qHashMulti(seed, value);
}
template<class T> void hashCombine(std::size_t &seed, const std::optional<T> &value)
{
    seed = value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}
} // namespace detail

} // namespace kelvra
