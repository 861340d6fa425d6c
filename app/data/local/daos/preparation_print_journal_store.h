#pragma once
// The rows of the preparation print journal (preparation_print_jobs). It knows the columns a
// lookup needs and keeps each entry's JSON as it is given; reading an entry is its owner's
// (services/printing/restaurant/preparation_print_journal). The cores run on the database
// worker and take part in a caller's transaction.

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

// Which entries a read takes: all of a restaurant, those of one order, or the one of an id.
struct Selection {
    std::optional<QString> orderId;
    std::optional<QString> jobId;
};

// The selected entries' JSON texts as one array, in journal order; none when none is kept.
std::optional<QByteArray> document(SqliteConnection &connection, const QString &restaurantId,
                                   const Selection &selection = {});

// Each job in place of the first entry with its id, else appended; then the settled entries
// created before `settledCutoffMs` go, in one statement. False (nothing written) when
// `mustExist` and the first job's entry is gone.
bool put(SqliteConnection &connection, const QString &restaurantId,
         const std::vector<StoredPreparationJob> &jobs, std::int64_t settledCutoffMs,
         bool mustExist = false);

// The restaurant's journal replaced by the elements of a JSON array, in its order. Text that
// is no array of objects is kept as one entry no reader accepts, as it was read before.
void replaceWithDocument(SqliteConnection &connection, const QString &restaurantId,
                         const QByteArray &document);

// Every restaurant's journal kept as one cache document moves into rows, once.
void moveCacheDocuments(SqliteConnection &connection);

// The same on the worker, for callers off it.
QCoro::Task<std::optional<QString>> documentText(AppDatabase &database, QString restaurantId);
QCoro::Task<> replaceWithDocument(AppDatabase &database, QString restaurantId, QString document);
QCoro::Task<> forget(AppDatabase &database, QString restaurantId);

} // namespace preparation_journal_store
} // namespace kelvra
