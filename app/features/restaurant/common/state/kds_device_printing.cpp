#include "features/restaurant/common/state/kds_device_printing.h"

#include "data/api/restaurant/kitchen_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/json.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kKdsPrinterOnlyMode = u"printer_only"_s;

// The ticket as the pass may print it: baseline lines and voided lines left out. A voided line
// has nothing to make, and a ticket of voided lines alone has nothing to print.
KitchenTicketModel kdsCandidateTicket(const KitchenTicketModel &ticket,
                                      const QSet<QString> &baseline)
{
    QList<KitchenTicketItemModel> items;
    for (const KitchenTicketItemModel &item : ticket.items()) {
        if (!item.isVoided() && !baseline.contains(KdsDevicePrinting::lineKey(ticket, item)))
            items.append(item);
    }
    KitchenTicketModel::Changes changes;
    changes.items = std::move(items);
    return ticket.copyWith(changes);
}

// The ticket's station, id and lines: what one journal job of a pass stands for.
QString kdsPrintedTicketKey(const KitchenTicketModel &candidate)
{
    QStringList parts{candidate.stationId(), candidate.id()};
    for (const KitchenTicketItemModel &item : candidate.items())
        parts << item.id();
    return parts.join(QChar(0x1f));
}

bool kdsTicketWaiting(const KitchenTicketModel &ticket)
{
    return ticket.status() == KitchenTicketStatus::newTicket ||
           ticket.status() == KitchenTicketStatus::inProgress ||
           ticket.status() == KitchenTicketStatus::ready;
}

std::optional<PreparationPrinterDestination>
kdsDestinationFor(const QList<PreparationPrinterDestination> &destinations,
                  const QString &stationId)
{
    for (const PreparationPrinterDestination &destination : destinations) {
        if (destination.stationId == stationId)
            return destination;
    }
    return std::nullopt;
}

// Store and backend: a change of either makes a new holder.
struct KdsPrintingScope {
    QString storeId;
    std::optional<StoreBackend> backend;
    bool operator==(const KdsPrintingScope &) const = default;
};

KdsPrintingScope kdsPrintingScopeOf(const AuthState &auth)
{
    return {auth.selectedStore() ? auth.selectedStore()->id() : QString(),
            auth.selectedStoreBackend()};
}

} // namespace

KdsDevicePrinting::KdsDevicePrinting(KdsDevicePrintingSetup setup)
    : Notifier<KdsDevicePrintState>(KdsDevicePrintState())
    , m_setup(std::move(setup))
{}

QString KdsDevicePrinting::failureText(std::exception_ptr failure)
{
    return preparationFailureText(std::move(failure));
}

QString KdsDevicePrinting::lineKey(const KitchenTicketModel &ticket,
                                   const KitchenTicketItemModel &item)
{
    const Json key = Json::array({ticket.id().toStdString(), item.id().toStdString()});
    return QString::fromUtf8(json::dump(key));
}

void KdsDevicePrinting::guard(const LifeToken &life) const
{
    // `this` is read only once the token says it still exists.
    if (!life || m_disposed || m_setup.restaurantId.isEmpty() || !m_setup.selectedStoreId ||
        m_setup.selectedStoreId() != m_setup.restaurantId)
        throw RestaurantOrderStateError(restaurantChangedMessage());
}

void KdsDevicePrinting::publishBusy()
{
    setState(KdsDevicePrintState(state().enabledStationIds(), true));
}

QCoro::Task<> KdsDevicePrinting::load()
{
    const LifeToken life = lifeToken();
    auto loading = m_loading.run([this] { return readProfile(); });
    co_await std::move(loading);
    guard(life);
}

QCoro::Task<> KdsDevicePrinting::readProfile()
{
    const LifeToken life = lifeToken();
    guard(life);
    if (m_loaded)
        co_return;
    const auto database = m_setup.database;
    auto reading = database->cacheDao().get(cache_keys::restaurantPrintProfileKds(restaurantId()));
    const std::optional<QString> text = co_await std::move(reading);
    guard(life);

    QSet<QString> enabled;
    QMap<QString, QSet<QString>> baselines;
    if (text) {
        const Json profile = json::parse(*text);
        if (!profile.is_object())
            throw FormatException(u"Saved KDS printing settings are invalid."_s);
        for (const auto &[stationId, entry] : profile.items()) {
            const QString station = QString::fromStdString(stationId);
            if (!entry.is_object() || !entry.contains("baseline") || !entry["baseline"].is_array())
                throw FormatException(u"Saved KDS printing settings are invalid."_s);
            if (entry.contains("enabled") && entry["enabled"] == Json(true))
                enabled.insert(station);
            QSet<QString> keys;
            for (const Json &key : entry["baseline"]) {
                if (!key.is_string())
                    throw FormatException(u"Saved KDS printing settings are invalid."_s);
                keys.insert(QString::fromStdString(key.get<std::string>()));
            }
            baselines.insert(station, std::move(keys));
        }
    }
    m_baselines = std::move(baselines);
    m_loaded = true;
    setState(KdsDevicePrintState(std::move(enabled), false));
}

QCoro::Task<> KdsDevicePrinting::save(QSet<QString> enabled)
{
    const LifeToken life = lifeToken();
    guard(life);
    Json profile = Json::object();
    for (auto at = m_baselines.cbegin(); at != m_baselines.cend(); ++at) {
        QStringList keys(at.value().cbegin(), at.value().cend());
        keys.sort();
        Json baseline = Json::array();
        for (const QString &key : keys)
            baseline.push_back(key.toStdString());
        profile[at.key().toStdString()] =
            Json{{"enabled", enabled.contains(at.key())}, {"baseline", std::move(baseline)}};
    }
    const auto database = m_setup.database;
    auto writing = database->cacheDao().set(cache_keys::restaurantPrintProfileKds(restaurantId()),
                                            QString::fromUtf8(json::dump(profile)));
    co_await std::move(writing);
    guard(life);
    setState(KdsDevicePrintState(std::move(enabled), false));
}

QCoro::Task<> KdsDevicePrinting::process(QList<KitchenStationModel> stations,
                                         QList<KitchenTicketModel> tickets)
{
    std::optional<BusyFlag::Guard> running = m_processing.tryAcquire();
    if (!running)
        co_return;
    const LifeToken life = lifeToken();
    std::exception_ptr failure;
    try {
        auto loading = load();
        co_await std::move(loading);
        if (state().busy() || state().enabledStationIds().isEmpty())
            co_return;
        publishBusy();
        const auto printing = m_setup.printing();
        auto reading = printing->configuration();
        const QList<PreparationPrinterDestination> destinations = co_await std::move(reading);
        guard(life);

        QStringList notes;
        const auto note = [&notes](const QString &text) {
            if (!notes.contains(text))
                notes << text;
        };
        for (const KitchenTicketModel &ticket : tickets) {
            const KitchenTicketModel candidate =
                kdsCandidateTicket(ticket, m_baselines.value(ticket.stationId()));
            const auto station = std::find_if(
                stations.cbegin(), stations.cend(),
                [&](const KitchenStationModel &known) { return known.id() == ticket.stationId(); });
            if (station == stations.cend() || !station->isActive() ||
                station->outputMode() == kKdsPrinterOnlyMode ||
                station->storeId() != restaurantId() ||
                !state().enabledStationIds().contains(station->id()))
                continue;
            if (!kdsTicketWaiting(ticket) || candidate.items().isEmpty())
                continue;
            const std::optional<PreparationPrinterDestination> destination =
                kdsDestinationFor(destinations, station->id());
            if (!destination) {
                note(u"No preparation printer is assigned to "_s + station->name() +
                     u" on this KDS device."_s);
                continue;
            }
            // A ticket this holder saw taken by the printer needs no journal read at each poll.
            const QString printedKey = kdsPrintedTicketKey(candidate);
            if (m_submitted.contains(printedKey))
                continue;
            guard(life);
            const QString stationId = station->id();
            auto allowed = [this, life, stationId] {
                return life && !m_disposed && state().enabledStationIds().contains(stationId);
            };
            auto sending = printing->printKdsTicket(candidate, *destination, std::move(allowed));
            const PreparationPrintJob job = co_await std::move(sending);
            guard(life);
            if (job.status == PreparationPrintStatus::submitted)
                m_submitted.insert(printedKey);
            else
                note(job.message.value_or(u"Ticket printing needs attention."_s));
        }
        setState(KdsDevicePrintState(state().enabledStationIds(), false,
                                     notes.isEmpty() ? std::nullopt
                                                     : std::optional<QString>(notes.join(u'\n'))));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && life)
        setState(KdsDevicePrintState(state().enabledStationIds(), false, failureText(failure)));
}

QCoro::Task<> KdsDevicePrinting::setEnabled(KitchenStationModel station, bool enabled)
{
    std::optional<BusyFlag::Guard> running = m_processing.tryAcquire();
    if (!running)
        throw RestaurantOrderStateError(waitMessage());
    const LifeToken life = lifeToken();
    std::exception_ptr failure;
    try {
        auto loading = load();
        co_await std::move(loading);
        if (station.storeId() != restaurantId() || station.outputMode() == kKdsPrinterOnlyMode)
            throw RestaurantOrderStateError(u"Choose a KDS station in the selected restaurant."_s);
        publishBusy();
        QSet<QString> next = state().enabledStationIds();
        if (enabled) {
            const auto printing = m_setup.printing();
            auto reading = printing->configuration();
            const QList<PreparationPrinterDestination> destinations = co_await std::move(reading);
            guard(life);
            if (!kdsDestinationFor(destinations, station.id()))
                throw RestaurantOrderStateError(u"Configure and save a preparation printer for "_s +
                                                station.name() + u" on this device first."_s);
            const auto kitchen = m_setup.kitchen();
            auto fetching = kitchen->getTicketsByStation(station.id());
            const QList<KitchenTicketModel> waiting = co_await std::move(fetching);
            guard(life);
            QSet<QString> keys;
            for (const KitchenTicketModel &ticket : waiting) {
                for (const KitchenTicketItemModel &item : ticket.items())
                    keys.insert(lineKey(ticket, item));
            }
            m_baselines.insert(station.id(), std::move(keys));
            next.insert(station.id());
        } else {
            next.remove(station.id());
            if (!m_baselines.contains(station.id()))
                m_baselines.insert(station.id(), {});
        }
        auto saving = save(std::move(next));
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (life)
            setState(KdsDevicePrintState(state().enabledStationIds(), false, failureText(failure)));
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> KdsDevicePrinting::printManually(KitchenTicketModel ticket)
{
    std::optional<BusyFlag::Guard> running = m_processing.tryAcquire();
    if (!running)
        throw RestaurantOrderStateError(waitMessage());
    const LifeToken life = lifeToken();
    std::exception_ptr failure;
    try {
        auto loading = load();
        co_await std::move(loading);
        publishBusy();
        const auto printing = m_setup.printing();
        auto reading = printing->configuration();
        const QList<PreparationPrinterDestination> destinations = co_await std::move(reading);
        guard(life);
        const std::optional<PreparationPrinterDestination> destination =
            kdsDestinationFor(destinations, ticket.stationId());
        if (!destination)
            throw RestaurantOrderStateError(u"Configure a preparation printer for "_s +
                                            ticket.stationName() + u" first."_s);

        // Whatever the printer does with it, the pass must not print these lines again.
        QSet<QString> &baseline = m_baselines[ticket.stationId()];
        for (const KitchenTicketItemModel &item : ticket.items())
            baseline.insert(lineKey(ticket, item));
        auto saving = save(state().enabledStationIds());
        co_await std::move(saving);
        publishBusy();

        auto sending = printing->printKdsTicket(ticket, *destination, {}, true);
        const PreparationPrintJob job = co_await std::move(sending);
        guard(life);
        if (job.status != PreparationPrintStatus::submitted)
            throw RestaurantOrderStateError(
                job.message.value_or(u"Ticket transfer did not complete."_s));
        auto storing = save(state().enabledStationIds());
        co_await std::move(storing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (life)
            setState(KdsDevicePrintState(state().enabledStationIds(), false, failureText(failure)));
        std::rethrow_exception(failure);
    }
}

const NotifierProvider<KdsDevicePrinting> kdsDevicePrintingProvider(
    [](Ref &ref) {
        const KdsPrintingScope scope = ref.watchSelect(sessionContextProvider, kdsPrintingScopeOf);
        ProviderContainer *container = &ref.container();
        KdsDevicePrintingSetup setup;
        setup.restaurantId = scope.storeId;
        setup.selectedStoreId = [container] {
            const AuthState &auth = container->read(sessionContextProvider);
            return auth.selectedStore() ? auth.selectedStore()->id() : QString();
        };
        setup.database = ref.read(databaseProvider);
        setup.printing = [container] {
            return container->read(restaurantPreparationPrintServiceProvider);
        };
        setup.kitchen = [container] { return container->read(kitchenApiProvider); };
        return std::make_shared<KdsDevicePrinting>(std::move(setup));
    },
    ProviderOptions{u"kdsDevicePrintingProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// A pass or switch still running when the store's entries are dropped must not write the
// profile of a store no longer signed in; the profile itself stays on the device.
const StoreScopedForget
    kKdsDevicePrintingForget(ForgetStage::repositories, 6,
                             [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                 if (container->exists(kdsDevicePrintingProvider))
                                     container->notifier(kdsDevicePrintingProvider)->dispose();
                                 co_return;
                             });

} // namespace

} // namespace kelvra
