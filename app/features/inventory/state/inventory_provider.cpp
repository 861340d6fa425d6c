#include "features/inventory/state/inventory_provider.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/repositories/location_repository.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "foundation/state/future_settled.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/released_on_pool.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "services/connectivity_service.h"
#include "session/entries/location_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"

#include <vector>

namespace kelvra {

const FutureProvider<InventorySettings> inventorySettingsProvider(
    [](Ref &ref) -> QCoro::Task<InventorySettings> {
        auto api = ref.watch(adminSettingsApiProvider);
        const Json answer = co_await api->getDocument(AdminSettingsDocument::inventory);
        co_return InventorySettings::fromAnswer(answer);
    },
    ProviderOptions{QStringLiteral("inventorySettingsProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<bool> canWriteInventoryProvider(
    [](Ref &ref) {
        const SessionContext session = ref.watch(sessionContextProvider);
        if (!ref.watch(isOnlineProvider))
            return false;
        return session.isAdmin() || session.hasPermission(QStringLiteral("inventory:write"));
    },
    ProviderOptions{QStringLiteral("canWriteInventoryProvider")});

const Provider<bool> canCorrectInventoryCostsProvider(
    [](Ref &ref) {
        const SessionContext session = ref.watch(sessionContextProvider);
        if (!ref.watch(isOnlineProvider))
            return false;
        return session.isAdmin() || (session.hasPermission(QStringLiteral("inventory:read")) &&
                                     session.hasPermission(QStringLiteral("inventory:write")) &&
                                     session.hasPermission(QStringLiteral("products:write")));
    },
    ProviderOptions{QStringLiteral("canCorrectInventoryCostsProvider")});

bool isOutOfStock(const InventoryLevel &level)
{
    return level.available().toDouble() <= level.outOfStockThreshold().toDouble();
}

InventoryLevelMap::InventoryLevelMap(LevelsByVariant levels)
    : m_levels(releasedOnPool(std::move(levels)))
{}

InventoryLevel InventoryLevelMap::value(const QString &variantId) const
{
    const InventoryLevel *level = find(variantId);
    return level ? *level : InventoryLevel();
}

const InventoryLevel *InventoryLevelMap::find(const QString &variantId) const
{
    if (!m_levels)
        return nullptr;
    const auto it = m_levels->constFind(variantId);
    return it == m_levels->cend() ? nullptr : &*it;
}

const LevelsByVariant &InventoryLevelMap::levels() const
{
    static const LevelsByVariant none;
    return m_levels ? *m_levels : none;
}

namespace {

// The location's list as the map is built from it, told apart by identity: while a reload
// runs the entry still shows the previous list, which must not be mapped again, and a new
// list is never compared level by level.
struct ListedLevels {
    QList<InventoryLevel> levels;
    bool present = false; // a list, and no failure

    bool operator==(const ListedLevels &other) const
    {
        return present == other.present && levels.constData() == other.levels.constData() &&
               levels.size() == other.levels.size();
    }
};

ListedLevels listedLevelsOf(const AsyncValue<QList<InventoryLevel>> &levels)
{
    const QList<InventoryLevel> *list = levels.valueOrNull();
    if (!list || levels.hasError())
        return ListedLevels{};
    return ListedLevels{*list, true};
}

// What the pool made of one list. It keeps that list, so when a reload's build replaces it
// the earlier list is freed on the pool with it, not on the event loop.
struct BuiltLevels {
    QList<InventoryLevel> source;
    InventoryLevelMap map;
    QHash<QString, double> available;
};

struct HeldLevelMap {
    QString locationId;
    std::shared_ptr<const BuiltLevels> built;
};

// Empty when a level names another location: while another location's list loads, the
// earlier location's levels are not its.
LevelsByVariant levelsByVariantOf(const QList<InventoryLevel> &levels, const QString &locationId)
{
    LevelsByVariant map;
    map.reserve(levels.size());
    for (const InventoryLevel &level : levels) {
        if (level.locationId() && *level.locationId() != locationId)
            return LevelsByVariant{};
        map.insert(level.variantId(), level);
    }
    return map;
}

QHash<QString, double> availableByVariantOf(const QList<InventoryLevel> &levels)
{
    QHash<QString, double> available;
    available.reserve(levels.size());
    for (const InventoryLevel &level : levels)
        available.insert(level.variantId(), level.available().toDouble());
    return available;
}

// Built on the pool: a large location's map would hold the event loop.
const FutureProvider<HeldLevelMap> heldLevelMapProvider(
    [](Ref &ref) -> QCoro::Task<HeldLevelMap> {
        const std::optional<QString> locationId = ref.watch(selectedLocationIdProvider);
        const ListedLevels listed = ref.watchSelect(locationInventoryProvider, listedLevelsOf);
        if (!listed.present || !locationId)
            co_return HeldLevelMap{};
        auto building = runInThreadPool([levels = listed.levels, id = *locationId] {
            return releasedOnPool(BuiltLevels{levels,
                                              InventoryLevelMap(levelsByVariantOf(levels, id)),
                                              availableByVariantOf(levels)});
        });
        co_return HeldLevelMap{*locationId, co_await std::move(building)};
    },
    ProviderOptions{QStringLiteral("heldLevelMapProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace

const Provider<InventoryLevelMap> inventoryLevelMapProvider(
    [](Ref &ref) {
        const std::optional<QString> locationId = ref.watch(selectedLocationIdProvider);
        const AsyncValue<HeldLevelMap> held = ref.watch(heldLevelMapProvider);
        const HeldLevelMap *map = held.valueOrNull();
        // A reload keeps the map shown until the new one is built; another location's never.
        if (!map || !map->built || held.hasError() || !locationId || map->locationId != *locationId)
            return InventoryLevelMap{};
        return map->built->map;
    },
    ProviderOptions{QStringLiteral("inventoryLevelMapProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

std::optional<QHash<QString, double>>
availableByVariantBuiltFrom(Ref &ref, const QList<InventoryLevel> &levels)
{
    const AsyncValue<HeldLevelMap> held = ref.watch(heldLevelMapProvider);
    const HeldLevelMap *map = held.valueOrNull();
    if (!map || !map->built || held.hasError() ||
        !(ListedLevels{map->built->source, true} == ListedLevels{levels, true}))
        return std::nullopt;
    return map->built->available;
}

const Family<QString, Provider<std::optional<double>>> variantAvailableQuantityProvider(
    [](Ref &ref, const QString &variantId) -> std::optional<double> {
        const InventoryLevelMap map = ref.watch(inventoryLevelMapProvider);
        const InventoryLevel *level = map.find(variantId);
        if (!level)
            return std::nullopt;
        return level->available().toDouble();
    },
    ProviderOptions{QStringLiteral("variantAvailableQuantityProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, Provider<std::optional<bool>>> variantInStockProvider(
    [](Ref &ref, const QString &variantId) -> std::optional<bool> {
        const std::optional<double> available =
            ref.watch(variantAvailableQuantityProvider(variantId));
        if (!available)
            return std::nullopt;
        return *available > 0;
    },
    ProviderOptions{QStringLiteral("variantInStockProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, FutureProvider<QList<std::pair<QString, LevelsByVariant>>>>
    productLocationInventoryProvider(
        [](Ref &ref,
           const QString &productId) -> QCoro::Task<QList<std::pair<QString, LevelsByVariant>>> {
            ref.watch(locationsProvider);
            auto repository = ref.read(locationRepositoryProvider);
            const QList<LocationModel> locations = co_await repository->getLocations();
            // Every read starts before the first is awaited.
            std::vector<std::pair<QString, QCoro::Task<QList<InventoryLevel>>>> reads;
            for (const LocationModel &location : locations) {
                if (!location.isActive())
                    continue;
                reads.emplace_back(location.id(), repository->getInventoryLevels(
                                                      location.id(), false, true, productId));
            }
            QList<std::pair<QString, LevelsByVariant>> byLocation;
            for (auto &[locationId, read] : reads) {
                LevelsByVariant map;
                try {
                    const QList<InventoryLevel> levels = co_await std::move(read);
                    for (const InventoryLevel &level : levels) {
                        if (level.productId() == productId)
                            map.insert(level.variantId(), level);
                    }
                } catch (...) {
                    map.clear();
                }
                byLocation.append({locationId, std::move(map)});
            }
            co_return byLocation;
        },
        ProviderOptions{QStringLiteral("productLocationInventoryProvider"), true,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, FutureProvider<std::int64_t>> locationSkuCountProvider(
    [](Ref &ref, const QString &locationId) -> QCoro::Task<std::int64_t> {
        auto repository = ref.read(locationRepositoryProvider);
        co_return co_await repository->getSkuCountAtLocation(locationId);
    },
    ProviderOptions{QStringLiteral("locationSkuCountProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, FutureProvider<std::int64_t>> outOfStockCountProvider(
    [](Ref &ref, const QString &locationId) -> QCoro::Task<std::int64_t> {
        auto repository = ref.read(locationRepositoryProvider);
        co_return co_await repository->getOutOfStockCount(locationId);
    },
    ProviderOptions{QStringLiteral("outOfStockCountProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

void forgetHeldStock(ProviderContainer &container)
{
    if (container.exists(locationRepositoryProvider))
        container.read(locationRepositoryProvider)->clearInventoryCache();
}

} // namespace

void refreshStock(ProviderContainer &container)
{
    forgetHeldStock(container);
    container.invalidate(locationInventoryProvider);
    container.invalidate(inventoryWorkspaceLevelsProvider);
    container.invalidate(productLocationInventoryProvider);
    container.invalidate(locationSkuCountProvider);
    container.invalidate(outOfStockCountProvider);
    container.invalidate(incomingTransfersBadgeProvider);
}

void invalidateInventoryStock(ProviderContainer &container)
{
    forgetHeldStock(container);
    container.invalidate(locationInventoryProvider);
    container.invalidate(inventoryWorkspaceLevelsProvider);
    container.invalidate(locationSkuCountProvider);
    container.invalidate(outOfStockCountProvider);
    container.invalidate(productLocationInventoryProvider);
}

QCoro::Task<InventorySettings> currentInventorySettings(ProviderContainer &container)
{
    auto settling = settledFuture(container, inventorySettingsProvider);
    const AsyncValue<InventorySettings> settings = co_await std::move(settling);
    co_return settings.value();
}

} // namespace kelvra
