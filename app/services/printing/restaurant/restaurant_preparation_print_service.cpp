#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "services/printing/restaurant/preparation_ticket_text.h"

#include <QtCore/QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Settled journal entries and completed intents older than this are dropped on the next write,
// so a busy kitchen's documents stay small.
constexpr qint64 kSettledRetentionDays = 30;

bool jobSettled(const PreparationPrintJob &job)
{
    return job.status != PreparationPrintStatus::preparing &&
           job.status != PreparationPrintStatus::sending;
}

} // namespace

QString preparationFailureText(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RestaurantOrderStateError &state) {
        return QString::fromUtf8(state.what());
    } catch (const PreparationPrinterStateError &state) {
        return u"Bad state: "_s + QString::fromUtf8(state.what());
    } catch (const std::invalid_argument &argument) {
        return u"Invalid argument(s): "_s + QString::fromUtf8(argument.what());
    } catch (...) {
        return describe(failure);
    }
}

RestaurantPreparationPrintService::RestaurantPreparationPrintService(
    RestaurantPreparationPrintSetup setup)
    : m_setup(std::move(setup))
{}

QString RestaurantPreparationPrintService::restaurantIdOrThrow() const
{
    const std::optional<QString> id = m_setup.restaurantId ? m_setup.restaurantId() : std::nullopt;
    if (!id || id->isEmpty())
        throw RestaurantOrderStateError(
            u"Select a restaurant before printing preparation tickets."_s);
    return *id;
}

void RestaurantPreparationPrintService::ensureRestaurant(const QString &restaurantId) const
{
    const std::optional<QString> id = m_setup.restaurantId ? m_setup.restaurantId() : std::nullopt;
    if (!id || *id != restaurantId)
        throw RestaurantOrderStateError(
            u"The selected restaurant changed. The preparation print was stopped."_s);
}

QCoro::Task<QList<PreparationPrinterDestination>> RestaurantPreparationPrintService::configuration()
{
    const auto self = shared_from_this();
    const QString restaurantId = restaurantIdOrThrow();
    auto reading = m_setup.database->cacheDao().get(
        cache_keys::restaurantPrintProfilePreparation(restaurantId));
    const std::optional<QString> text = co_await std::move(reading);
    ensureRestaurant(restaurantId);
    co_return preparationDestinationsFromDocument(text);
}

QCoro::Task<QList<PreparationPrintJob>>
RestaurantPreparationPrintService::readJobs(QString restaurantId)
{
    const auto self = shared_from_this();
    auto reading =
        m_setup.database->cacheDao().get(cache_keys::restaurantPrintJobsPreparation(restaurantId));
    co_return preparationJobsFromDocument(co_await std::move(reading));
}

QCoro::Task<> RestaurantPreparationPrintService::writeJobs(QString restaurantId,
                                                           QList<PreparationPrintJob> jobs)
{
    const auto self = shared_from_this();
    const QDateTime cutoff = m_setup.clock->now().addDays(-kSettledRetentionDays);
    jobs.removeIf([&](const PreparationPrintJob &job) {
        return jobSettled(job) && job.createdAt.isValid() && job.createdAt < cutoff;
    });
    auto writing = m_setup.database->cacheDao().set(
        cache_keys::restaurantPrintJobsPreparation(restaurantId), preparationJobsDocument(jobs));
    co_await std::move(writing);
}

QCoro::Task<> RestaurantPreparationPrintService::replaceJob(QString restaurantId,
                                                            PreparationPrintJob job,
                                                            bool alreadySaved)
{
    const auto self = shared_from_this();
    auto reading = readJobs(restaurantId);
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
    auto writing = writeJobs(restaurantId, std::move(jobs));
    co_await std::move(writing);
}

QCoro::Task<PreparationPrintJob>
RestaurantPreparationPrintService::dispatch(QString restaurantId, PreparationPrintJob job,
                                            bool alreadySaved)
{
    const auto self = shared_from_this();
    if (!job.destination)
        co_return job;
    bool writeBegun = false;
    std::optional<PreparationTransferOutcome> outcome;
    try {
        ensureRestaurant(restaurantId);
        job = job.copyWith(PreparationPrintStatus::sending);
        auto storing = replaceJob(restaurantId, job, alreadySaved);
        co_await std::move(storing);
        // A stored destination is checked here, not when the journal is read, so one bad
        // record never keeps the rest of the journal from printing.
        job.destination->validate();
        const QString text =
            formatPreparationTicket(job, job.destination->paperWidth, *m_setup.clock);
        const QByteArray bytes = preparationTicketBytes(text, *job.destination);
        ensureRestaurant(restaurantId);
        auto sending =
            m_setup.transport->send(*job.destination, bytes, [&writeBegun] { writeBegun = true; });
        co_await std::move(sending);
        outcome = preparationTransferSucceeded();
    } catch (...) {
        outcome =
            preparationTransferFailed(writeBegun, preparationFailureText(std::current_exception()));
    }
    job = job.copyWith(outcome->status, outcome->message);
    auto storing = replaceJob(restaurantId, job, true);
    co_await std::move(storing);
    co_return job;
}

QCoro::Task<QList<PreparationPrintJob>> RestaurantPreparationPrintService::history()
{
    const auto self = shared_from_this();
    const QString restaurantId = restaurantIdOrThrow();
    auto reading = readJobs(restaurantId);
    QList<PreparationPrintJob> jobs = co_await std::move(reading);
    ensureRestaurant(restaurantId);
    if (!m_printing) {
        bool changed = false;
        for (PreparationPrintJob &job : jobs) {
            if (job.status != PreparationPrintStatus::sending)
                continue;
            job = job.copyWith(
                PreparationPrintStatus::uncertain,
                u"The app stopped during transfer. Check physical output before any reprint."_s);
            changed = true;
        }
        if (changed) {
            auto writing = writeJobs(restaurantId, jobs);
            co_await std::move(writing);
        }
    }
    std::reverse(jobs.begin(), jobs.end());
    co_return jobs;
}

void RestaurantPreparationPrintService::setOrderError(const QString &orderId,
                                                      std::optional<QString> text)
{
    if (!m_setup.orderErrors || !m_setup.setOrderErrors)
        return;
    QMap<QString, QString> next = m_setup.orderErrors();
    next.remove(orderId);
    if (text)
        next.insert(orderId, *text);
    m_setup.setOrderErrors(std::move(next));
}

bool RestaurantPreparationPrintService::paperless(const QList<KitchenStationModel> &stations)
{
    return std::all_of(stations.begin(), stations.end(),
                       [](const KitchenStationModel &station) { return station.showsOnKds(); });
}

QString RestaurantPreparationPrintService::newPreparationReprintId()
{
    return u"prep-reprint-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace kelvra

// ---- to be built -------------------------------------------------------------------------
namespace kelvra {

QCoro::Task<PreparationPrintBatchResult>
RestaurantPreparationPrintService::printOrder(QList<RestaurantOrderItemModel>, PreparationPrintKind,
                                              bool, RestaurantOrderModel, QMap<QString, QString>,
                                              QList<KitchenStationModel>)
{
    throw std::logic_error("printOrder");
    co_return {};
}

QCoro::Task<PreparationStationRouting>
RestaurantPreparationPrintService::resolveServerStations(QList<RestaurantOrderItemModel>, bool,
                                                         RestaurantOrderModel)
{
    throw std::logic_error("resolveServerStations");
    co_return {};
}

QString RestaurantPreparationPrintService::lineFingerprint(const RestaurantOrderItemModel &)
{
    return {};
}

QCoro::Task<bool> RestaurantPreparationPrintService::testConnection(PreparationPrinterDestination)
{
    throw std::logic_error("testConnection");
    co_return false;
}

QCoro::Task<>
RestaurantPreparationPrintService::saveConfiguration(QList<PreparationPrinterDestination>)
{
    throw std::logic_error("saveConfiguration");
    co_return;
}

QCoro::Task<PreparationPrintJob> RestaurantPreparationPrintService::reprintJob(QString, bool)
{
    throw std::logic_error("reprintJob");
    co_return {};
}

} // namespace kelvra
