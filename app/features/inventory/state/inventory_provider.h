#pragma once
// The frame every inventory write hangs on: the store's inventory settings, who may write,
// the write controllers' common state and frame, and the two stock refreshes.

#include "data/models/inventory_level_model.h"
#include "data/models/inventory_settings_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/provider.h"
#include "foundation/state/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

// Read afresh by each screen that opens on it.
extern const FutureProvider<InventorySettings> inventorySettingsProvider;
// The store's inventory settings once they have loaded (at once when they have); their
// failure reaches the caller.
QCoro::Task<InventorySettings> currentInventorySettings(ProviderContainer &container);
// Offline: false. Else an administrator, or "inventory:write".
extern const Provider<bool> canWriteInventoryProvider;
// Offline: false. Else an administrator, or all of "inventory:read", "inventory:write" and
// "products:write".
extern const Provider<bool> canCorrectInventoryCostsProvider;

// Available at most at the level's out-of-stock threshold.
bool isOutOfStock(const InventoryLevel &level);

// A location's levels by variant id.
using LevelsByVariant = QHash<QString, InventoryLevel>;

// One build of the selling location's levels by variant id: shared by its copies, never
// changed, and equal only to its copies, so whoever watches it compares no levels (a reload
// with the same figures is a new map). The last copy frees the levels on the work pool.
class InventoryLevelMap {
public:
    InventoryLevelMap() = default;
    explicit InventoryLevelMap(LevelsByVariant levels);

    qsizetype size() const { return m_levels ? m_levels->size() : 0; }
    bool isEmpty() const { return size() == 0; }
    // A default level for a variant without one.
    InventoryLevel value(const QString &variantId) const;
    // Null for a variant without a level.
    const InventoryLevel *find(const QString &variantId) const;
    const LevelsByVariant &levels() const;

    bool operator==(const InventoryLevelMap &other) const { return m_levels == other.m_levels; }

private:
    std::shared_ptr<const LevelsByVariant> m_levels;
};

// The selling location's levels by variant id (a later level of a variant replaces an earlier
// one), built on the work pool. Empty before the first list and after a failure; a reload
// after an invalidation keeps the earlier map until the new list's is built, a change of
// location does not.
extern const Provider<InventoryLevelMap> inventoryLevelMapProvider;
// For the selling screens' stock entry, while it builds: each variant's available quantity in
// `levels`, made on the pool together with the map; none until the map of that very list is
// built.
std::optional<QHash<QString, double>>
availableByVariantBuiltFrom(Ref &ref, const QList<InventoryLevel> &levels);

// The variant's available quantity at the selling location; none without a level there.
extern const Family<QString, Provider<std::optional<double>>> variantAvailableQuantityProvider;
// Whether that quantity is above 0; none without a level.
extern const Family<QString, Provider<std::optional<bool>>> variantInStockProvider;
// A product's levels at every active location: location id -> variant id -> level. A location
// whose read fails gives an empty map.
extern const Family<QString, FutureProvider<QList<std::pair<QString, LevelsByVariant>>>>
    productLocationInventoryProvider;
// The server's counts of active levels, and of those out of stock, at a location.
extern const Family<QString, FutureProvider<std::int64_t>> locationSkuCountProvider;
extern const Family<QString, FutureProvider<std::int64_t>> outOfStockCountProvider;

// After a controller's write: every location's stock held in memory is forgotten and every
// stock view reloads.
void refreshStock(ProviderContainer &container);
// A screen's refresh of the stock it shows (the incoming-transfers badge stays).
void invalidateInventoryStock(ProviderContainer &container);

enum class InventoryWriteStatus { idle, loading, done, failed };

struct InventoryWriteState {
    InventoryWriteStatus status = InventoryWriteStatus::idle;
    std::exception_ptr error;

    bool isBusy() const { return status == InventoryWriteStatus::loading; }
    bool operator==(const InventoryWriteState &) const = default;
};

// A write controller: idle, then loading, done or failed per action. Neither queues nor
// refuses a second action; the state follows the last transition.
class InventoryWriteController : public Notifier<InventoryWriteState> {
public:
    explicit InventoryWriteController(ProviderContainer &container)
        : Notifier<InventoryWriteState>({})
        , m_container(&container)
    {}

protected:
    ProviderContainer &container() const { return *m_container; }

    // Loading; then done and `invalidate` before the caller sees the result, or failed with
    // nothing invalidated and the failure rethrown.
    template<typename R>
    QCoro::Task<R> run(QCoro::Task<R> action, std::function<void(ProviderContainer &)> invalidate)
    {
        const LifeToken life = lifeToken();
        ProviderContainer *container = m_container;
        setState({InventoryWriteStatus::loading, nullptr});
        std::exception_ptr failure;
        std::optional<R> result;
        try {
            result.emplace(co_await std::move(action));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (life)
                setState({InventoryWriteStatus::failed, failure});
            std::rethrow_exception(failure);
        }
        if (life)
            setState({InventoryWriteStatus::done, nullptr});
        if (invalidate)
            invalidate(*container);
        co_return std::move(*result);
    }

private:
    ProviderContainer *m_container;
};

} // namespace kelvra
