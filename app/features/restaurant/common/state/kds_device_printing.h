#pragma once
// A kitchen display that also prints what it shows: per station switched on for this device,
// every line of its tickets goes once to the preparation printer this device assigned to the
// station. The lines shown when a station is switched on (its baseline) never print by
// themselves; a ticket printed by hand joins the baseline. The profile (enabled stations and
// baselines) is this device's, per restaurant, in the key-value cache, and outlives sign-out.
// Printing itself goes through the preparation print service, so its journal keeps a line from
// printing twice across passes and its one-print guard holds for these prints too.

#include "data/models/restaurant/kitchen_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/busy_guard.h"
#include "foundation/utils/async/single_flight.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class KitchenApi;
class RestaurantPreparationPrintService;

// Replaced whole on every change.
class KdsDevicePrintState {
public:
    KdsDevicePrintState() = default;
    KdsDevicePrintState(QSet<QString> enabledStationIds, bool busy,
                        std::optional<QString> message = std::nullopt)
        : m_enabledStationIds(std::move(enabledStationIds))
        , m_busy(busy)
        , m_message(std::move(message))
    {}

    // Stations whose incoming tickets print on this device.
    const QSet<QString> &enabledStationIds() const { return m_enabledStationIds; }
    // A pass, a switch or a manual print is under way.
    bool busy() const { return m_busy; }
    // What needs attention, several lines joined by "\n".
    const std::optional<QString> &message() const { return m_message; }

    bool operator==(const KdsDevicePrintState &) const = default;

private:
    QSet<QString> m_enabledStationIds;
    bool m_busy = false;
    std::optional<QString> m_message;
};

// What the holder reads of the program; every function is asked at each use.
struct KdsDevicePrintingSetup {
    // The store the holder was made for; empty when none was selected.
    QString restaurantId;
    // The selected store's id now (empty when none).
    std::function<QString()> selectedStoreId;
    std::shared_ptr<AppDatabase> database;
    std::function<std::shared_ptr<RestaurantPreparationPrintService>()> printing;
    std::function<std::shared_ptr<KitchenApi>()> kitchen;
};

class KdsDevicePrinting final : public Notifier<KdsDevicePrintState> {
public:
    explicit KdsDevicePrinting(KdsDevicePrintingSetup setup);

    static QString restaurantChangedMessage()
    {
        return QStringLiteral("Restaurant changed. Reopen KDS printing settings.");
    }
    static QString waitMessage()
    {
        return QStringLiteral("Wait for the current preparation print to finish.");
    }

    // A failure's text as the state and the panel show it: "Bad state: " before a refusal.
    static QString failureText(std::exception_ptr failure);

    const QString &restaurantId() const { return m_setup.restaurantId; }

    // Reads the profile once; calls during a read share it, and a failed read may be tried
    // again by the next call.
    QCoro::Task<> load();
    // One automatic printing pass over the display's stations and the tickets it just loaded.
    // Never fails: what needs attention lands in the state's message. A call while a pass or
    // a settings operation runs returns at once.
    QCoro::Task<> process(QList<KitchenStationModel> stations, QList<KitchenTicketModel> tickets);
    // Switches automatic printing for a station; switching on takes the station's waiting
    // tickets as its baseline. Completes once the profile is stored.
    QCoro::Task<> setEnabled(KitchenStationModel station, bool enabled);
    // Prints every line of the ticket again (marked as a reprint); its lines join the baseline
    // whatever the outcome. Fails unless the printer took the whole ticket.
    QCoro::Task<> printManually(KitchenTicketModel ticket);

    // The compact JSON text of [ticket id, item id].
    static QString lineKey(const KitchenTicketModel &ticket, const KitchenTicketItemModel &item);

    // The station's baseline line keys as held in memory.
    QSet<QString> baseline(const QString &stationId) const { return m_baselines.value(stationId); }
    bool isProfileLoaded() const { return m_loaded; }
    bool isOperationRunning() const { return m_processing.isBusy(); }
    // A signed-out or switched-away holder: every later check refuses.
    void dispose() { m_disposed = true; }

private:
    // Refuses with restaurantChangedMessage() unless the holder lives and its restaurant is
    // still the selected store.
    void guard(const LifeToken &life) const;
    QCoro::Task<> readProfile();
    // Stores every station with a baseline, enabled as `enabled` says, then publishes
    // `enabled`, not busy, no message.
    QCoro::Task<> save(QSet<QString> enabled);
    void publishBusy();

    KdsDevicePrintingSetup m_setup;
    bool m_loaded = false;
    bool m_disposed = false;
    BusyFlag m_processing;
    SingleFlight<> m_loading;
    QMap<QString, QSet<QString>> m_baselines;
    // Tickets (station, id and printed lines) the printer took in an earlier pass of this
    // holder: the journal would only give their job back, and reading it costs a parse of the
    // whole journal per ticket.
    QSet<QString> m_submitted;
};

// The holder of the selected store, made again with fresh state when the store's id or its
// backend kind changes. Store-scoped; the profile itself survives the clear-all.
extern const NotifierProvider<KdsDevicePrinting> kdsDevicePrintingProvider;

} // namespace kelvra
