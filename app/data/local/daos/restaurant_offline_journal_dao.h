#pragma once
// Reads of the restaurant's offline sale journal by record state. The records stay in the
// key-value cache, one entry per sale; these statements look at the members inside SQLite, so
// a count or an upload run reads a few short values per record instead of every record's text
// (each one carries its prepared context, so a busy night's journal is megabytes). They run on
// the database worker, inside the caller's transaction.

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class SqliteConnection;

// What a journal entry says of itself: only text members are given, as the readers of the
// record compare them with text.
struct RestaurantOfflineJournalHead {
    QString key;
    // The stored text is a JSON object.
    bool isObject = false;
    std::optional<QString> status;
    std::optional<QString> staffId;
    std::optional<QString> createdAt;
};

struct RestaurantOfflineJournalDao {
    // Every entry whose key starts with `prefix`, in key order.
    static QList<RestaurantOfflineJournalHead> heads(SqliteConnection &connection,
                                                     const QString &prefix);
    // The stored texts of these keys, in the order given; a missing key is left out.
    static QList<QString> texts(SqliteConnection &connection, const QList<QString> &keys);
};

} // namespace kelvra
