#pragma once
// The device's persistent key-value cache: one text under a text key, with an optional expiry.
// It knows nothing of the values; each key family belongs to one owner (cache_keys.h).
// Statements run on the database worker; the synchronous cores take part in a caller's
// transaction.

#include "foundation/utils/key_value_store.h"

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace kelvra {

class AppDatabase;
class SqliteConnection;

class CacheDao final : public KeyValueStore {
public:
    explicit CacheDao(AppDatabase &database);

    // The stored text, or nothing. An entry whose expiry lies before now is deleted.
    QCoro::Task<std::optional<QString>> get(QString key) override;
    // Upserts the entry; without a ttl it never expires (an earlier expiry is dropped).
    QCoro::Task<> set(QString key, QString data,
                      std::optional<std::chrono::seconds> ttl = std::nullopt) override;
    QCoro::Task<> remove(QString key);
    // Deletes the keys matching the LIKE pattern prefix + "%": the prefix is not escaped, so
    // "_" matches any one character and ASCII letters match in either case.
    QCoro::Task<> removeByPrefix(QString prefix);
    // Every entry whose key starts with the prefix exactly (case-sensitive, no wildcards);
    // expired entries included and left in place.
    QCoro::Task<QMap<QString, QString>> entriesWithPrefix(QString prefix);
    // Deletes everything except the receipt-printer settings and the restaurant printing and
    // offline journals, and the stored catalogue with them, in one transaction.
    QCoro::Task<> clearStoreCache();

    // The same on the worker, for use inside a transaction; `now` is the caller's clock.
    static std::optional<QString> get(SqliteConnection &connection, const QString &key,
                                      const QDateTime &now);
    // The stored text as UTF-8 bytes, as get() answers it: a large entry is decoded straight
    // from these without passing through a QString.
    static std::optional<QByteArray> getUtf8(SqliteConnection &connection, const QString &key,
                                             const QDateTime &now);
    static void set(SqliteConnection &connection, const QString &key, const QString &data,
                    std::optional<std::chrono::seconds> ttl, const QDateTime &now);
    // set() for a text given as UTF-8 bytes, stored as text without a time to live.
    static void setUtf8(SqliteConnection &connection, const QString &key, const QByteArray &data,
                        const QDateTime &now);
    static void remove(SqliteConnection &connection, const QString &key);
    static void removeByPrefix(SqliteConnection &connection, const QString &prefix);
    static QMap<QString, QString> entriesWithPrefix(SqliteConnection &connection,
                                                    const QString &prefix);
    static void clearStoreCache(SqliteConnection &connection);

private:
    AppDatabase &m_database;
};

} // namespace kelvra
