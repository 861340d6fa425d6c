#include "data/local/daos/preparation_print_journal_store.h"

#include "data/local/cache_keys.h"
#include "data/local/database/app_database.h"
#include "data/local/database/sqlite_connection.h"
#include "data/local/database/sqlite_statement.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>

namespace kelvra::preparation_journal_store {
namespace {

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
    connection.execute(QStringLiteral("INSERT INTO \"preparation_print_jobs\" (\"restaurant_id\", "
                                      "\"job_id\", \"order_id\", \"created_at\", \"settled\", "
                                      "\"data\") VALUES (?, ?, ?, ?, ?, ?)"),
                       {restaurantId, job.jobId, job.orderId, optionalMs(job.createdAtMs),
                        std::int64_t(job.settled), QString::fromUtf8(job.data)});
}

} // namespace

std::optional<QByteArray> document(SqliteConnection &connection, const QString &restaurantId,
                                   const Selection &selection)
{
    QString sql = QStringLiteral("SELECT CAST(\"data\" AS BLOB) FROM \"preparation_print_jobs\" "
                                 "WHERE \"restaurant_id\" = ?");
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
            text += *bytes;
    }
    if (text.isEmpty())
        return std::nullopt;
    text += ']';
    return text;
}

bool put(SqliteConnection &connection, const QString &restaurantId,
         const std::vector<StoredPreparationJob> &jobs, std::int64_t settledCutoffMs,
         bool mustExist)
{
    return connection.transaction([&](SqliteConnection &inner) {
        bool first = true;
        for (const StoredPreparationJob &job : jobs) {
            const SqlValue seq = inner.queryValue(
                QStringLiteral("SELECT \"seq\" FROM \"preparation_print_jobs\" WHERE "
                               "\"restaurant_id\" = ? AND \"job_id\" = ? ORDER BY \"seq\" "
                               "LIMIT 1"),
                {restaurantId, job.jobId});
            int changed = 0;
            if (!isNull(seq)) {
                // A state change leaves the order and the time as they were: only the row's
                // own page is written, not the indexes over them.
                changed =
                    inner.execute(QStringLiteral("UPDATE \"preparation_print_jobs\" SET "
                                                 "\"settled\" = ?, \"data\" = ? WHERE "
                                                 "\"seq\" = ?"),
                                  {std::int64_t(job.settled), QString::fromUtf8(job.data), seq});
                inner.execute(
                    QStringLiteral("UPDATE \"preparation_print_jobs\" SET \"order_id\" = ?, "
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
        inner.execute(QStringLiteral("DELETE FROM \"preparation_print_jobs\" WHERE "
                                     "\"restaurant_id\" = ? AND \"settled\" = 1 AND "
                                     "\"created_at\" < ?"),
                      {restaurantId, settledCutoffMs});
        return true;
    });
}

void replaceWithDocument(SqliteConnection &connection, const QString &restaurantId,
                         const QByteArray &document)
{
    connection.transaction([&](SqliteConnection &inner) {
        inner.execute(
            QStringLiteral("DELETE FROM \"preparation_print_jobs\" WHERE \"restaurant_id\" = ?"),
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
    std::vector<std::pair<QString, QByteArray>> documents;
    {
        auto statement = connection.prepare(
            QStringLiteral("SELECT \"key\", CAST(\"data\" AS BLOB) FROM \"cache_entries\""));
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
    }
    for (const auto &[key, data] : documents) {
        replaceWithDocument(connection, key.mid(prefix.size()), data);
        connection.execute(QStringLiteral("DELETE FROM \"cache_entries\" WHERE \"key\" = ?"),
                           {key});
    }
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
            QStringLiteral("DELETE FROM \"preparation_print_jobs\" WHERE \"restaurant_id\" = ?"),
            {restaurantId});
    });
    co_await std::move(removing);
}

} // namespace kelvra::preparation_journal_store
