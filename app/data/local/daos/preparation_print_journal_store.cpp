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

// A page holds two rows of packed entries, so a ticket's commits write its row's page (twice)
// and an index page or two of this size.
constexpr int kJournalPageSize = 512;
// The journal file's user_version once it has taken in what the app database held.
constexpr int kJournalFileTaken = 1;

// Never change: every entry packed in form kPackedForm is read back against it. Whole entries
// as the journal writes them, their columns' members taken out, so an entry packs as its own
// values between long matches; before them the fixed texts of the other statuses.
constexpr char kJournalEntryDictionary[] =
    R"( addition mm58 bluetooth windows prep-reprint- kds- uncertain failed preparingPrinter )"
    R"(transfer failed before bytes were sent: . Check physical output before reprinting.Prin)"
    R"(ter transfer outcome is uncertain: The app stopped during transfer. Check physical out)"
    R"(put before any reprint."order_number":"","kind":"initial","line_ids":["",""],"items":[)"
    R"({"id":"","name":"","quantity":1,"notes":null,"modifiers":[{"name":"","quantity":1}]},{)"
    R"("id":"","name":"","quantity":1,"notes":null,"modifiers":[]}],"ticket_notes":null,"crea)"
    R"(ted_at":"","status":"sending","station_id":"","station_name":"","destination":{"statio)"
    R"(n_id":"","station_name":"","address":"","port":9100,"paper_width":"mm80","auto_cut":tr)"
    R"(ue,"connection":"network"},"message":null,"is_reprint":false,"parent_job_id":null}"ord)"
    R"(er_number":"","kind":"initial","line_ids":["",""],"items":[{"id":"","name":"","quantit)"
    R"(y":1,"notes":null,"modifiers":[{"name":"","quantity":1}]},{"id":"","name":"","quantity)"
    R"(":1,"notes":null,"modifiers":[]}],"ticket_notes":null,"created_at":"","status":"submit)"
    R"(ted","station_id":"","station_name":"","destination":{"station_id":"","station_name":")"
    R"(","address":"","port":9100,"paper_width":"mm80","auto_cut":true,"connection":"network")"
    R"(},"message":"Data transferred to the printer. Physical paper output is not confirmed.")"
    R"(,"is_reprint":false,"parent_job_id":null})";
// Within three bytes of zstd's slowest levels on an entry, at a twentieth of their time
// (tens of microseconds); a row then fits two to a page.
constexpr int kJournalPackLevel = 6;

// The first byte of a packed entry: its dictionary's form in the high half (a JSON text never
// starts with a control byte), and which members were taken out for their columns. The zstd
// frame follows without its magic number.
constexpr char kPackedForm = 0x10;
constexpr char kIdsTakenOut = 0x01;
constexpr char kCreatedAtTakenOut = 0x02;

const QByteArray &zstdMagic()
{
    static const QByteArray magic = QByteArray::fromHex("28b52ffd");
    return magic;
}

const DictionaryPacker &journalEntryPacker()
{
    // Never destroyed: a worker may still pack while the program's statics go.
    static const DictionaryPacker *const packer =
        new DictionaryPacker(QByteArray(kJournalEntryDictionary), kJournalPackLevel);
    return *packer;
}

QByteArray quotedJson(const QString &text)
{
    return json::dump(Json(text.toStdString()));
}

// How an entry begins when its first three members are the ones its columns hold.
QByteArray idsPrefix(const QString &restaurantId, const StoredPreparationJob &columns)
{
    return "{\"id\":" + quotedJson(columns.jobId) +
           ",\"restaurant_id\":" + quotedJson(restaurantId) +
           ",\"order_id\":" + quotedJson(columns.orderId) + ',';
}

const QByteArray &createdAtKey()
{
    // Outside a string a quote is never escaped, so this is only ever the member's name.
    static const QByteArray key("\"created_at\":\"");
    return key;
}

QByteArray createdAtText(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toUtf8();
}

// The stored form of an entry's JSON: packed when that is shorter. A member is taken out only
// where the reader puts the very same bytes back from the columns.
QByteArray storedEntry(const QString &restaurantId, const StoredPreparationJob &job)
{
    QByteArray body = job.data;
    char form = kPackedForm;
    const QByteArray prefix = idsPrefix(restaurantId, job);
    if (body.startsWith(prefix)) {
        body.remove(0, prefix.size());
        form |= kIdsTakenOut;
    }
    if (job.createdAtMs) {
        const qsizetype at = body.indexOf(createdAtKey());
        const QByteArray value = createdAtText(*job.createdAtMs) + '"';
        if (at >= 0 && body.mid(at + createdAtKey().size(), value.size()) == value) {
            body.remove(at + createdAtKey().size(), value.size() - 1);
            form |= kCreatedAtTakenOut;
        }
    }
    const QByteArray frame = journalEntryPacker().pack(body);
    const QByteArray packed = form + frame.mid(zstdMagic().size());
    return packed.size() < job.data.size() ? packed : job.data;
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

QString sqlText(const SqlValue &value)
{
    const auto *text = std::get_if<QString>(&value);
    return text ? *text : QString();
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
                        std::int64_t(job.settled), storedEntry(restaurantId, job)});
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
        // One index, so a new entry writes one index page: the entries of an order, and
        // within them a ticket's entry (every writer and reprint knows the ticket's order).
        // The trim of aged entries reads the whole table, so it has no index to keep up.
        c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS "
                                 "print_journal.\"idx_preparation_print_jobs_entry\" ON "
                                 "\"preparation_print_jobs\" (\"restaurant_id\", \"order_id\", "
                                 "\"job_id\")"));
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

QByteArray entryText(const QByteArray &stored, const QString &restaurantId,
                     const StoredPreparationJob &columns)
{
    if (stored.isEmpty() || (stored.front() & 0xF0) != kPackedForm)
        return stored;
    QByteArray text;
    try {
        text = journalEntryPacker().unpack(zstdMagic() + stored.mid(1));
    } catch (...) {
        // Kept as read: no reader accepts it, as with any other damaged entry.
        return stored;
    }
    if ((stored.front() & kCreatedAtTakenOut) && columns.createdAtMs) {
        const qsizetype at = text.indexOf(createdAtKey());
        if (at >= 0)
            text.insert(at + createdAtKey().size(), createdAtText(*columns.createdAtMs));
    }
    if (stored.front() & kIdsTakenOut)
        text.prepend(idsPrefix(restaurantId, columns));
    return text;
}

std::optional<QByteArray> document(SqliteConnection &connection, const QString &restaurantId,
                                   const Selection &selection)
{
    QString sql = QStringLiteral("SELECT \"job_id\", \"order_id\", \"created_at\", "
                                 "CAST(\"data\" AS BLOB) FROM "
                                 "print_journal.\"preparation_print_jobs\" WHERE "
                                 "\"restaurant_id\" = ?");
    SqlArgs args{restaurantId};
    if (selection.orderId) {
        sql += QStringLiteral(" AND \"order_id\" = ?");
        args.emplace_back(*selection.orderId);
    }
    const bool oneJob = selection.orderId && selection.jobId;
    if (oneJob) {
        sql += QStringLiteral(" AND \"job_id\" = ?");
        args.emplace_back(*selection.jobId);
    }
    sql += QStringLiteral(" ORDER BY \"seq\"");
    if (oneJob)
        sql += QStringLiteral(" LIMIT 1");
    auto statement = connection.prepare(sql);
    statement.bindAll(args);
    QByteArray text;
    while (statement.step()) {
        text += text.isEmpty() ? '[' : ',';
        StoredPreparationJob columns;
        columns.jobId = sqlText(statement.value(0));
        columns.orderId = sqlText(statement.value(1));
        const SqlValue created = statement.value(2);
        if (const auto *ms = std::get_if<std::int64_t>(&created))
            columns.createdAtMs = *ms;
        const SqlValue value = statement.value(3);
        if (const auto *bytes = std::get_if<QByteArray>(&value))
            text += entryText(*bytes, restaurantId, columns);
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
                               "\"restaurant_id\" = ? AND \"order_id\" = ? AND \"job_id\" = ? "
                               "ORDER BY \"seq\" LIMIT 1"),
                {restaurantId, job.orderId, job.jobId});
            int changed = 0;
            if (!isNull(seq)) {
                // A state change keeps the entry's order and id: only the row's own page is
                // written, not the index over them.
                changed = inner.execute(
                    QStringLiteral("UPDATE print_journal.\"preparation_print_jobs\" SET "
                                   "\"created_at\" = ?, \"settled\" = ?, \"data\" = ? WHERE "
                                   "\"seq\" = ?"),
                    {optionalMs(job.createdAtMs), std::int64_t(job.settled),
                     storedEntry(restaurantId, job), seq});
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
