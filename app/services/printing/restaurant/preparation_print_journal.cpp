#include "services/printing/restaurant/preparation_print_journal.h"

#include "data/local/daos/preparation_print_journal_store.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/utils/clock.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Settled entries older than this are dropped on the next write, so a busy kitchen's journal
// stays small.
constexpr qint64 kSettledRetentionDays = 30;
// The trim reads every entry: a write runs it this much after the last one, not each time.
constexpr qint64 kTrimIntervalSeconds = 3600;

bool jobSettled(const PreparationPrintJob &job)
{
    return job.status != PreparationPrintStatus::preparing &&
           job.status != PreparationPrintStatus::sending;
}

} // namespace

std::optional<PreparationPrintJob> preparationJobLeftUnsettled(const PreparationPrintJob &job,
                                                               const QDateTime &now)
{
    if (job.status == PreparationPrintStatus::sending)
        return job.copyWith(
            PreparationPrintStatus::uncertain,
            u"The app stopped during transfer. Check physical output before any reprint."_s);
    if (job.status == PreparationPrintStatus::preparing && job.createdAt.isValid() &&
        job.createdAt < now.addDays(-kSettledRetentionDays))
        return job.copyWith(PreparationPrintStatus::uncertain,
                            u"The app stopped before this ticket was sent, and it is too old to "
                            u"send now. Check with the station before any reprint."_s);
    return std::nullopt;
}

PreparationPrintJournal::PreparationPrintJournal(std::shared_ptr<AppDatabase> database,
                                                 Clock *clock)
    : m_database(std::move(database))
    , m_clock(clock)
{}

QCoro::Task<QList<PreparationPrintJob>> PreparationPrintJournal::read(QString restaurantId)
{
    return select(std::move(restaurantId), std::nullopt, std::nullopt);
}

QCoro::Task<QList<PreparationPrintJob>> PreparationPrintJournal::ofOrder(QString restaurantId,
                                                                         QString orderId)
{
    return select(std::move(restaurantId), std::move(orderId), std::nullopt);
}

QCoro::Task<std::optional<PreparationPrintJob>>
PreparationPrintJournal::job(QString restaurantId, QString orderId, QString jobId)
{
    const auto self = shared_from_this();
    auto reading = select(std::move(restaurantId), std::move(orderId), std::move(jobId));
    const QList<PreparationPrintJob> found = co_await std::move(reading);
    if (found.isEmpty())
        co_return std::nullopt;
    co_return found.first();
}

QCoro::Task<QList<PreparationPrintJob>>
PreparationPrintJournal::select(QString restaurantId, std::optional<QString> orderId,
                                std::optional<QString> jobId)
{
    const auto self = shared_from_this();
    // Read and decoded on the worker: a busy kitchen's journal is tens of thousands of entries.
    auto reading = m_database->run([restaurantId, orderId, jobId](SqliteConnection &connection) {
        const std::optional<QByteArray> text =
            preparation_journal_store::document(connection, restaurantId, {orderId, jobId});
        return preparationJobsFromDocument(text ? std::optional(QString::fromUtf8(*text))
                                                : std::nullopt);
    });
    co_return co_await std::move(reading);
}

QCoro::Task<bool> PreparationPrintJournal::put(QString restaurantId,
                                               QList<PreparationPrintJob> jobs, bool mustExist)
{
    const auto self = shared_from_this();
    const QDateTime now = m_clock->now();
    std::optional<std::int64_t> cutoff;
    if (!m_trimmedAt || now < *m_trimmedAt || m_trimmedAt->secsTo(now) >= kTrimIntervalSeconds) {
        cutoff = now.addDays(-kSettledRetentionDays).toMSecsSinceEpoch();
        m_trimmedAt = now;
    }
    auto writing = m_database->run([restaurantId, jobs = std::move(jobs), cutoff,
                                    mustExist](SqliteConnection &connection) {
        std::vector<StoredPreparationJob> rows;
        rows.reserve(std::size_t(jobs.size()));
        for (const PreparationPrintJob &job : jobs) {
            StoredPreparationJob row;
            row.jobId = job.id;
            row.orderId = job.orderId;
            if (job.createdAt.isValid())
                row.createdAtMs = job.createdAt.toMSecsSinceEpoch();
            row.settled = jobSettled(job);
            row.data = json::dump(job.toJson());
            rows.push_back(std::move(row));
        }
        return preparation_journal_store::put(connection, restaurantId, rows, cutoff, mustExist);
    });
    co_return co_await std::move(writing);
}

QCoro::Task<> PreparationPrintJournal::write(QString restaurantId, QList<PreparationPrintJob> jobs)
{
    const auto self = shared_from_this();
    auto writing = put(std::move(restaurantId), std::move(jobs), false);
    co_await std::move(writing);
}

QCoro::Task<> PreparationPrintJournal::replace(QString restaurantId, PreparationPrintJob job,
                                               bool alreadySaved)
{
    const auto self = shared_from_this();
    auto writing = put(std::move(restaurantId), {std::move(job)}, alreadySaved);
    if (!co_await std::move(writing))
        throw RestaurantOrderStateError(u"Preparation job audit record disappeared."_s);
}

} // namespace kelvra
