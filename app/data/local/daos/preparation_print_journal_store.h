#pragma once
// The rows of the preparation print journal (preparation_print_jobs). It knows the columns a
// lookup needs and gives back each entry's JSON byte for byte as it was given; reading an
// entry is its owner's (services/printing/restaurant/preparation_print_journal). The cores run
// on the database worker and take part in a caller's transaction.
//
// The rows live in a file of their own beside the app database, attached to its connection as
// "print_journal": small pages and packed entries, so the two commits of a ticket write a few
// small pages instead of several 4 KB ones.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvra {

class AppDatabase;
class SqliteConnection;

// One entry as the store keeps it.
struct StoredPreparationJob {
    QString jobId;
    QString orderId;
    // Milliseconds since the epoch; none when the entry has no readable time.
    std::optional<std::int64_t> createdAtMs;
    bool settled = false;
    QByteArray data;
};

namespace preparation_journal_store {

// The journal's file, in the app database's folder and named after it (kelvra_pos.sqlite keeps
// its journal in kelvra_pos_preparation_print_journal.sqlite), so two databases of one folder
// never share a journal.
inline constexpr const char *kFileNameEnd = "_preparation_print_journal.sqlite";
QString filePath(const QString &appDatabasePath);

// Attaches the journal's file to a freshly opened app database connection (before its own
// schema opens) and creates its table. The first time, the entries the app database holds (its
// journal table, or an older file's cache documents) are copied in, in one commit of the
// journal's file only; the app database's upgrade drops them afterwards. A stop between the two
// leaves them in both, and only the journal's file is read.
void attach(SqliteConnection &connection, const QString &appDatabasePath);

// An entry's JSON text from its stored form (packed, or kept as its text) and its row's
// columns: a packed entry may leave to them its id, restaurant, order and time.
QByteArray entryText(const QByteArray &stored, const QString &restaurantId,
                     const StoredPreparationJob &columns);

// Which entries a read takes: all of a restaurant, those of one order, or the one of an id in
// its order. Each is one range of the journal's index.
struct Selection {
    std::optional<QString> orderId;
    // Looked for within `orderId`.
    std::optional<QString> jobId;
};

// The selected entries' JSON texts as one array, in journal order; none when none is kept.
std::optional<QByteArray> document(SqliteConnection &connection, const QString &restaurantId,
                                   const Selection &selection = {});

// Each job in place of the first entry of its order with its id, else appended; then, when a cutoff
// is given, the settled entries created before it go, in one statement. False (nothing written)
// when `mustExist` and the first job's entry is gone.
bool put(SqliteConnection &connection, const QString &restaurantId,
         const std::vector<StoredPreparationJob> &jobs, std::optional<std::int64_t> settledCutoffMs,
         bool mustExist = false);

// The restaurant's journal replaced by the elements of a JSON array, in its order. Text that
// is no array of objects is kept as one entry no reader accepts, as it was read before.
void replaceWithDocument(SqliteConnection &connection, const QString &restaurantId,
                         const QByteArray &document);

// Every restaurant's journal kept as one cache document is copied into rows; the app database's
// upgrade deletes the documents.
void moveCacheDocuments(SqliteConnection &connection);
// Those documents deleted from the cache.
void dropCacheDocuments(SqliteConnection &connection);

// The same on the worker, for callers off it.
QCoro::Task<std::optional<QString>> documentText(AppDatabase &database, QString restaurantId);
QCoro::Task<> replaceWithDocument(AppDatabase &database, QString restaurantId, QString document);
QCoro::Task<> forget(AppDatabase &database, QString restaurantId);

} // namespace preparation_journal_store
} // namespace kelvra
