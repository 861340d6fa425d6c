#include "services/printing/restaurant/preparation_print_journal.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/utils/clock.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Settled entries older than this are dropped on the next write, so a busy kitchen's journal
// stays small.
constexpr qint64 kSettledRetentionDays = 30;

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
    const auto self = shared_from_this();
    auto reading =
        m_database->cacheDao().get(cache_keys::restaurantPrintJobsPreparation(restaurantId));
    std::optional<QString> text = co_await std::move(reading);
    if (m_decoded && m_decoded->restaurantId == restaurantId && m_decoded->text == text) {
        QList<PreparationPrintJob> decoded = m_decoded->jobs;
        co_return decoded;
    }
    QList<PreparationPrintJob> jobs = preparationJobsFromDocument(text);
    m_decoded = Decoded{restaurantId, std::move(text), jobs};
    co_return jobs;
}

QCoro::Task<> PreparationPrintJournal::write(QString restaurantId, QList<PreparationPrintJob> jobs)
{
    const auto self = shared_from_this();
    const QDateTime cutoff = m_clock->now().addDays(-kSettledRetentionDays);
    jobs.removeIf([&](const PreparationPrintJob &job) {
        return jobSettled(job) && job.createdAt.isValid() && job.createdAt < cutoff;
    });
    QString text = preparationJobsDocument(jobs);
    m_decoded.reset();
    auto writing =
        m_database->cacheDao().set(cache_keys::restaurantPrintJobsPreparation(restaurantId), text);
    co_await std::move(writing);
    m_decoded = Decoded{restaurantId, std::move(text), std::move(jobs)};
}

QCoro::Task<> PreparationPrintJournal::replace(QString restaurantId, PreparationPrintJob job,
                                               bool alreadySaved)
{
    const auto self = shared_from_this();
    auto reading = read(restaurantId);
    QList<PreparationPrintJob> jobs = co_await std::move(reading);
    const auto at = std::find_if(jobs.begin(), jobs.end(), [&](const PreparationPrintJob &stored) {
        return stored.id == job.id;
    });
    if (at != jobs.end())
        *at = std::move(job);
    else if (alreadySaved)
        throw RestaurantOrderStateError(u"Preparation job audit record disappeared."_s);
    else
        jobs.append(std::move(job));
    auto writing = write(restaurantId, std::move(jobs));
    co_await std::move(writing);
}

} // namespace kelvra
