#pragma once
// Order entry's menu: a store's menus, items and modifier groups from the restaurant backend
// while online, else from the device's copies (the local menu tables, then the "menus_" and
// "restaurant_menu_items_" entries of the key-value cache). Every successful network read
// refreshes those copies, so the copies follow the last online state. Network failures never
// reach the caller: the copies answer instead, possibly empty. Failures of the local reads on
// those fall-back paths are passed on.
//
// The store id names the local copies and cache keys only; the restaurant client adds the
// restaurant header itself. The memory menus carry no store id: the repository is rebuilt
// empty whenever the session's caches are cleared.

#include "data/models/restaurant/menu_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class MenuApi;

class MenuRepository : public std::enable_shared_from_this<MenuRepository> {
public:
    // Asked once at the start of each call (the connectivity service's combined test).
    using OnlineCheck = std::function<bool()>;

    // How long the memory menus, and the memory groups, are served online without a read.
    static constexpr int kMemorySeconds = 600;

    MenuRepository(std::shared_ptr<MenuApi> api, std::shared_ptr<AppDatabase> database,
                   OnlineCheck isOnline, Clock &clock);

    QCoro::Task<QList<RestaurantMenuModel>> getMenus(QString storeId);
    QCoro::Task<QList<MenuItemModel>> getAllItems(QString storeId);
    QCoro::Task<QList<ModifierGroupModel>> getModifierGroups(QString storeId);
    // From the local tables, online or not.
    QCoro::Task<QList<ModifierGroupModel>> getModifierGroupsByIds(QStringList ids);
    // Online: the backend's hits of any menu (saved locally); offline, or when that fails,
    // the local search of the given menu. While the complete item list read online by
    // getAllItems is kept (below), the online hits come from it with the same match and no
    // request.
    QCoro::Task<QList<MenuItemModel>> searchItems(QString query, QString menuId);
    // The backend's items whose name, description or SKU contains the trimmed query,
    // whatever the connectivity; a blank query or any failure gives an empty list. Online,
    // from the kept item list as above.
    QCoro::Task<QList<MenuItemModel>> searchAllItems(QString query);
    // Forgets the memory menus, every store's memory groups, the kept items and the fetch
    // times.
    void clearCache();
    // Whether the searches answer from the item list of the last online getAllItems: kept
    // for kMemorySeconds after that read, forgotten by a failed one and by clearCache.
    bool holdsCompleteItems() const;

    // The device's copies alone, without a request: what the calls above fall back to.
    // Menus: the memory menus, else the local tables (kept in memory when found), else the
    // "menus_" entry (an unreadable entry gives none); a failing table read is passed on.
    QCoro::Task<QList<RestaurantMenuModel>> localMenus(QString storeId);
    // The store's memory groups, else the local table's.
    QCoro::Task<QList<ModifierGroupModel>> localModifierGroups(QString storeId);
    // The "restaurant_menu_items_" entry's items, else the items of localMenus, one per id.
    QCoro::Task<QList<MenuItemModel>> localItems(QString storeId);

private:
    // The fetch time lies less than kMemorySeconds before now.
    bool memoryIsFresh() const;
    // The tables (the store's complete list) and the "menus_" entry; failures are ignored.
    QCoro::Task<> saveMenusLocally(QString storeId, QList<RestaurantMenuModel> menus);
    // What a fall-back read found becomes the memory unless memory or a clear came first.
    void keepFallbackMenus(const QList<RestaurantMenuModel> &menus, std::uint64_t epoch);
    // The "restaurant_menu_items_" entry's items; any failure gives none.
    QCoro::Task<QList<MenuItemModel>> cachedItems(QString storeId);

    std::shared_ptr<MenuApi> m_api;
    std::shared_ptr<AppDatabase> m_database;
    OnlineCheck m_isOnline;
    Clock &m_clock;
    std::optional<QList<RestaurantMenuModel>> m_menus;
    QHash<QString, QList<ModifierGroupModel>> m_groups;
    std::optional<QDateTime> m_fetchedAt;
    // Every item of the backend, as the last successful online getAllItems read them.
    std::optional<QList<MenuItemModel>> m_items;
    std::optional<QDateTime> m_itemsFetchedAt;
    // Counts clears: a read started before one does not fill the memory after it.
    std::uint64_t m_clearEpoch = 0;
};

} // namespace kelvra
