#pragma once
// The state of the kitchen stations and printers page, for one restaurant: the restaurant's
// stations (kept on the restaurant backend) and this device's preparation printers (kept in
// its cache), and every step that reads or writes them. The restaurant the page opened for
// is fixed; every step checks it before it starts and after each await, so nothing read for
// one restaurant is shown or saved for another.

#include "data/models/restaurant/kitchen_model.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "features/restaurant/settings/state/preparation_setup_model.h"
#include "foundation/state/life_token.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class ProviderContainer;

struct PreparationSetupState {
    bool loading = true;
    bool busy = false;
    std::optional<QString> error;
    // Inactive ones included.
    QList<KitchenStationModel> stations;
    QList<PreparationPrinterDestination> destinations;
};

// A printer this device knows of: what the choice shows and the address it fills in.
struct PreparationKnownPrinter {
    QString name;
    QString address;
};

class PreparationSetupController {
public:
    // Reads the selected restaurant now; the container must outlive the controller.
    explicit PreparationSetupController(ProviderContainer &container);
    ~PreparationSetupController();
    PreparationSetupController(const PreparationSetupController &) = delete;
    PreparationSetupController &operator=(const PreparationSetupController &) = delete;

    const std::optional<QString> &restaurantId() const { return m_restaurantId; }
    const PreparationSetupState &state() const { return m_state; }
    // Called after every change of state().
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    LifeToken lifeToken() const { return LifeToken(m_alive); }

    // The selected restaurant is no longer the one this page opened for.
    bool restaurantChanged() const;
    // Stations whose KDS tickets this device prints.
    QSet<QString> kdsPrintingStationIds() const;
    int activeStationCount() const;

    // Throws RestaurantOrderStateError "Restaurant changed. Reopen kitchen station setup."
    // when `life` ended, no restaurant was selected at opening, or another one is now.
    void guard(const LifeToken &life) const;

    // Stations, this device's printers and its KDS printing profile, replaced together; a
    // failure keeps what was shown and sets the error.
    QCoro::Task<> load();
    // Busy while `step` runs; its failure becomes the error.
    QCoro::Task<> runAction(std::function<QCoro::Task<>()> step);
    QCoro::Task<> refreshOffline();

    // ---- this device's printer of a station (the dialog's own steps; they throw)
    QCoro::Task<> savePrinter(PreparationPrinterDestination destination);
    QCoro::Task<> testPrinter(PreparationPrinterDestination destination);
    QCoro::Task<QList<PreparationKnownPrinter>>
    knownPrinters(PreparationPrinterConnection connection);
    // An action: KDS printing off for a KDS station, then the station's printer dropped.
    QCoro::Task<> removePrinter(KitchenStationModel station);

    // ---- the restaurant's stations
    // The editor's save step: the station written and taken into the list (throws).
    QCoro::Task<> saveStation(std::optional<KitchenStationModel> edited, Json body);
    // An action after a saved edit: KDS printing off when the station left KDS or went
    // inactive, then the offline refresh.
    QCoro::Task<> afterStationSaved(std::optional<KitchenStationModel> before);
    // An action: the station deleted, KDS printing off for it, the offline refresh.
    QCoro::Task<> deleteStation(KitchenStationModel station);
    QCoro::Task<QList<PreparationRoutingItem>> loadRouting(KitchenStationModel station);
    QCoro::Task<> saveRouting(KitchenStationModel station, QStringList menuItemIds);
    // An action after a routing save: the offline refresh, then a full load.
    QCoro::Task<> afterRoutingSaved();

private:
    std::optional<QString> selectedRestaurant() const;
    void changed();
    QCoro::Task<> switchKdsPrintingOff(KitchenStationModel station);

    ProviderContainer &m_container;
    std::optional<QString> m_restaurantId;
    PreparationSetupState m_state;
    std::function<void()> m_onChanged;
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

} // namespace kelvra
