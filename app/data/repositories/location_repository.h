#pragma once
// The store's stock locations and each location's stock levels: from memory while fresh, from
// the retail backend while online, else from the device's cache. An answer of an unexpected
// shape counts as a failed request, so it never replaces a cached copy with nothing.

#include "data/models/inventory_level_model.h"
#include "data/models/location_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class PosApi;

class LocationRepository {
public:
    static constexpr std::chrono::seconds kLocationsFreshFor{1800};
    static constexpr std::chrono::seconds kStockFreshFor{300};
    static constexpr int kStockPageSize = 100;
    // After the first page, how many pages of levels are asked for at once.
    static constexpr int kStockPagesAtOnce = 4;

    // Asked before every request (the connectivity service's answer); none counts as offline.
    using OnlineCheck = std::function<bool()>;

    LocationRepository(OnlineCheck isOnline, std::shared_ptr<AppDatabase> database,
                       std::shared_ptr<PosApi> api, Clock &clock);

    // The active locations in the server's order.
    QCoro::Task<QList<LocationModel>> getLocations(bool forceRefresh = false);

    // The stock levels of a location, or of one product at it.
    QCoro::Task<QList<InventoryLevel>>
    getInventoryLevels(QString locationId, bool forceRefresh = false, bool allowStaleOnError = true,
                       std::optional<QString> productId = std::nullopt);
    QCoro::Task<QList<InventoryLevel>> refreshInventory(QString locationId);

    // After an offline sale: lowers the available quantities held for the location, per
    // variant id, and writes the list back to the cache. Nothing happens when the location's
    // whole list is not in memory.
    QCoro::Task<> reduceLocalInventory(QString locationId,
                                       QHash<QString, std::int64_t> soldByVariant);

    // Always from the server; failures reach the caller.
    QCoro::Task<std::int64_t> getSkuCountAtLocation(QString locationId);
    QCoro::Task<std::int64_t> getOutOfStockCount(QString locationId);

    // Forget what memory holds; the cache entries stay.
    void clearInventoryCache(std::optional<QString> locationId = std::nullopt);
    void clearCache();

private:
    struct Held {
        QList<InventoryLevel> levels;
        std::optional<QDateTime> fetchedAt;
    };

    bool isOnline() const;
    bool isFresh(const std::optional<QDateTime> &fetchedAt, std::chrono::seconds window) const;
    QCoro::Task<QList<InventoryLevel>> fetchAllPages(QString locationId,
                                                     std::optional<QString> productId);
    QCoro::Task<QList<LocationModel>> readCachedLocations();
    QCoro::Task<QList<InventoryLevel>> readCachedStock(QString locationId);
    QCoro::Task<> writeCache(QString key, Json list);
    QCoro::Task<> writeStockCache(QString locationId, QList<InventoryLevel> levels);
    QCoro::Task<std::int64_t> countLevels(QString locationId, bool outOfStock);
    static QString productKey(const QString &locationId, const QString &productId);

    OnlineCheck m_isOnline;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<PosApi> m_api;
    Clock &m_clock;

    std::optional<QList<LocationModel>> m_locations;
    std::optional<QDateTime> m_locationsFetchedAt;
    QHash<QString, Held> m_locationStock;
    QHash<QString, Held> m_productStock; // keyed "<location id>:<product id>"
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
