#pragma once
// How the selected restaurant serves its guests: the service model, its feature flags and
// the order types it allows, condensed from the restaurant settings. The holder starts from a
// built-in default, restores the last known profile from secure storage, then fetches the
// settings and caches what it got; the settings holder hands it every settings document it
// loads (`apply`).
//
// A generation counter, raised by every refresh and apply, decides which awaited result may
// still change the state; a cached profile never replaces one from the server or an apply.

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class SecureStorageService;

enum class RestaurantServiceModel { table, counter, offPremise };

// Enumeration order, the order of lookups and selectors.
QList<RestaurantServiceModel> restaurantServiceModels();
// "table", "counter", "off_premise"
QString restaurantServiceModelWireText(RestaurantServiceModel model);
// "Table service", "Counter service", "Takeout & delivery"
QString restaurantServiceModelLabel(RestaurantServiceModel model);
// "RestaurantServiceModel.offPremise"
QString enumText(RestaurantServiceModel model);
// The first model whose wire text equals `value` exactly; a value that is not a text, none.
std::optional<RestaurantServiceModel> tryParseRestaurantServiceModel(const Json &value);

// "dine_in", "takeout", ...; a bar order counts as "dine_in", a quick-service one as "takeout".
QString restaurantOrderTypeProfileText(RestaurantOrderType type);

class RestaurantServiceProfile {
public:
    // The built-in default: no type, table service, no flags, dine-in, takeout, pickup and
    // delivery, not loaded.
    RestaurantServiceProfile();
    RestaurantServiceProfile(std::optional<QString> type, RestaurantServiceModel serviceModel,
                             QMap<QString, bool> features, QStringList orderTypes, bool loaded);

    // Reads a settings document (also the cached JSON form); the result is loaded.
    static RestaurantServiceProfile fromSettings(const Json &settings);

    const std::optional<QString> &type() const { return m_type; }
    RestaurantServiceModel serviceModel() const { return m_serviceModel; }
    const QMap<QString, bool> &features() const { return m_features; }
    // Without duplicates, in the settings' order.
    const QStringList &orderTypes() const { return m_orderTypes; }
    bool loaded() const { return m_loaded; }

    // The stored flag; a key that is absent counts as on.
    bool feature(const QString &key) const;
    bool allows(RestaurantOrderType type) const;
    bool usesFloorPlan() const;
    // The order types offered for an order without a table.
    QList<RestaurantOrderType> walkInOrderTypes() const;
    // "orders", "floor" or "counter": the page the restaurant home opens first.
    QString homeDestination() const;

    // {"type", "service_model", "features", "order_types"} in this order; `loaded` is not
    // written. Features are written in key order.
    Json toJson() const;

    bool operator==(const RestaurantServiceProfile &) const = default;

private:
    std::optional<QString> m_type;
    RestaurantServiceModel m_serviceModel = RestaurantServiceModel::table;
    QMap<QString, bool> m_features;
    QStringList m_orderTypes;
    bool m_loaded = false;
};

class RestaurantServiceProfileNotifier final : public Notifier<RestaurantServiceProfile> {
public:
    using Fetch = std::function<QCoro::Task<Json>()>;

    // Starts from the default; with a fetch action a refresh starts at once (not awaited).
    // Without a cache key or storage nothing is read or written.
    RestaurantServiceProfileNotifier(std::optional<QString> cacheKey, Fetch fetch,
                                     std::shared_ptr<SecureStorageService> storage);
    ~RestaurantServiceProfileNotifier() override;

    // The cached profile (unless something newer came first), then the server's. Never fails:
    // a failure keeps the profile held.
    QCoro::Task<> refresh();
    // The profile of `settings` at once; a refresh still under way is then dropped. The cache
    // write is started, not awaited.
    void apply(const Json &settings);

    // What the holder started without waiting (tests wait on it).
    const TaskScope &tasks() const { return m_tasks; }

private:
    QCoro::Task<> restoreFromCache(LatestLoad::Ticket ticket);
    QCoro::Task<> writeCache(Json profileJson);

    std::optional<QString> m_cacheKey;
    Fetch m_fetch;
    std::shared_ptr<SecureStorageService> m_storage;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

// "restaurant_service_profile_" + id
QString restaurantServiceProfileCacheKey(const QString &restaurantId);

// A new holder whenever the selected store's (identifier, backend kind) pair, the settings API
// or the storage entry changes. A restaurant store gets the cache key of its identifier (as
// stored), the settings fetch and the storage; any other keeps the default for good and
// touches no storage. Store-scoped.
extern const NotifierProvider<RestaurantServiceProfileNotifier> restaurantServiceProfileProvider;

} // namespace kelvra
