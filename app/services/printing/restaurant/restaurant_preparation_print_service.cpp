#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/api/restaurant/kitchen_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "services/printing/restaurant/preparation_ticket_text.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QUuid>

#include <algorithm>
#include <stdexcept>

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

// The service's one-print-at-a-time mark for a scope: set on entry, cleared on every way out
// (a failure, a refusal, the task being dropped).
class PreparationPrintingMark {
public:
    explicit PreparationPrintingMark(bool &printing)
        : m_printing(printing)
    {
        m_printing = true;
    }
    ~PreparationPrintingMark() { m_printing = false; }
    PreparationPrintingMark(const PreparationPrintingMark &) = delete;
    PreparationPrintingMark &operator=(const PreparationPrintingMark &) = delete;

private:
    bool &m_printing;
};

// The two modes a kitchen display serves; a snapshot made only of them prints nothing.
bool preparationStationOnDisplay(const KitchenStationModel &station)
{
    return station.outputMode() == u"kds_only"_s || station.outputMode() == u"kds_and_printer"_s;
}

QString preparationFourDecimals(double value)
{
    return QString::number(value, 'f', 4);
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
    std::optional<QString> text = co_await std::move(reading);
    if (m_journal && m_journal->restaurantId == restaurantId && m_journal->text == text) {
        QList<PreparationPrintJob> decoded = m_journal->jobs;
        co_return decoded;
    }
    QList<PreparationPrintJob> jobs = preparationJobsFromDocument(text);
    m_journal = DecodedJournal{restaurantId, std::move(text), jobs};
    co_return jobs;
}

QCoro::Task<> RestaurantPreparationPrintService::writeJobs(QString restaurantId,
                                                           QList<PreparationPrintJob> jobs)
{
    const auto self = shared_from_this();
    const QDateTime cutoff = m_setup.clock->now().addDays(-kSettledRetentionDays);
    jobs.removeIf([&](const PreparationPrintJob &job) {
        return jobSettled(job) && job.createdAt.isValid() && job.createdAt < cutoff;
    });
    QString text = preparationJobsDocument(jobs);
    m_journal.reset();
    auto writing = m_setup.database->cacheDao().set(
        cache_keys::restaurantPrintJobsPreparation(restaurantId), text);
    co_await std::move(writing);
    m_journal = DecodedJournal{restaurantId, std::move(text), std::move(jobs)};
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
    QHash<QString, KitchenStationModel> stationsById;
    for (const KitchenStationModel &station : stations)
        stationsById.insert(station.id(), station);
    ensureRestaurant(restaurantId);
    for (const KitchenStationModel &station : stations)
        if (station.storeId() != restaurantId)
            throw RestaurantOrderStateError(
                u"Station output snapshot belongs to another restaurant."_s);
    PreparationPrintBatchResult result;
    if (std::all_of(stations.cbegin(), stations.cend(), preparationStationOnDisplay))
        co_return result;

    auto configuring = configuration();
    const QList<PreparationPrinterDestination> destinations = co_await std::move(configuring);
    ensureRestaurant(restaurantId);
    auto routingTask = resolveServerStations(lines, offlineLocalSend, order);
    const PreparationStationRouting routing = co_await std::move(routingTask);

    // Stations in the order the lines first name them; lines without one under "".
    QStringList groupKeys;
    QHash<QString, QList<RestaurantOrderItemModel>> groups;
    for (const RestaurantOrderItemModel &line : lines) {
        const QString key = offlineLocalSend ? line.prepStationId().value_or(QString())
                                             : routing.stationByLine.value(line.id());
        if (!groups.contains(key))
            groupKeys << key;
        groups[key] << line;
    }

    auto reading = readJobs(restaurantId);
    QList<PreparationPrintJob> journal = co_await std::move(reading);
    QHash<QString, PreparationPrintJob> journalled;
    for (const PreparationPrintJob &stored : journal)
        journalled.insert(stored.id, stored);

    for (qsizetype g = 0; g < groupKeys.size(); ++g) {
        const QString key = groupKeys.at(g);
        const std::optional<KitchenStationModel> station =
            stationsById.contains(key) ? std::optional(stationsById.value(key)) : std::nullopt;
        if (station && station->showsOnKds())
            continue;
        std::optional<PreparationPrinterDestination> destination;
        for (const PreparationPrinterDestination &configured : destinations) {
            if (configured.stationId == key) {
                destination = configured;
                break;
            }
        }

        const QList<RestaurantOrderItemModel> groupLines = groups.value(key);
        QStringList recordedIds;
        QList<PreparationPrintItem> items;
        for (const RestaurantOrderItemModel &line : groupLines) {
            const QString recordedId = itemToLine.value(line.id(), line.id());
            recordedIds << recordedId;
            PreparationPrintItem item;
            item.id = recordedId;
            item.name = line.menuItemName();
            item.quantity = line.quantity();
            item.notes = line.notes();
            const QList<OrderItemModifier> modifiers = line.modifiers();
            for (const OrderItemModifier &modifier : modifiers)
                item.modifiers << PreparationPrintModifier{modifier.name(), modifier.quantity()};
            items << std::move(item);
        }
        const QString jobId = stablePreparationJobId(recordedIds, kind, order.id(), restaurantId,
                                                     key.isEmpty() ? u"unassigned"_s : key);
        // A station ticket is made once, whatever became of the first attempt.
        if (journalled.contains(jobId)) {
            result.jobs << journalled.value(jobId);
            result.duplicate = true;
            continue;
        }

        PreparationPrintJob job;
        job.id = jobId;
        job.restaurantId = restaurantId;
        job.orderId = order.id();
        job.orderNumber = order.orderNumber();
        job.kind = kind;
        std::sort(recordedIds.begin(), recordedIds.end());
        job.lineIds = recordedIds;
        job.items = items;
        job.ticketNotes = order.notes();
        job.createdAt = m_setup.clock->now();
        if (!key.isEmpty())
            job.stationId = key;
        if (station && !station->name().isEmpty())
            job.stationName = station->name();
        else if (destination)
            job.stationName = destination->stationName;
        job.destination = destination;
        job.status = station && destination ? PreparationPrintStatus::preparing
                                            : PreparationPrintStatus::failed;
        if (!key.isEmpty() && !station)
            job.message = u"Output settings for preparation station \""_s + key +
                          u"\" are unavailable. Refresh station settings before printing."_s;
        else if (destination)
            job.message.reset();
        else if (!key.isEmpty())
            job.message = u"Paper printing is enabled for "_s +
                          (station->name().isEmpty() ? key : station->name()) +
                          u", but no printer is assigned on this register. Open Printers to "
                          u"configure it."_s;
        else
            job.message = routing.error.value_or(
                u"No server/catalog preparation station is assigned to these lines."_s);

        journal.append(job);
        auto writing = writeJobs(restaurantId, journal);
        co_await std::move(writing);
        if (job.status == PreparationPrintStatus::failed) {
            result.jobs << job;
            continue;
        }
        auto sending = dispatch(restaurantId, job);
        const PreparationPrintJob sent = co_await std::move(sending);
        // The next write keeps the outcome, not the preparing entry.
        for (PreparationPrintJob &entry : journal)
            if (entry.id == sent.id)
                entry = sent;
        result.jobs << sent;
    }
    co_return result;
}

QCoro::Task<PreparationStationRouting> RestaurantPreparationPrintService::resolveServerStations(
    QList<RestaurantOrderItemModel> lines, bool offlineLocalSend, RestaurantOrderModel order)
{
    const auto self = shared_from_this();
    PreparationStationRouting routing;
    // An offline line carries its menu station.
    if (offlineLocalSend)
        co_return routing;
    QList<KitchenTicketModel> tickets;
    try {
        const std::shared_ptr<KitchenApi> kitchen = m_setup.kitchen();
        auto fetching = kitchen->getTickets();
        tickets = co_await std::move(fetching);
    } catch (...) {
        routing.error =
            u"The authoritative kitchen ticket list could not resolve printer routing: "_s +
            preparationFailureText(std::current_exception());
        co_return routing;
    }
    QStringList conflicts;
    for (const KitchenTicketModel &ticket : tickets) {
        if (ticket.orderId() != order.id() || ticket.stationId().isEmpty())
            continue;
        const QList<KitchenTicketItemModel> ticketItems = ticket.items();
        for (const KitchenTicketItemModel &item : ticketItems) {
            const QString itemId = item.orderItemId();
            if (itemId.isEmpty())
                continue;
            const auto known = routing.stationByLine.constFind(itemId);
            if (known != routing.stationByLine.cend() && *known != ticket.stationId()) {
                if (!conflicts.contains(itemId))
                    conflicts << itemId;
            } else {
                routing.stationByLine.insert(itemId, ticket.stationId());
            }
        }
    }
    for (const QString &itemId : conflicts)
        routing.stationByLine.remove(itemId);
    QStringList unresolved;
    for (const RestaurantOrderItemModel &line : lines)
        if (!routing.stationByLine.contains(line.id()) && !unresolved.contains(line.id()))
            unresolved << line.id();
    for (const QString &itemId : conflicts)
        if (!unresolved.contains(itemId))
            unresolved << itemId;
    if (!unresolved.isEmpty())
        routing.error =
            u"Authoritative kitchen tickets did not resolve a unique station for line(s): "_s +
            unresolved.join(u", "_s) + u'.';
    co_return routing;
}

QString RestaurantPreparationPrintService::lineFingerprint(const RestaurantOrderItemModel &line)
{
    struct ModifierPart {
        QString sortText;
        Json values;
    };
    QList<ModifierPart> modifiers;
    const QList<OrderItemModifier> chosen = line.modifiers();
    for (const OrderItemModifier &modifier : chosen) {
        const QString price = preparationFourDecimals(modifier.price());
        const QString sortText =
            QStringList{modifier.id(), modifier.name(), QString::number(modifier.quantity()), price}
                .join(u'|');
        modifiers << ModifierPart{
            sortText, Json::array({modifier.id().toStdString(), modifier.name().toStdString(),
                                   modifier.quantity(), price.toStdString()})};
    }
    std::stable_sort(
        modifiers.begin(), modifiers.end(),
        [](const ModifierPart &a, const ModifierPart &b) { return a.sortText < b.sortText; });
    Json modifierList = Json::array();
    for (const ModifierPart &modifier : modifiers)
        modifierList.push_back(modifier.values);
    const Json parts =
        Json::array({line.menuItemId().toStdString(), line.quantity(),
                     preparationFourDecimals(line.unitPrice()).toStdString(),
                     line.notes().value_or(QString()).trimmed().toStdString(), modifierList});
    return QString::fromUtf8(json::dump(parts));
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
RestaurantPreparationPrintService::reprintJob(QString jobId, bool acknowledgeDuplicate)
{
    const auto self = shared_from_this();
    if (m_printing)
        throw RestaurantOrderStateError(anotherPrintMessage());
    const QString restaurantId = restaurantIdOrThrow();
    // Held until the copy's dispatch has ended, so no other print writes the journal meanwhile.
    const PreparationPrintingMark printing(m_printing);

    auto reading = readJobs(restaurantId);
    QList<PreparationPrintJob> journal = co_await std::move(reading);
    ensureRestaurant(restaurantId);
    const auto found =
        std::find_if(journal.cbegin(), journal.cend(),
                     [&](const PreparationPrintJob &job) { return job.id == jobId; });
    if (found == journal.cend())
        throw RestaurantOrderStateError(u"Preparation print job not found."_s);
    const PreparationPrintJob original = *found;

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

    PreparationPrintJob copy;
    copy.id = fromDisplay ? u"kds-"_s + newPreparationReprintId() : newPreparationReprintId();
    copy.restaurantId = original.restaurantId;
    copy.orderId = original.orderId;
    copy.orderNumber = original.orderNumber;
    copy.kind = original.kind;
    copy.lineIds = original.lineIds;
    copy.items = original.items;
    copy.ticketNotes = original.ticketNotes;
    copy.stationId = original.stationId;
    copy.stationName = original.stationName;
    copy.createdAt = m_setup.clock->now();
    copy.status = PreparationPrintStatus::preparing;
    copy.destination = destination;
    copy.isReprint = true;
    copy.parentJobId = original.id;
    copy.message = acknowledgeDuplicate
                       ? u"Manual reprint; duplicate output was acknowledged."_s
                       : u"Manual retry after a failure before printer transfer."_s;

    journal.append(copy);
    auto writing = writeJobs(restaurantId, journal);
    co_await std::move(writing);
    auto sending = dispatch(restaurantId, copy, true);
    const PreparationPrintJob sent = co_await std::move(sending);
    co_return sent;
}

} // namespace kelvra
