#include "data/repositories/restaurant/menu_repository.h"

#include "data/api/restaurant/menu_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_menu_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/json.h"

#include <QtCore/QLoggingCategory>

#include <exception>
#include <utility>

namespace kelvra {

Q_LOGGING_CATEGORY(lcMenuRepository, "kelvra.MenuRepository")

namespace {

// Copies of whole menus are large (thousands of items): their JSON is read and written on the
// pool, never on the UI thread.

QByteArray menuRepositoryMenusText(const QList<RestaurantMenuModel> &menus)
{
    Json array = Json::array();
    for (const RestaurantMenuModel &menu : menus)
        array.push_back(menu.toJson());
    return json::dump(array);
}

QByteArray menuRepositoryItemsText(const QList<MenuItemModel> &items)
{
    Json array = Json::array();
    for (const MenuItemModel &item : items)
        array.push_back(item.toJson());
    return json::dump(array);
}

// Throws for text that is not a list of menus the reader accepts.
QList<RestaurantMenuModel> menuRepositoryMenusFrom(const QByteArray &text)
{
    const Json parsed = json::parse(text);
    if (!parsed.is_array())
        throw RecordFormatException(QStringLiteral("Cached menus: not a JSON list"));
    QList<RestaurantMenuModel> menus;
    menus.reserve(qsizetype(parsed.size()));
    for (const Json &element : parsed) {
        if (!element.is_object())
            throw RecordFormatException(QStringLiteral("Cached menus: an entry is no object"));
        menus << RestaurantMenuModel::fromJson(element);
    }
    return menus;
}

// Entries that are not objects are skipped; an object the reader refuses fails the whole list.
QList<MenuItemModel> menuRepositoryItemsFrom(const QByteArray &text)
{
    const Json parsed = json::parse(text);
    if (!parsed.is_array())
        throw RecordFormatException(QStringLiteral("Cached menu items: not a JSON list"));
    QList<MenuItemModel> items;
    items.reserve(qsizetype(parsed.size()));
    for (const Json &element : parsed) {
        if (element.is_object())
            items << MenuItemModel::fromJson(element);
    }
    return items;
}

// One item per id in walking order; a later copy of an id takes the earlier one's place.
QList<MenuItemModel> menuRepositoryItemsOfMenus(const QList<RestaurantMenuModel> &menus)
{
    QList<MenuItemModel> items;
    QHash<QString, qsizetype> positions;
    for (const RestaurantMenuModel &menu : menus) {
        for (const MenuCategoryModel &category : menu.categories()) {
            for (const MenuItemModel &item : category.items()) {
                const auto at = positions.constFind(item.id());
                if (at != positions.constEnd()) {
                    items[*at] = item;
                } else {
                    positions.insert(item.id(), items.size());
                    items << item;
                }
            }
        }
    }
    return items;
}

// The offline read finds a store's groups by store id, so a group the backend sent without
// one is stored under the store it was read for.
ModifierGroupModel menuRepositoryGroupOf(const ModifierGroupModel &group, const QString &storeId)
{
    if (!group.storeId().isEmpty())
        return group;
    ModifierGroupModel::Fields fields = group.fields();
    fields.storeId = storeId;
    return ModifierGroupModel(std::move(fields));
}

bool menuRepositoryMatches(const MenuItemModel &item, const QString &lowered)
{
    const auto holds = [&lowered](const std::optional<QString> &text) {
        return text && text->toLower().contains(lowered);
    };
    return item.name().toLower().contains(lowered) || holds(item.description()) ||
           holds(item.sku());
}

void menuRepositoryNoteFailure(const char *what)
{
    qCInfo(lcMenuRepository).noquote()
        << QStringLiteral("[MenuRepository] %1: ").arg(QLatin1String(what)) +
               describe(std::current_exception());
}

} // namespace

MenuRepository::MenuRepository(std::shared_ptr<MenuApi> api, std::shared_ptr<AppDatabase> database,
                               OnlineCheck isOnline, Clock &clock)
    : m_api(std::move(api))
    , m_database(std::move(database))
    , m_isOnline(std::move(isOnline))
    , m_clock(clock)
{}

bool MenuRepository::memoryIsFresh() const
{
    return m_fetchedAt && m_fetchedAt->msecsTo(m_clock.now()) < qint64(kMemorySeconds) * 1000;
}

// ---- menus -------------------------------------------------------------------------------

QCoro::Task<QList<RestaurantMenuModel>> MenuRepository::getMenus(QString storeId)
{
    auto self = shared_from_this();
    if (!m_isOnline()) {
        auto local = localMenus(storeId);
        co_return co_await std::move(local);
    }
    if (m_menus && memoryIsFresh()) {
        // A copy: co_return would move out of the member.
        QList<RestaurantMenuModel> kept = *m_menus;
        co_return kept;
    }
    const std::uint64_t epoch = m_clearEpoch;
    auto api = m_api;
    std::optional<QList<RestaurantMenuModel>> fetched;
    try {
        auto read = api->getMenus();
        fetched = co_await std::move(read);
    } catch (...) {
        menuRepositoryNoteFailure("Menus read failed, using the device's copy");
    }
    if (!fetched) {
        auto local = self->localMenus(storeId);
        co_return co_await std::move(local);
    }
    // A clear meanwhile makes this read older than the memory may be.
    if (epoch == self->m_clearEpoch) {
        self->m_menus = *fetched;
        self->m_fetchedAt = self->m_clock.now();
    }
    auto save = self->saveMenusLocally(storeId, *fetched);
    co_await std::move(save);
    co_return std::move(*fetched);
}

QCoro::Task<> MenuRepository::saveMenusLocally(QString storeId, QList<RestaurantMenuModel> menus)
{
    auto database = m_database;
    try {
        auto replace = database->restaurantMenuDao().replaceMenusOfStore(storeId, menus);
        co_await std::move(replace);
    } catch (...) {
        menuRepositoryNoteFailure("Menu tables not saved");
    }
    try {
        auto encode = runInThreadPool([menus] { return menuRepositoryMenusText(menus); });
        QByteArray text = co_await std::move(encode);
        auto write = database->run([key = cache_keys::menus(storeId), text = std::move(text),
                                    now = database->clock().now()](SqliteConnection &c) {
            CacheDao::setUtf8(c, key, text, now);
        });
        co_await std::move(write);
    } catch (...) {
        menuRepositoryNoteFailure("Menus entry not saved");
    }
}

QCoro::Task<QList<RestaurantMenuModel>> MenuRepository::localMenus(QString storeId)
{
    if (m_menus) {
        QList<RestaurantMenuModel> kept = *m_menus;
        co_return kept;
    }
    auto self = shared_from_this();
    auto database = m_database;
    const std::uint64_t epoch = m_clearEpoch;
    // A failing table read reaches the caller.
    auto readTables = database->restaurantMenuDao().getMenus(storeId);
    QList<RestaurantMenuModel> stored = co_await std::move(readTables);
    if (!stored.isEmpty()) {
        self->keepFallbackMenus(stored, epoch);
        co_return stored;
    }
    try {
        auto readEntry =
            database->run([key = cache_keys::menus(storeId), now = database->clock().now()](
                              SqliteConnection &c) { return CacheDao::getUtf8(c, key, now); });
        std::optional<QByteArray> text = co_await std::move(readEntry);
        if (!text)
            co_return QList<RestaurantMenuModel>();
        auto decode =
            runInThreadPool([text = std::move(*text)] { return menuRepositoryMenusFrom(text); });
        QList<RestaurantMenuModel> cached = co_await std::move(decode);
        self->keepFallbackMenus(cached, epoch);
        co_return cached;
    } catch (...) {
        menuRepositoryNoteFailure("Menus entry unreadable");
    }
    co_return QList<RestaurantMenuModel>();
}

void MenuRepository::keepFallbackMenus(const QList<RestaurantMenuModel> &menus, std::uint64_t epoch)
{
    // A network read or a clear that finished meanwhile knows better.
    if (epoch == m_clearEpoch && !m_menus)
        m_menus = menus;
}

// ---- items -------------------------------------------------------------------------------

QCoro::Task<QList<MenuItemModel>> MenuRepository::getAllItems(QString storeId)
{
    auto self = shared_from_this();
    if (!m_isOnline()) {
        auto local = localItems(storeId);
        co_return co_await std::move(local);
    }
    auto api = m_api;
    auto database = m_database;
    const std::uint64_t epoch = m_clearEpoch;
    std::optional<QList<MenuItemModel>> fetched;
    try {
        auto read = api->getItems();
        QList<MenuItemModel> items = co_await std::move(read);
        auto saveRows = database->restaurantMenuDao().saveMenuItems(items);
        co_await std::move(saveRows);
        auto encode = runInThreadPool([items] { return menuRepositoryItemsText(items); });
        QByteArray text = co_await std::move(encode);
        auto saveEntry =
            database->run([key = cache_keys::restaurantMenuItems(storeId), text = std::move(text),
                           now = database->clock().now()](SqliteConnection &c) {
                CacheDao::setUtf8(c, key, text, now);
            });
        co_await std::move(saveEntry);
        fetched = std::move(items);
    } catch (...) {
        menuRepositoryNoteFailure("Items read or save failed, using the device's copy");
    }
    if (fetched) {
        // Kept for the searches unless a clear came meanwhile.
        if (epoch == self->m_clearEpoch) {
            self->m_items = *fetched;
            self->m_itemsFetchedAt = self->m_clock.now();
        }
        co_return std::move(*fetched);
    }
    // What the copies give is not known to be complete.
    self->m_items.reset();
    self->m_itemsFetchedAt.reset();
    auto cachedRead = self->cachedItems(storeId);
    QList<MenuItemModel> cached = co_await std::move(cachedRead);
    if (!cached.isEmpty())
        co_return cached;
    // The menus' own read: it may still reach the backend, or answer from the copies.
    auto menusRead = self->getMenus(storeId);
    const QList<RestaurantMenuModel> menus = co_await std::move(menusRead);
    co_return menuRepositoryItemsOfMenus(menus);
}

QCoro::Task<QList<MenuItemModel>> MenuRepository::localItems(QString storeId)
{
    auto self = shared_from_this();
    auto cachedRead = cachedItems(storeId);
    QList<MenuItemModel> cached = co_await std::move(cachedRead);
    if (!cached.isEmpty())
        co_return cached;
    auto menusRead = self->localMenus(storeId);
    const QList<RestaurantMenuModel> menus = co_await std::move(menusRead);
    co_return menuRepositoryItemsOfMenus(menus);
}

QCoro::Task<QList<MenuItemModel>> MenuRepository::cachedItems(QString storeId)
{
    auto database = m_database;
    try {
        auto readEntry = database->run([key = cache_keys::restaurantMenuItems(storeId),
                                        now = database->clock().now()](SqliteConnection &c) {
            return CacheDao::getUtf8(c, key, now);
        });
        std::optional<QByteArray> text = co_await std::move(readEntry);
        if (!text)
            co_return QList<MenuItemModel>();
        auto decode =
            runInThreadPool([text = std::move(*text)] { return menuRepositoryItemsFrom(text); });
        co_return co_await std::move(decode);
    } catch (...) {
        menuRepositoryNoteFailure("Items entry unreadable");
    }
    co_return QList<MenuItemModel>();
}

// ---- modifier groups ---------------------------------------------------------------------

QCoro::Task<QList<ModifierGroupModel>> MenuRepository::getModifierGroups(QString storeId)
{
    auto self = shared_from_this();
    if (!m_isOnline()) {
        auto local = localModifierGroups(storeId);
        co_return co_await std::move(local);
    }
    // Fresh only while the menus are: reading groups does not move the fetch time.
    const auto kept = m_groups.constFind(storeId);
    if (kept != m_groups.constEnd() && memoryIsFresh()) {
        QList<ModifierGroupModel> groups = *kept;
        co_return groups;
    }
    const std::uint64_t epoch = m_clearEpoch;
    auto api = m_api;
    auto database = m_database;
    std::optional<QList<ModifierGroupModel>> fetched;
    try {
        auto read = api->getModifierGroups();
        fetched = co_await std::move(read);
    } catch (...) {
        menuRepositoryNoteFailure("Modifier groups read failed, using the device's copy");
    }
    if (!fetched) {
        auto local = self->localModifierGroups(storeId);
        co_return co_await std::move(local);
    }
    if (epoch == self->m_clearEpoch)
        self->m_groups.insert(storeId, *fetched);
    // One hop to the worker; each group stands alone, so one refused row keeps the others.
    try {
        auto save = database->run([groups = *fetched, storeId,
                                   now = database->clock().now()](SqliteConnection &c) {
            for (const ModifierGroupModel &group : groups) {
                try {
                    RestaurantMenuDao::saveModifierGroup(c, menuRepositoryGroupOf(group, storeId),
                                                         now);
                } catch (...) {
                    menuRepositoryNoteFailure("Modifier group not saved");
                }
            }
        });
        co_await std::move(save);
    } catch (...) {
        menuRepositoryNoteFailure("Modifier groups not saved");
    }
    co_return std::move(*fetched);
}

QCoro::Task<QList<ModifierGroupModel>> MenuRepository::localModifierGroups(QString storeId)
{
    const auto kept = m_groups.constFind(storeId);
    if (kept != m_groups.constEnd()) {
        QList<ModifierGroupModel> groups = *kept;
        co_return groups;
    }
    auto database = m_database;
    auto read = database->restaurantMenuDao().getModifierGroups(storeId);
    co_return co_await std::move(read);
}

QCoro::Task<QList<ModifierGroupModel>> MenuRepository::getModifierGroupsByIds(QStringList ids)
{
    auto database = m_database;
    auto read = database->restaurantMenuDao().getModifierGroupsByIds(std::move(ids));
    co_return co_await std::move(read);
}

// ---- searches ----------------------------------------------------------------------------

QCoro::Task<QList<MenuItemModel>> MenuRepository::searchItems(QString query, QString menuId)
{
    auto database = m_database;
    if (m_isOnline()) {
        // The same answer as the backend's pages would give, without reading them again.
        if (holdsCompleteItems())
            co_return MenuApi::matchingItems(*m_items, query);
        auto api = m_api;
        std::optional<QList<MenuItemModel>> hits;
        try {
            auto search = api->searchMenuItems(query);
            QList<MenuItemModel> found = co_await std::move(search);
            auto save = database->restaurantMenuDao().saveMenuItems(found);
            co_await std::move(save);
            hits = std::move(found);
        } catch (...) {
            menuRepositoryNoteFailure("Item search failed, searching the device's copy");
        }
        if (hits)
            co_return std::move(*hits);
    }
    auto local = database->restaurantMenuDao().searchItems(query, menuId);
    co_return co_await std::move(local);
}

QCoro::Task<QList<MenuItemModel>> MenuRepository::searchAllItems(QString query)
{
    const QString lowered = query.trimmed().toLower();
    if (lowered.isEmpty())
        co_return QList<MenuItemModel>();
    if (m_isOnline() && holdsCompleteItems()) {
        QList<MenuItemModel> matches;
        for (const MenuItemModel &item : std::as_const(*m_items)) {
            if (menuRepositoryMatches(item, lowered))
                matches << item;
        }
        co_return matches;
    }
    auto api = m_api;
    QList<MenuItemModel> matches;
    try {
        auto read = api->getItems();
        const QList<MenuItemModel> items = co_await std::move(read);
        for (const MenuItemModel &item : items) {
            if (menuRepositoryMatches(item, lowered))
                matches << item;
        }
    } catch (...) {
        menuRepositoryNoteFailure("Item search of the whole backend failed");
        co_return QList<MenuItemModel>();
    }
    co_return matches;
}

void MenuRepository::clearCache()
{
    m_menus.reset();
    m_groups.clear();
    m_fetchedAt.reset();
    m_items.reset();
    m_itemsFetchedAt.reset();
    ++m_clearEpoch;
}

bool MenuRepository::holdsCompleteItems() const
{
    return m_items && m_itemsFetchedAt &&
           m_itemsFetchedAt->msecsTo(m_clock.now()) < qint64(kMemorySeconds) * 1000;
}

} // namespace kelvra
