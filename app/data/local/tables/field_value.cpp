#include "data/local/tables/field_value.h"

#include "data/local/database/database_exception.h"

#include <QtCore/QTimeZone>

#include <cmath>
#include <sqlite3.h>

namespace kelvra {
namespace {

[[noreturn]] void failConversion(const QString &where, const QString &what)
{
    throw DatabaseException(QStringLiteral("Could not read a result row"), SQLITE_MISMATCH,
                            what + QStringLiteral(" in ") + where);
}

std::int64_t floorDiv(std::int64_t value, std::int64_t by)
{
    std::int64_t q = value / by;
    if ((value % by != 0) && ((value < 0) != (by < 0)))
        --q;
    return q;
}

} // namespace

SqlValue toSql(const QString &value)
{
    return value;
}
SqlValue toSql(std::int64_t value)
{
    return value;
}
SqlValue toSql(double value)
{
    return value;
}
SqlValue toSql(bool value)
{
    return std::int64_t(value ? 1 : 0);
}
SqlValue toSql(const QDateTime &value)
{
    // An invalid date-time has no instant to store.
    if (!value.isValid())
        return std::monostate{};
    return floorDiv(value.toMSecsSinceEpoch(), 1000);
}

namespace detail {

void failNull(const QString &where)
{
    failConversion(where, QStringLiteral("NULL value"));
}

QString readText(const SqlValue &value, const QString &where)
{
    if (const auto *s = std::get_if<QString>(&value))
        return *s;
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    if (const auto *d = std::get_if<double>(&value))
        return QString::number(*d, 'g', 17);
    if (const auto *b = std::get_if<QByteArray>(&value))
        return QString::fromUtf8(*b);
    failNull(where);
}

std::int64_t readInteger(const SqlValue &value, const QString &where)
{
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return *i;
    if (const auto *d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d))
            failConversion(where, QStringLiteral("a non-finite number"));
        // 2^63 itself is past the largest integer; converting beyond the range is undefined.
        const double whole = std::trunc(*d);
        if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
            failConversion(where, QStringLiteral("a number beyond the integer range"));
        return std::int64_t(whole);
    }
    if (const auto *s = std::get_if<QString>(&value)) {
        bool ok = false;
        const qlonglong parsed = s->trimmed().toLongLong(&ok);
        if (!ok)
            failConversion(where, QStringLiteral("a text that is not an integer"));
        return parsed;
    }
    failConversion(where, QStringLiteral("a blob"));
}

double readReal(const SqlValue &value, const QString &where)
{
    if (const auto *d = std::get_if<double>(&value))
        return *d;
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return double(*i);
    if (const auto *s = std::get_if<QString>(&value)) {
        bool ok = false;
        const double parsed = s->trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(parsed))
            failConversion(where, QStringLiteral("a text that is not a number"));
        return parsed;
    }
    failConversion(where, QStringLiteral("a blob"));
}

bool readBoolean(const SqlValue &value, const QString &where)
{
    return readInteger(value, where) != 0;
}

QDateTime readDateTime(const SqlValue &value, const QString &where)
{
    return QDateTime::fromSecsSinceEpoch(readInteger(value, where), Qt::LocalTime);
}

} // namespace detail

QString toText(const QString &value)
{
    return value;
}
QString toText(std::int64_t value)
{
    return QString::number(value);
}

QString toText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', 17);
}

QString toText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString toText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

Json toJsonValue(const QString &value)
{
    return value.toStdString();
}
Json toJsonValue(std::int64_t value)
{
    return value;
}
Json toJsonValue(double value)
{
    return value;
}
Json toJsonValue(bool value)
{
    return value;
}
Json toJsonValue(const QDateTime &value)
{
    return std::int64_t(value.toMSecsSinceEpoch());
}

} // namespace kelvra
