#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/api/restaurant/kitchen_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/utils/clock.h"
#include "services/printing/restaurant/preparation_print_transport.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QUuid>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The two modes a kitchen display serves; a snapshot made only of them prints nothing.
bool preparationStationOnDisplay(const KitchenStationModel &station)
{
    return station.outputMode() == u"kds_only"_s || station.outputMode() == u"kds_and_printer"_s;
}

void ensurePreparationRestaurant(const std::function<std::optional<QString>()> &selected,
                                 const QString &restaurantId)
{
    const std::optional<QString> id = selected ? selected() : std::nullopt;
    if (!id || *id != restaurantId)
        throw RestaurantOrderStateError(
            u"The selected restaurant changed. The preparation print was stopped."_s);
}

} // namespace

RestaurantPreparationPrintService::RestaurantPreparationPrintService(
    RestaurantPreparationPrintSetup setup)
    : m_setup(std::move(setup))
    , m_journal(std::make_shared<PreparationPrintJournal>(m_setup.database, m_setup.clock))
    , m_dispatcher(std::make_shared<PreparationPrintDispatcher>(
          m_journal, m_setup.transport, m_setup.clock,
          [selected = m_setup.restaurantId](const QString &restaurantId) {
              ensurePreparationRestaurant(selected, restaurantId);
          }))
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
    ensurePreparationRestaurant(m_setup.restaurantId, restaurantId);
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

QCoro::Task<QList<PreparationPrintJob>> RestaurantPreparationPrintService::history()
{
    const auto self = shared_from_this();
    const QString restaurantId = restaurantIdOrThrow();
    auto reading = m_journal->read(restaurantId);
    QList<PreparationPrintJob> jobs = co_await std::move(reading);
    ensureRestaurant(restaurantId);
    const QDateTime now = m_setup.clock->now();
    if (!m_printing) {
        QList<PreparationPrintJob> changed;
        for (PreparationPrintJob &job : jobs) {
            if (job.status != PreparationPrintStatus::sending)
                continue;
            job = *preparationJobLeftUnsettled(job, now);
            changed << job;
        }
        if (!changed.isEmpty()) {
            auto writing = m_journal->write(restaurantId, changed);
            co_await std::move(writing);
        }
    }
    // Shown, not stored: written as uncertain it would be past the keeping age and dropped.
    for (PreparationPrintJob &job : jobs)
        if (job.status == PreparationPrintStatus::preparing)
            if (std::optional<PreparationPrintJob> left = preparationJobLeftUnsettled(job, now))
                job = std::move(*left);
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

QCoro::Task<PreparationPrintBatchResult> RestaurantPreparationPrintService::printOrder(
    QList<RestaurantOrderItemModel> lines, PreparationPrintKind kind, bool offlineLocalSend,
    RestaurantOrderModel order, QMap<QString, QString> itemToLine,
    QList<KitchenStationModel> stations)
{
    const auto self = shared_from_this();
    if (m_printing)
        throw RestaurantOrderStateError(anotherPrintMessage());
    if (lines.isEmpty())
        throw std::invalid_argument("Select the newly sent items to print.");
    const QString restaurantId = restaurantIdOrThrow();
    if (order.storeId() != restaurantId)
        throw RestaurantOrderStateError(u"The order does not belong to the selected restaurant."_s);
    QSet<QString> lineIds;
    for (const RestaurantOrderItemModel &line : lines) {
        if (line.id().trimmed().isEmpty() || lineIds.contains(line.id()))
            throw std::invalid_argument("Every preparation line must have a stable unique ID.");
        lineIds.insert(line.id());
    }
    for (const RestaurantOrderItemModel &line : lines)
        if (line.orderId() != order.id())
            throw std::invalid_argument("Preparation lines must belong to the submitted order.");

    const PreparationPrintingMark printing(m_printing);
    PreparationSendTickets send;
    send.restaurantId = restaurantId;
    send.order = order;
    send.kind = kind;
    send.itemToLine = std::move(itemToLine);
    for (const KitchenStationModel &station : stations)
        send.stations.insert(station.id(), station);
    ensureRestaurant(restaurantId);
    for (const KitchenStationModel &station : stations)
        if (station.storeId() != restaurantId)
            throw RestaurantOrderStateError(
                u"Station output snapshot belongs to another restaurant."_s);
    PreparationPrintBatchResult result;
    if (std::all_of(stations.cbegin(), stations.cend(), preparationStationOnDisplay))
        co_return result;

    auto configuring = configuration();
    send.destinations = co_await std::move(configuring);
    ensureRestaurant(restaurantId);
    auto routingTask = resolveServerStations(lines, offlineLocalSend, order);
    send.routing = co_await std::move(routingTask);
    const QList<PreparationStationGroup> groups =
        preparationStationGroups(lines, offlineLocalSend, send.routing);

    // A station ticket's id names its order, so the order's entries hold any earlier attempt.
    auto reading = m_journal->ofOrder(restaurantId, order.id());
    const QList<PreparationPrintJob> journal = co_await std::move(reading);
    QHash<QString, PreparationPrintJob> journalled;
    for (const PreparationPrintJob &stored : journal)
        journalled.insert(stored.id, stored);

    for (const PreparationStationGroup &group : groups) {
        std::optional<PreparationPrintJob> made =
            preparationStationJob(group, send, m_setup.clock->now());
        if (!made)
            continue;
        // A station ticket is made once, whatever became of the first attempt.
        if (journalled.contains(made->id)) {
            PreparationPrintJob stored = journalled.value(made->id);
            const QDateTime now = m_setup.clock->now();
            if (stored.status == PreparationPrintStatus::sending) {
                // No other print of this service runs, so a stopped program cut it off during
                // its transfer: it may be on paper. Kept as uncertain, as the activity reads it.
                stored = *preparationJobLeftUnsettled(stored, now);
                auto writing = m_journal->write(restaurantId, {stored});
                co_await std::move(writing);
            } else if (stored.status == PreparationPrintStatus::preparing) {
                if (std::optional<PreparationPrintJob> stale =
                        preparationJobLeftUnsettled(stored, now)) {
                    stored = std::move(*stale);
                } else {
                    // Journalled by a program that stopped before the transfer: nothing can be
                    // on paper yet, so this is its one print.
                    auto sending = m_dispatcher->dispatch(restaurantId, stored, true);
                    const PreparationPrintJob sent = co_await std::move(sending);
                    result.jobs << sent;
                    continue;
                }
            }
            result.jobs << stored;
            result.duplicate = true;
            continue;
        }
        const PreparationPrintJob job = std::move(*made);
        auto writing = m_journal->write(restaurantId, {job});
        co_await std::move(writing);
        if (job.status == PreparationPrintStatus::failed) {
            result.jobs << job;
            continue;
        }
        auto sending = m_dispatcher->dispatch(restaurantId, job);
        const PreparationPrintJob sent = co_await std::move(sending);
        result.jobs << sent;
    }
    co_return result;
}

QCoro::Task<PreparationStationRouting> RestaurantPreparationPrintService::resolveServerStations(
    QList<RestaurantOrderItemModel> lines, bool offlineLocalSend, RestaurantOrderModel order)
{
    const auto self = shared_from_this();
    // An offline line carries its menu station.
    if (offlineLocalSend)
        co_return PreparationStationRouting{};
    QList<KitchenTicketModel> tickets;
    try {
        const std::shared_ptr<KitchenApi> kitchen = m_setup.kitchen();
        auto fetching = kitchen->getTickets();
        tickets = co_await std::move(fetching);
    } catch (...) {
        PreparationStationRouting routing;
        routing.error =
            u"The authoritative kitchen ticket list could not resolve printer routing: "_s +
            preparationFailureText(std::current_exception());
        co_return routing;
    }
    co_return preparationStationRouting(tickets, lines, order.id());
}

QString RestaurantPreparationPrintService::lineFingerprint(const RestaurantOrderItemModel &line)
{
    return preparationLineFingerprint(line);
}

QCoro::Task<bool>
RestaurantPreparationPrintService::testConnection(PreparationPrinterDestination destination)
{
    const auto self = shared_from_this();
    destination.validate();
    const QString restaurantId = restaurantIdOrThrow();
    auto probing = m_setup.transport->probe(destination);
    co_await std::move(probing);
    ensureRestaurant(restaurantId);
    co_return true;
}

QCoro::Task<> RestaurantPreparationPrintService::saveConfiguration(
    QList<PreparationPrinterDestination> destinations)
{
    const auto self = shared_from_this();
    // Every entry is checked before anything is written.
    QSet<QString> stationIds;
    for (const PreparationPrinterDestination &destination : destinations) {
        destination.validate();
        if (stationIds.contains(destination.stationId))
            throw std::invalid_argument("A station can have only one preparation printer.");
        stationIds.insert(destination.stationId);
    }
    const QString restaurantId = restaurantIdOrThrow();
    auto writing = m_setup.database->cacheDao().set(
        cache_keys::restaurantPrintProfilePreparation(restaurantId),
        preparationDestinationsDocument(destinations));
    co_await std::move(writing);
    ensureRestaurant(restaurantId);
}

QCoro::Task<PreparationPrintJob>
RestaurantPreparationPrintService::reprintJob(QString orderId, QString jobId,
                                              bool acknowledgeDuplicate)
{
    const auto self = shared_from_this();
    if (m_printing)
        throw RestaurantOrderStateError(anotherPrintMessage());
    const QString restaurantId = restaurantIdOrThrow();
    // Held until the copy's dispatch has ended, so no other print writes the journal meanwhile.
    const PreparationPrintingMark printing(m_printing);

    auto reading = m_journal->job(restaurantId, orderId, jobId);
    const std::optional<PreparationPrintJob> found = co_await std::move(reading);
    ensureRestaurant(restaurantId);
    if (!found)
        throw RestaurantOrderStateError(u"Preparation print job not found."_s);
    // As the print activity showed it: an entry left preparing too long ago is uncertain.
    const PreparationPrintJob original =
        found->status == PreparationPrintStatus::preparing
            ? preparationJobLeftUnsettled(*found, m_setup.clock->now()).value_or(*found)
            : *found;

    // The station's output mode as the server has it now.
    const std::shared_ptr<KitchenApi> kitchen = m_setup.kitchen();
    auto fetching = kitchen->getStations();
    const QList<KitchenStationModel> stations = co_await std::move(fetching);
    ensureRestaurant(restaurantId);
    QHash<QString, KitchenStationModel> stationsById;
    for (const KitchenStationModel &station : stations) {
        if (station.storeId() != restaurantId)
            throw RestaurantOrderStateError(
                u"Station output settings belong to another restaurant."_s);
        stationsById.insert(station.id(), station);
    }
    const bool fromDisplay = original.id.startsWith(u"kds-"_s);
    const std::optional<KitchenStationModel> station =
        original.stationId && stationsById.contains(*original.stationId)
            ? std::optional(stationsById.value(*original.stationId))
            : std::nullopt;
    if (!station || station->showsOnKds() != fromDisplay)
        throw RestaurantOrderStateError(u"Paper printing is disabled for this station. Enable it "
                                        u"in station output settings before reprinting."_s);

    std::optional<PreparationPrinterDestination> destination = original.destination;
    if (!destination) {
        auto configuring = configuration();
        const QList<PreparationPrinterDestination> configured = co_await std::move(configuring);
        ensureRestaurant(restaurantId);
        for (const PreparationPrinterDestination &candidate : configured) {
            if (candidate.stationId == *original.stationId) {
                destination = candidate;
                break;
            }
        }
    }
    if (!destination)
        throw RestaurantOrderStateError(
            u"No printer is currently configured for this server station."_s);
    // A stored destination is only checked now: reading the journal takes it as it was kept.
    destination->validate();

    if ((original.status == PreparationPrintStatus::submitted ||
         original.status == PreparationPrintStatus::uncertain) &&
        !acknowledgeDuplicate)
        throw RestaurantOrderStateError(
            u"Confirm that this may print a duplicate before reprinting."_s);
    if (original.status != PreparationPrintStatus::failed &&
        original.status != PreparationPrintStatus::submitted &&
        original.status != PreparationPrintStatus::uncertain)
        throw RestaurantOrderStateError(u"This preparation print job cannot be retried yet."_s);

    const QString copyId =
        fromDisplay ? u"kds-"_s + newPreparationReprintId() : newPreparationReprintId();
    const PreparationPrintJob copy = preparationReprint(
        original, *destination, acknowledgeDuplicate, copyId, m_setup.clock->now());
    auto writing = m_journal->write(restaurantId, {copy});
    co_await std::move(writing);
    auto sending = m_dispatcher->dispatch(restaurantId, copy, true);
    const PreparationPrintJob sent = co_await std::move(sending);
    co_return sent;
}

} // namespace kelvra
