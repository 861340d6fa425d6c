#include "features/restaurant/settings/state/preparation_setup_controller.h"

#include "data/api/restaurant/kitchen_station_api.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/state/kds_device_printing.h"
#include "features/restaurant/common/state/restaurant_change_signals_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/settings/state/preparation_setup_model.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "services/printing/bluetooth_printer_service.h"
#include "services/printing/printer_queues.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "session/entries/kitchen_station_api_provider.h"
#include "session/entries/restaurant_context_provider.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

PreparationSetupController::PreparationSetupController(ProviderContainer &container)
    : m_container(container)
    , m_restaurantId(selectedRestaurant())
{}

PreparationSetupController::~PreparationSetupController() = default;

std::optional<QString> PreparationSetupController::selectedRestaurant() const
{
    return m_container.read(selectedRestaurantIdProvider);
}

bool PreparationSetupController::restaurantChanged() const
{
    return selectedRestaurant() != m_restaurantId;
}

QSet<QString> PreparationSetupController::kdsPrintingStationIds() const
{
    return m_container.read(kdsDevicePrintingProvider).enabledStationIds();
}

int PreparationSetupController::activeStationCount() const
{
    return static_cast<int>(
        std::count_if(m_state.stations.cbegin(), m_state.stations.cend(),
                      [](const KitchenStationModel &station) { return station.isActive(); }));
}

void PreparationSetupController::guard(const LifeToken &life) const
{
    // `this` is read only while the page lives.
    if (!life || !m_restaurantId || selectedRestaurant() != m_restaurantId)
        throw RestaurantOrderStateError(preparationRestaurantChangedMessage());
}

void PreparationSetupController::changed()
{
    if (m_onChanged)
        m_onChanged();
}

QCoro::Task<> PreparationSetupController::load()
{
    const LifeToken life = lifeToken();
    m_state.loading = true;
    m_state.error.reset();
    changed();
    std::exception_ptr failure;
    QList<KitchenStationModel> stations;
    QList<PreparationPrinterDestination> destinations;
    try {
        guard(life);
        const std::shared_ptr<KitchenStationApi> api = m_container.read(kitchenStationApiProvider);
        auto listing = api->list(true);
        const Json answer = co_await std::move(listing);
        guard(life);
        stations = preparationStationsFromAnswer(answer, *m_restaurantId);
        const std::shared_ptr<RestaurantPreparationPrintService> printing =
            m_container.read(restaurantPreparationPrintServiceProvider);
        auto reading = printing->configuration();
        destinations = co_await std::move(reading);
        guard(life);
        const std::shared_ptr<KdsDevicePrinting> kds =
            m_container.notifier(kdsDevicePrintingProvider);
        auto profile = kds->load();
        co_await std::move(profile);
        guard(life);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    if (failure) {
        m_state.error = preparationSetupMessage(failure);
    } else {
        m_state.stations = std::move(stations);
        m_state.destinations = std::move(destinations);
    }
    m_state.loading = false;
    changed();
}

QCoro::Task<> PreparationSetupController::runAction(std::function<QCoro::Task<>()> step)
{
    const LifeToken life = lifeToken();
    m_state.busy = true;
    m_state.error.reset();
    changed();
    std::exception_ptr failure;
    try {
        guard(life);
        auto running = step();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    if (failure)
        m_state.error = preparationSetupMessage(failure);
    m_state.busy = false;
    changed();
}

QCoro::Task<> PreparationSetupController::refreshOffline()
{
    const LifeToken life = lifeToken();
    guard(life);
    // What was prepared for offline work from the stations is prepared again by its holder.
    m_container.notifier(restaurantSetupChangedProvider)->bump();
    co_return;
}

QCoro::Task<> PreparationSetupController::savePrinter(PreparationPrinterDestination destination)
{
    const LifeToken life = lifeToken();
    guard(life);
    const std::shared_ptr<RestaurantPreparationPrintService> printing =
        m_container.read(restaurantPreparationPrintServiceProvider);
    auto reading = printing->configuration();
    QList<PreparationPrinterDestination> saved = co_await std::move(reading);
    guard(life);
    saved.removeIf([&destination](const PreparationPrinterDestination &entry) {
        return entry.stationId == destination.stationId;
    });
    saved << destination;
    auto writing = printing->saveConfiguration(saved);
    co_await std::move(writing);
    guard(life);
    m_state.destinations = std::move(saved);
    changed();
}

QCoro::Task<> PreparationSetupController::testPrinter(PreparationPrinterDestination destination)
{
    const LifeToken life = lifeToken();
    guard(life);
    // The host and port rules hold before anything is sent.
    destination.validate();
    const std::shared_ptr<RestaurantPreparationPrintService> printing =
        m_container.read(restaurantPreparationPrintServiceProvider);
    auto testing = printing->testConnection(std::move(destination));
    co_await std::move(testing);
    guard(life);
}

QCoro::Task<QList<PreparationKnownPrinter>>
PreparationSetupController::knownPrinters(PreparationPrinterConnection connection)
{
    const LifeToken life = lifeToken();
    guard(life);
    QList<PreparationKnownPrinter> printers;
    if (connection == PreparationPrinterConnection::bluetooth) {
        BluetoothPrinterService bluetooth;
        auto pairing = bluetooth.pairedPrinters();
        const QList<PairedBluetoothPrinter> paired = co_await std::move(pairing);
        for (const PairedBluetoothPrinter &printer : paired)
            printers << PreparationKnownPrinter{printer.name, printer.address};
    } else {
        Clock *clock = m_container.read(clockProvider);
        auto listing = listWindowsPrinters(clock ? *clock : Clock::system());
        const QList<PrinterQueueEntry> queues = co_await std::move(listing);
        for (const PrinterQueueEntry &queue : queues)
            printers << PreparationKnownPrinter{queue.name, queue.name};
    }
    guard(life);
    if (printers.isEmpty())
        throw RestaurantOrderStateError(
            u"No printers found. Pair the Bluetooth printer or install the Windows queue first."_s);
    co_return printers;
}

QCoro::Task<> PreparationSetupController::switchKdsPrintingOff(KitchenStationModel station)
{
    const LifeToken life = lifeToken();
    const std::shared_ptr<KdsDevicePrinting> kds = m_container.notifier(kdsDevicePrintingProvider);
    auto switching = kds->setEnabled(std::move(station), false);
    co_await std::move(switching);
    guard(life);
}

QCoro::Task<> PreparationSetupController::removePrinter(KitchenStationModel station)
{
    const LifeToken life = lifeToken();
    guard(life);
    if (station.showsOnKds()) {
        auto switching = switchKdsPrintingOff(station);
        co_await std::move(switching);
    }
    const std::shared_ptr<RestaurantPreparationPrintService> printing =
        m_container.read(restaurantPreparationPrintServiceProvider);
    auto reading = printing->configuration();
    QList<PreparationPrinterDestination> kept = co_await std::move(reading);
    guard(life);
    kept.removeIf([&station](const PreparationPrinterDestination &entry) {
        return entry.stationId == station.id();
    });
    auto writing = printing->saveConfiguration(kept);
    co_await std::move(writing);
    guard(life);
    m_state.destinations = std::move(kept);
    changed();
}

QCoro::Task<> PreparationSetupController::saveStation(std::optional<KitchenStationModel> edited,
                                                      Json body)
{
    const LifeToken life = lifeToken();
    guard(life);
    const std::shared_ptr<KitchenStationApi> api = m_container.read(kitchenStationApiProvider);
    Json answer;
    if (edited) {
        auto updating = api->update(edited->id(), body);
        answer = co_await std::move(updating);
    } else {
        auto creating = api->create(json::toQString(json::member(body, "name")), body);
        answer = co_await std::move(creating);
    }
    guard(life);
    const KitchenStationModel saved = preparationSavedStation(
        answer, *m_restaurantId, edited ? std::optional<QString>(edited->id()) : std::nullopt);
    m_state.stations = preparationStationsAfterSave(m_state.stations, saved);
    changed();
}

QCoro::Task<>
PreparationSetupController::afterStationSaved(std::optional<KitchenStationModel> before)
{
    const LifeToken life = lifeToken();
    if (before && before->showsOnKds()) {
        const bool stillKds = std::any_of(m_state.stations.cbegin(), m_state.stations.cend(),
                                          [&before](const KitchenStationModel &station) {
                                              return station.id() == before->id() &&
                                                     station.isActive() && station.showsOnKds();
                                          });
        if (!stillKds) {
            auto switching = switchKdsPrintingOff(*before);
            co_await std::move(switching);
        }
    }
    guard(life);
    auto refreshing = refreshOffline();
    co_await std::move(refreshing);
}

QCoro::Task<> PreparationSetupController::deleteStation(KitchenStationModel station)
{
    const LifeToken life = lifeToken();
    guard(life);
    const std::shared_ptr<KitchenStationApi> api = m_container.read(kitchenStationApiProvider);
    auto removing = api->remove(station.id());
    co_await std::move(removing);
    guard(life);
    m_state.stations.removeIf(
        [&station](const KitchenStationModel &entry) { return entry.id() == station.id(); });
    changed();
    if (station.showsOnKds()) {
        auto switching = switchKdsPrintingOff(station);
        co_await std::move(switching);
    }
    auto refreshing = refreshOffline();
    co_await std::move(refreshing);
}

QCoro::Task<QList<PreparationRoutingItem>>
PreparationSetupController::loadRouting(KitchenStationModel station)
{
    const LifeToken life = lifeToken();
    guard(life);
    const std::shared_ptr<KitchenStationApi> api = m_container.read(kitchenStationApiProvider);
    auto reading = api->getRouting(station.id());
    const QList<Json> items = co_await std::move(reading);
    guard(life);
    co_return preparationRoutingItems(items);
}

QCoro::Task<> PreparationSetupController::saveRouting(KitchenStationModel station,
                                                      QStringList menuItemIds)
{
    const LifeToken life = lifeToken();
    guard(life);
    const std::shared_ptr<KitchenStationApi> api = m_container.read(kitchenStationApiProvider);
    auto writing = api->saveRouting(station.id(), std::move(menuItemIds));
    co_await std::move(writing);
    guard(life);
}

QCoro::Task<> PreparationSetupController::afterRoutingSaved()
{
    const LifeToken life = lifeToken();
    auto refreshing = refreshOffline();
    co_await std::move(refreshing);
    guard(life);
}

} // namespace kelvra
