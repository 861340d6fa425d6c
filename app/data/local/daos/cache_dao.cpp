#include "data/local/daos/cache_dao.h"

#include "data/local/cache_keys.h"
#include "data/local/database/app_database.h"
#include "data/local/tables/cache_table.h"
#include "data/local/tables/table_writer.h"
#include "foundation/utils/clock.h"

namespace kelvra {
namespace {

const QString kCacheTable = QStringLiteral("cache_entries");

void noteChange(SqliteConnection &connection, int changed)
{
    if (changed > 0)
        connection.markChanged(kCacheTable);
}

} // namespace

CacheDao::CacheDao(AppDatabase &database)
    : m_database(database)
{}

QCoro::Task<std::optional<QString>> CacheDao::get(QString key)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run([key = std::move(key), now](SqliteConnection &connection) {
        return get(connection, key, now);
    });
}

QCoro::Task<> CacheDao::set(QString key, QString data, std::optional<std::chrono::seconds> ttl)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [key = std::move(key), data = std::move(data), ttl, now](SqliteConnection &connection) {
            set(connection, key, data, ttl, now);
        });
}

QCoro::Task<> CacheDao::remove(QString key)
{
    return m_database.run(
        [key = std::move(key)](SqliteConnection &connection) { remove(connection, key); });
}

QCoro::Task<> CacheDao::removeByPrefix(QString prefix)
{
    return m_database.run([prefix = std::move(prefix)](SqliteConnection &connection) {
        removeByPrefix(connection, prefix);
    });
}

QCoro::Task<QMap<QString, QString>> CacheDao::entriesWithPrefix(QString prefix)
{
    return m_database.run([prefix = std::move(prefix)](SqliteConnection &connection) {
        return entriesWithPrefix(connection, prefix);
    });
}

QCoro::Task<> CacheDao::clearStoreCache()
{
    return m_database.run([](SqliteConnection &connection) { clearStoreCache(connection); });
}

std::optional<QString> CacheDao::get(SqliteConnection &connection, const QString &key,
                                     const QDateTime &now)
{
    SqlValue expiresAt;
    {
        auto statement =
            connection.prepare(QStringLiteral("SELECT * FROM \"cache_entries\" WHERE \"key\" = ?"));
        statement.bind(1, key);
        if (!statement.step())
            return std::nullopt;
        const CacheEntry entry = CacheEntry::fromRow(statement);
        if (!entry.expiresAt() || *entry.expiresAt() >= now)
            return entry.data();
        expiresAt = toSql(*entry.expiresAt());
    }
    // Only the entry that was read: a set in between would have given it a new expiry.
    noteChange(connection,
               connection.execute(QStringLiteral("DELETE FROM \"cache_entries\" "
                                                 "WHERE \"key\" = ? AND \"expires_at\" = ?"),
                                  {key, expiresAt}));
    return std::nullopt;
}

std::optional<QByteArray> CacheDao::getUtf8(SqliteConnection &connection, const QString &key,
                                            const QDateTime &now)
{
    {
        auto statement =
            connection.prepare(QStringLiteral("SELECT CAST(\"data\" AS BLOB), \"expires_at\" FROM "
                                              "\"cache_entries\" WHERE \"key\" = ?"));
        statement.bind(1, key);
        if (!statement.step())
            return std::nullopt;
        if (isNull(statement.value(1))) {
            const SqlValue data = statement.value(0);
            if (const auto *bytes = std::get_if<QByteArray>(&data))
                return *bytes;
            return QByteArray();
        }
    }
    // An entry with an expiry goes the ordinary way, which also deletes it once expired.
    const std::optional<QString> text = get(connection, key, now);
    if (!text)
        return std::nullopt;
    return text->toUtf8();
}

void CacheDao::set(SqliteConnection &connection, const QString &key, const QString &data,
                   std::optional<std::chrono::seconds> ttl, const QDateTime &now)
{
    std::optional<QDateTime> expiresAt;
    if (ttl)
        expiresAt = now.addSecs(ttl->count());
    CacheEntriesCompanion changes;
    changes.key = key;
    changes.data = data;
    changes.updatedAt = now;
    changes.expiresAt = expiresAt;
    TableWriter::upsert(connection, changes);
}

void CacheDao::setUtf8(SqliteConnection &connection, const QString &key, const QByteArray &data,
                       const QDateTime &now)
{
    // The row is written the ordinary way, then its text put in from the bytes as they are.
    connection.transaction([&](SqliteConnection &inner) {
        set(inner, key, QString(), std::nullopt, now);
        inner.execute(QStringLiteral("UPDATE \"cache_entries\" SET \"data\" = CAST(? AS TEXT) "
                                     "WHERE \"key\" = ?"),
                      {data, key});
    });
}

void CacheDao::remove(SqliteConnection &connection, const QString &key)
{
    noteChange(connection,
               connection.execute(QStringLiteral("DELETE FROM \"cache_entries\" WHERE \"key\" = ?"),
                                  {key}));
}

void CacheDao::removeByPrefix(SqliteConnection &connection, const QString &prefix)
{
    noteChange(connection, connection.execute(QStringLiteral("DELETE FROM \"cache_entries\" "
                                                             "WHERE \"key\" LIKE ?"),
                                              {prefix + QLatin1Char('%')}));
}

QMap<QString, QString> CacheDao::entriesWithPrefix(SqliteConnection &connection,
                                                   const QString &prefix)
{
    QMap<QString, QString> entries;
    // Keys are compared byte by byte (UTF-8 keeps code point order), so the keys starting with
    // the prefix are one range of the key index, up to the prefix with its last character
    // raised by one. A last character that cannot be raised reads the whole table.
    const char16_t last = prefix.isEmpty() ? 0 : prefix.back().unicode();
    const bool ranged = last > 0 && last < 0xD7FF;
    auto statement =
        ranged
            ? connection.prepare(QStringLiteral("SELECT \"key\", \"data\" FROM \"cache_entries\" "
                                                "WHERE \"key\" >= ? AND \"key\" < ?"))
            : connection.prepare(QStringLiteral("SELECT \"key\", \"data\" FROM \"cache_entries\""));
    if (ranged) {
        statement.bind(1, prefix);
        statement.bind(2, prefix.chopped(1) + QChar(char16_t(last + 1)));
    }
    while (statement.step()) {
        const QString key = fromSql<QString>(statement.value(0), QStringLiteral("cache.key"));
        if (key.startsWith(prefix, Qt::CaseSensitive))
            entries.insert(key, fromSql<QString>(statement.value(1), QStringLiteral("cache.data")));
    }
    return entries;
}

void CacheDao::clearStoreCache(SqliteConnection &connection)
{
    // Receipt-printer settings, the scanner and scale settings and the restaurant journals
    // outlive a store or a sign-in. So does the catalogue, in its own tables under its owner's
    // row: it is the store's, for its next session, and another store finds it dropped.
    const QString sql =
        QStringLiteral("DELETE FROM \"cache_entries\" WHERE \"key\" NOT IN (?, ?, ?, ?, ?, ?) "
                       "AND \"key\" NOT LIKE ? AND \"key\" NOT LIKE ? "
                       "AND \"key\" NOT LIKE ?");
    const QString any = QStringLiteral("%");
    noteChange(connection, connection.execute(
                               sql, {cache_keys::thermalPrinterConfig, cache_keys::autoPrintReceipt,
                                     cache_keys::invoicePrinterProfile, cache_keys::scannerConfig,
                                     cache_keys::scaleConfig, cache_keys::catalogueOwner,
                                     cache_keys::restaurantPrintJobsPrefix + any,
                                     cache_keys::restaurantPrintProfilePrefix + any,
                                     cache_keys::restaurantOfflinePrefix + any}));
}

} // namespace kelvra
