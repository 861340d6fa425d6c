#include "data/local/daos/preparation_print_journal_store.h"

#include "data/local/cache_keys.h"
#include "data/local/database/app_database.h"
#include "data/local/database/sqlite_connection.h"
#include "data/local/database/sqlite_statement.h"
#include "data/local/tables/preparation_print_jobs_table.h"
#include "foundation/utils/dictionary_packer.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>

namespace kelvra::preparation_journal_store {
namespace {

// A page holds one or two packed entries, so a ticket's commits write its row's page and an
// index page or two of this size.
constexpr int kJournalPageSize = 512;
// The journal file's user_version once it has taken in what the app database held.
constexpr int kJournalFileTaken = 1;

// Never change: every packed entry is read back against it. An entry's member names and the
// texts most entries repeat.
constexpr char kJournalEntryDictionary[] =
    R"({"id":"","restaurant_id":"","order_id":"","order_number":"","kind":"initial",)"
    R"("line_ids":[],"items":[{"id":"","name":"","quantity":1,"notes":null,"modifiers":)"
    R"([{"name":"","quantity":1}]}],"ticket_notes":null,"created_at":"","status":"preparing",)"
    R"("station_id":null,"station_name":null,"destination":{"station_id":"","station_name":"",)"
    R"("address":"","port":9100,"paper_width":"mm80","auto_cut":true,"connection":"network"},)"
    R"("message":null,"is_reprint":false,"parent_job_id":null})"
    R"( addition sending submitted failed uncertain mm58 bluetooth windows kds- prep-reprint-)"
    R"( Printer transfer failed before bytes were sent: Printer transfer outcome is uncertain: )"
    R"(. Check physical output before reprinting. The app stopped during transfer. Check)"
    R"( physical output before any reprint. Data transferred to the printer. Physical paper)"
    R"( output is not confirmed.)";

const DictionaryPacker &journalEntryPacker()
{
    // Never destroyed: a worker may still pack while the program's statics go.
    static const DictionaryPacker *const packer =
        new DictionaryPacker(QByteArray(kJournalEntryDictionary));
    return *packer;
}

bool isPackedEntry(const QByteArray &stored)
{
    // A zstd frame's magic number; JSON text never starts so.
    static const QByteArray magic = QByteArray::fromHex("28b52ffd");
    return stored.startsWith(magic);
}

// The stored form of an entry's JSON: packed when that is shorter.
QByteArray storedEntry(const QByteArray &text)
{
    QByteArray packed = journalEntryPacker().pack(text);
    return packed.size() < text.size() ? packed : text;
}

bool appTableExists(SqliteConnection &connection, const QString &name)
{
    return !isNull(connection.queryValue(
        QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?"),
        {name}));
}

std::int64_t pragmaNumber(SqliteConnection &connection, const QString &pragma)
{
    const SqlValue value = connection.queryValue(QStringLiteral("PRAGMA ") + pragma);
    const auto *number = std::get_if<std::int64_t>(&value);
    return number ? *number : 0;
}

SqlValue optionalMs(const std::optional<std::int64_t> &ms)
{
    return ms ? SqlValue(*ms) : SqlValue();
}

QString textMember(const Json &entry, const char *key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

// The columns of one element of a stored document, its JSON kept as it was.
StoredPreparationJob storedFormOf(const Json &entry)
{
    StoredPreparationJob stored;
    stored.data = json::dump(entry);
    if (!entry.is_object())
        return stored;
    stored.jobId = textMember(entry, "id");
    stored.orderId = textMember(entry, "order_id");
    const QString created = textMember(entry, "created_at");
    QDateTime when = QDateTime::fromString(created, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(created, Qt::ISODate);
    if (when.isValid())
        stored.createdAtMs = when.toMSecsSinceEpoch();
    const QString status = textMember(entry, "status");
    stored.settled = status != QLatin1String("preparing") && status != QLatin1String("sending");
    return stored;
}

void append(SqliteConnection &connection, const QString &restaurantId,
            const StoredPreparationJob &job)
{
    connection.execute(QStringLiteral("INSERT INTO print_journal.\"preparation_print_jobs\" "
                                      "(\"restaurant_id\", \"job_id\", \"order_id\", "
                                      "\"created_at\", \"settled\", \"data\") VALUES (?, ?, ?, "
                                      "?, ?, ?)"),
                       {restaurantId, job.jobId, job.orderId, optionalMs(job.createdAtMs),
                        std::int64_t(job.settled), storedEntry(job.data)});
}

// The keys and texts of the journal documents an older build kept in the cache.
std::vector<std::pair<QString, QByteArray>> journalCacheDocuments(SqliteConnection &connection)
{
    const QString &prefix = cache_keys::restaurantPrintJobsPreparationPrefix;
    std::vector<std::pair<QString, QByteArray>> documents;
    auto statement = connection.prepare(
        QStringLiteral("SELECT \"key\", CAST(\"data\" AS BLOB) FROM main.\"cache_entries\""));
    while (statement.step()) {
        const SqlValue key = statement.value(0);
        const auto *text = std::get_if<QString>(&key);
        if (!text || !text->startsWith(prefix, Qt::CaseSensitive) ||
            text->startsWith(cache_keys::restaurantPrintJobsPreparationIntentsPrefix,
                             Qt::CaseSensitive))
            continue;
        const SqlValue data = statement.value(1);
        const auto *bytes = std::get_if<QByteArray>(&data);
        documents.emplace_back(*text, bytes ? *bytes : QByteArray());
    }
    return documents;
}

} // namespace

QString filePath(const QString &appDatabasePath)
{
    const QFileInfo app(appDatabasePath);
    return app.absolutePath() + QLatin1Char('/') + app.completeBaseName() +
           QLatin1String(kFileNameEnd);
}

void attach(SqliteConnection &connection, const QString &appDatabasePath)
{
    connection.execute(QStringLiteral("ATTACH DATABASE ? AS print_journal"),
                       {filePath(appDatabasePath)});
    // Taken by a new file only, before its first table.
    connection.execute(QStringLiteral("PRAGMA print_journal.page_size = %1").arg(kJournalPageSize));
    connection.execute(QStringLiteral("PRAGMA print_journal.journal_mode = WAL"));
    // As durable as the app database.
    connection.execute(QStringLiteral("PRAGMA print_journal.synchronous = %1")
                           .arg(pragmaNumber(connection, QStringLiteral("main.synchronous"))));
    connection.transaction([&](SqliteConnection &c) {
        if (!isNull(c.queryValue(QStringLiteral("SELECT 1 FROM print_journal.sqlite_master WHERE "
                                                "type = 'table' AND name = ?"),
                                 {preparationPrintJobsTable().sqlName()})))
            return;
        c.execute(preparationPrintJobsTable().createSql().replace(
            QStringLiteral("EXISTS \"preparation_print_jobs\""),
            QStringLiteral("EXISTS print_journal.\"preparation_print_jobs\"")));
        // A ticket's entry on a state change, and the entries of an order. The trim of aged
        // entries reads the whole table, so it has no index to keep up.
        c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS "
                                 "print_journal.\"idx_preparation_print_jobs_job\" ON "
                                 "\"preparation_print_jobs\" (\"restaurant_id\", \"job_id\")"));
        c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS "
                                 "print_journal.\"idx_preparation_print_jobs_order\" ON "
                                 "\"preparation_print_jobs\" (\"restaurant_id\", \"order_id\")"));
        if (pragmaNumber(c, QStringLiteral("print_journal.user_version")) >= kJournalFileTaken)
            return;
        const std::int64_t appVersion = pragmaNumber(c, QStringLiteral("main.user_version"));
        if (appTableExists(c, QStringLiteral("preparation_print_jobs")))
            c.execute(QStringLiteral(
                "INSERT INTO print_journal.\"preparation_print_jobs\" (\"seq\", \"restaurant_id\", "
                "\"job_id\", \"order_id\", \"created_at\", \"settled\", \"data\") SELECT "
                "\"seq\", \"restaurant_id\", \"job_id\", \"order_id\", \"created_at\", "
                "\"settled\", \"data\" FROM main.\"preparation_print_jobs\" ORDER BY \"seq\""));
        else if (appVersion > 0 && appVersion < 13 &&
                 appTableExists(c, QStringLiteral("cache_entries")))
            moveCacheDocuments(c);
        c.execute(QStringLiteral("PRAGMA print_journal.user_version = %1").arg(kJournalFileTaken));
    });
}

QByteArray entryText(const QByteArray &stored)
{
    if (!isPackedEntry(stored))
        return stored;
    try {
        return journalEntryPacker().unpack(stored);
    } catch (...) {
        // Kept as read: no reader accepts it, as with any other damaged entry.
        return stored;
    }
}

std::optional<QByteArray> document(SqliteConnection &connection, const QString &restaurantId,
                                   const Selection &selection)
{
    QString sql = QStringLiteral("SELECT CAST(\"data\" AS BLOB) FROM "
                                 "print_journal.\"preparation_print_jobs\" WHERE "
                                 "\"restaurant_id\" = ?");
    SqlArgs args{restaurantId};
    if (selection.orderId) {
        sql += QStringLiteral(" AND \"order_id\" = ?");
        args.emplace_back(*selection.orderId);
    }
    if (selection.jobId) {
        sql += QStringLiteral(" AND \"job_id\" = ?");
        args.emplace_back(*selection.jobId);
    }
    sql += QStringLiteral(" ORDER BY \"seq\"");
    if (selection.jobId)
        sql += QStringLiteral(" LIMIT 1");
    auto statement = connection.prepare(sql);
    statement.bindAll(args);
    QByteArray text;
    while (statement.step()) {
        text += text.isEmpty() ? '[' : ',';
        const SqlValue value = statement.value(0);
        if (const auto *bytes = std::get_if<QByteArray>(&value))
            text += entryText(*bytes);
    }
    if (text.isEmpty())
        return std::nullopt;
    text += ']';
    return text;
}

bool put(SqliteConnection &connection, const QString &restaurantId,
         const std::vector<StoredPreparationJob> &jobs, std::optional<std::int64_t> settledCutoffMs,
         bool mustExist)
{
    return connection.transaction([&](SqliteConnection &inner) {
        bool first = true;
        for (const StoredPreparationJob &job : jobs) {
            const SqlValue seq = inner.queryValue(
                QStringLiteral("SELECT \"seq\" FROM print_journal.\"preparation_print_jobs\" WHERE "
                               "\"restaurant_id\" = ? AND \"job_id\" = ? ORDER BY \"seq\" "
                               "LIMIT 1"),
                {restaurantId, job.jobId});
            int changed = 0;
            if (!isNull(seq)) {
                // A state change leaves the order and the time as they were: only the row's
                // own page is written, not the indexes over them.
                changed =
                    inner.execute(QStringLiteral("UPDATE print_journal.\"preparation_print_jobs\" "
                                                 "SET \"settled\" = ?, \"data\" = ? WHERE "
                                                 "\"seq\" = ?"),
                                  {std::int64_t(job.settled), storedEntry(job.data), seq});
                inner.execute(
                    QStringLiteral(
                        "UPDATE print_journal.\"preparation_print_jobs\" SET \"order_id\" = ?, "
                        "\"created_at\" = ? WHERE \"seq\" = ? AND (\"order_id\" IS NOT "
                        "? OR \"created_at\" IS NOT ?)"),
                    {job.orderId, optionalMs(job.createdAtMs), seq, job.orderId,
                     optionalMs(job.createdAtMs)});
            }
            if (changed == 0) {
                if (mustExist && first)
                    return false;
                append(inner, restaurantId, job);
            }
            first = false;
        }
        if (settledCutoffMs)
            inner.execute(QStringLiteral("DELETE FROM print_journal.\"preparation_print_jobs\" "
                                         "WHERE \"restaurant_id\" = ? AND \"settled\" = 1 AND "
                                         "\"created_at\" < ?"),
                          {restaurantId, *settledCutoffMs});
        return true;
    });
}

void replaceWithDocument(SqliteConnection &connection, const QString &restaurantId,
                         const QByteArray &document)
{
    connection.transaction([&](SqliteConnection &inner) {
        inner.execute(
            QStringLiteral(
                "DELETE FROM print_journal.\"preparation_print_jobs\" WHERE \"restaurant_id\" = ?"),
            {restaurantId});
        const Json parsed = json::parse(document);
        if (parsed.is_discarded() || !parsed.is_array()) {
            append(inner, restaurantId, storedFormOf(Json()));
            return;
        }
        for (const Json &entry : parsed)
            append(inner, restaurantId, storedFormOf(entry));
    });
}

void moveCacheDocuments(SqliteConnection &connection)
{
    const QString &prefix = cache_keys::restaurantPrintJobsPreparationPrefix;
    for (const auto &[key, data] : journalCacheDocuments(connection))
        replaceWithDocument(connection, key.mid(prefix.size()), data);
}

void dropCacheDocuments(SqliteConnection &connection)
{
    for (const auto &document : journalCacheDocuments(connection))
        connection.execute(QStringLiteral("DELETE FROM main.\"cache_entries\" WHERE \"key\" = ?"),
                           {document.first});
}

QCoro::Task<std::optional<QString>> documentText(AppDatabase &database, QString restaurantId)
{
    auto reading = database.run([restaurantId](SqliteConnection &connection) {
        const std::optional<QByteArray> bytes = document(connection, restaurantId);
        return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<> replaceWithDocument(AppDatabase &database, QString restaurantId, QString document)
{
    auto writing =
        database.run([restaurantId, bytes = document.toUtf8()](SqliteConnection &connection) {
            replaceWithDocument(connection, restaurantId, bytes);
        });
    co_await std::move(writing);
}

QCoro::Task<> forget(AppDatabase &database, QString restaurantId)
{
    auto removing = database.run([restaurantId](SqliteConnection &connection) {
        connection.execute(
            QStringLiteral(
                "DELETE FROM print_journal.\"preparation_print_jobs\" WHERE \"restaurant_id\" = ?"),
            {restaurantId});
    });
    co_await std::move(removing);
}

} // namespace kelvra::preparation_journal_store
