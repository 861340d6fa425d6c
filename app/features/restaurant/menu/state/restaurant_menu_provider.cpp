#include "features/restaurant/menu/state/restaurant_menu_provider.h"

#include "data/repositories/restaurant/menu_repository.h"
#include "features/restaurant/common/state/restaurant_selection.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/auth_state.h"
#include "session/entries/menu_repository_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "session/session_context.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// What one load brings, from the backend or from the device's copies.
struct RestaurantMenuLoad {
    QList<RestaurantMenuModel> menus;
    QList<ModifierGroupModel> groups;
    QList<MenuItemModel> items;
};

template<typename T>
QCoro::Task<T> restaurantMenuKeepFirstFailure(QCoro::Task<T> reading,
                                              std::shared_ptr<std::exception_ptr> first)
{
    try {
        co_return co_await std::move(reading);
    } catch (...) {
        if (!*first)
            *first = std::current_exception();
    }
    co_return T();
}

// The three reads side by side; every one ends before the first failure is raised.
QCoro::Task<RestaurantMenuLoad> restaurantMenuReadAll(QCoro::Task<QList<RestaurantMenuModel>> menus,
                                                      QCoro::Task<QList<ModifierGroupModel>> groups,
                                                      QCoro::Task<QList<MenuItemModel>> items)
{
    auto first = std::make_shared<std::exception_ptr>();
    auto menusReading = restaurantMenuKeepFirstFailure(std::move(menus), first);
    auto groupsReading = restaurantMenuKeepFirstFailure(std::move(groups), first);
    auto itemsReading = restaurantMenuKeepFirstFailure(std::move(items), first);
    RestaurantMenuLoad load;
    load.menus = co_await std::move(menusReading);
    load.groups = co_await std::move(groupsReading);
    load.items = co_await std::move(itemsReading);
    if (*first)
        std::rethrow_exception(*first);
    co_return load;
}

QCoro::Task<RestaurantMenuLoad> restaurantMenuReadRemote(std::shared_ptr<MenuRepository> repository,
                                                         QString storeId)
{
    auto menus = repository->getMenus(storeId);
    auto groups = repository->getModifierGroups(storeId);
    auto items = repository->getAllItems(storeId);
    auto all = restaurantMenuReadAll(std::move(menus), std::move(groups), std::move(items));
    co_return co_await std::move(all);
}

QCoro::Task<RestaurantMenuLoad> restaurantMenuReadLocal(std::shared_ptr<MenuRepository> repository,
                                                        QString storeId)
{
    auto menus = repository->localMenus(storeId);
    auto groups = repository->localModifierGroups(storeId);
    auto items = repository->localItems(storeId);
    auto all = restaurantMenuReadAll(std::move(menus), std::move(groups), std::move(items));
    co_return co_await std::move(all);
}

// The first menu both default and active, else the first active one, else the first.
std::optional<QString> restaurantMenuDefaultChoice(const QList<RestaurantMenuModel> &menus)
{
    for (const RestaurantMenuModel &menu : menus) {
        if (menu.isDefault() && menu.isActive())
            return menu.id();
    }
    for (const RestaurantMenuModel &menu : menus) {
        if (menu.isActive())
            return menu.id();
    }
    if (!menus.isEmpty())
        return menus.front().id();
    return std::nullopt;
}

QList<MenuItemModel> restaurantMenuActiveItems(const QList<MenuItemModel> &items)
{
    QList<MenuItemModel> active;
    for (const MenuItemModel &item : items) {
        if (item.isActive())
            active.append(item);
    }
    return active;
}

} // namespace

RestaurantMenuState RestaurantMenuState::copyWith(const Changes &changes) const
{
    RestaurantMenuState next = *this;
    if (changes.menus)
        next.menus = *changes.menus;
    if (changes.selectedMenuId)
        next.selectedMenuId = *changes.selectedMenuId;
    if (changes.clearCategory)
        next.selectedCategoryId.reset();
    else if (changes.selectedCategoryId)
        next.selectedCategoryId = changes.selectedCategoryId;
    if (changes.items)
        next.items = *changes.items;
    if (changes.modifierGroups)
        next.modifierGroups = *changes.modifierGroups;
    if (changes.clearSearch) {
        next.searchQuery.reset();
        next.searchResults = {};
    } else {
        if (changes.searchQuery)
            next.searchQuery = changes.searchQuery;
        if (changes.searchResults)
            next.searchResults = *changes.searchResults;
    }
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.clearError)
        next.error.reset();
    else if (changes.error)
        next.error = changes.error;
    if (changes.lastUpdated)
        next.lastUpdated = changes.lastUpdated;
    return next;
}

std::optional<RestaurantMenuModel> RestaurantMenuState::selectedMenu() const
{
    return restaurantSelected(menus, selectedMenuId);
}

QList<MenuCategoryModel> RestaurantMenuState::categories() const
{
    const auto menu = selectedMenu();
    return menu ? menu->categories() : QList<MenuCategoryModel>();
}

std::optional<MenuCategoryModel> RestaurantMenuState::selectedCategory() const
{
    if (!selectedCategoryId)
        return std::nullopt;
    const auto menu = selectedMenu();
    if (!menu)
        return std::nullopt;
    return restaurantSelected(menu->categories(), selectedCategoryId);
}

QList<MenuItemModel> RestaurantMenuState::categoryItems() const
{
    if (!selectedCategoryId)
        return restaurantMenuActiveItems(items);
    const auto category = selectedCategory();
    return category ? restaurantMenuActiveItems(category->items()) : QList<MenuItemModel>();
}

bool RestaurantMenuState::isSearching() const
{
    return searchQuery && !searchQuery->isEmpty();
}

RestaurantMenuNotifier::RestaurantMenuNotifier(std::shared_ptr<MenuRepository> repository,
                                               StoreIdSource storeId, Clock &clock)
    : Notifier<RestaurantMenuState>({})
    , m_repository(std::move(repository))
    , m_storeId(std::move(storeId))
    , m_clock(clock)
{}

QCoro::Task<> RestaurantMenuNotifier::loadMenus()
{
    const std::optional<QString> storeId = m_storeId();
    if (!storeId) {
        RestaurantMenuState::Changes noStore;
        noStore.error = noStoreMessage();
        setState(state().copyWith(noStore));
        co_return;
    }
    const LifeToken life = lifeToken();
    const auto current = [this, life, storeId] { return life && m_storeId() == storeId; };
    RestaurantMenuState::Changes starting;
    starting.isLoading = true;
    starting.clearError = true;
    setState(state().copyWith(starting));
    ++m_loadsRunning;

    const auto repository = m_repository;
    Clock &clock = m_clock;
    const QString store = *storeId;
    std::optional<RestaurantMenuLoad> loaded;
    std::exception_ptr failure;
    try {
        // Past the limit the reads run on and may still refresh the repository's memory.
        auto reading = firstWithin(clock, std::chrono::milliseconds(kLoadLimit),
                                   restaurantMenuReadRemote(repository, store),
                                   u"RestaurantMenuNotifier::loadMenus"_s);
        loaded = co_await std::move(reading);
        if (!loaded) {
            // A slow backend: what the device holds serves meanwhile.
            auto local = restaurantMenuReadLocal(repository, store);
            loaded = co_await std::move(local);
            if (loaded->menus.isEmpty())
                loaded.reset();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    --m_loadsRunning;
    if (!current()) {
        // Outcome for another store: dropped, but no spinner is left behind.
        if (m_loadsRunning == 0 && state().isLoading) {
            RestaurantMenuState::Changes idle;
            idle.isLoading = false;
            setState(state().copyWith(idle));
        }
        co_return;
    }
    if (failure || !loaded) {
        RestaurantMenuState::Changes failed;
        failed.isLoading = false;
        failed.error = failure ? describe(failure) : unavailableMessage();
        setState(state().copyWith(failed));
        co_return;
    }
    RestaurantMenuState::Changes done;
    done.selectedMenuId = restaurantMenuDefaultChoice(loaded->menus);
    done.menus = std::move(loaded->menus);
    done.modifierGroups = std::move(loaded->groups);
    done.items = std::move(loaded->items);
    done.isLoading = false;
    done.lastUpdated = clock.now();
    done.clearCategory = true;
    done.clearSearch = true;
    setState(state().copyWith(done));
}

QCoro::Task<QList<ModifierGroupModel>>
RestaurantMenuNotifier::getModifierGroupsForItem(MenuItemModel item)
{
    if (!item.modifierGroups().isEmpty())
        co_return item.modifierGroups();
    const QStringList ids = item.modifierGroupIds();
    if (ids.isEmpty())
        co_return QList<ModifierGroupModel>();
    QList<ModifierGroupModel> known;
    for (const ModifierGroupModel &group : state().modifierGroups) {
        if (ids.contains(group.id()))
            known.append(group);
    }
    if (known.size() == ids.size())
        co_return known;
    const auto repository = m_repository;
    auto reading = repository->getModifierGroupsByIds(ids);
    co_return co_await std::move(reading);
}

void RestaurantMenuNotifier::selectCategory(const QString &categoryId)
{
    RestaurantMenuState::Changes changes;
    changes.selectedCategoryId = categoryId;
    changes.clearSearch = true;
    setState(state().copyWith(changes));
}

void RestaurantMenuNotifier::selectAllItems()
{
    RestaurantMenuState::Changes changes;
    changes.clearCategory = true;
    changes.clearSearch = true;
    setState(state().copyWith(changes));
}

QCoro::Task<> RestaurantMenuNotifier::search(QString query)
{
    if (query.isEmpty()) {
        clearSearch();
        co_return;
    }
    const LifeToken life = lifeToken();
    const std::uint64_t generation = ++m_searchGeneration;
    RestaurantMenuState::Changes starting;
    starting.searchQuery = query;
    starting.isLoading = true;
    setState(state().copyWith(starting));

    const auto repository = m_repository;
    const std::optional<QString> menuId = state().selectedMenuId;
    QList<MenuItemModel> hits;
    std::exception_ptr failure;
    try {
        auto searching =
            menuId ? repository->searchItems(query, *menuId) : repository->searchAllItems(query);
        hits = co_await std::move(searching);
    } catch (...) {
        failure = std::current_exception();
    }
    // A newer search ends the loading itself; an older one's hits would replace its own.
    if (!life || generation != m_searchGeneration)
        co_return;
    RestaurantMenuState::Changes done;
    done.isLoading = false;
    if (failure)
        done.error = describe(failure);
    else if (state().searchQuery == query)
        done.searchResults = std::move(hits);
    setState(state().copyWith(done));
}

void RestaurantMenuNotifier::clearSearch()
{
    RestaurantMenuState::Changes changes;
    changes.clearSearch = true;
    setState(state().copyWith(changes));
}

const NotifierProvider<RestaurantMenuNotifier> restaurantMenuProvider(
    [](Ref &ref) {
        // The id's value, not each recomputation: a retail store change leaves it none.
        ref.watchSelect(selectedRestaurantIdProvider,
                        [](const std::optional<QString> &id) { return id; });
        auto repository = ref.watch(menuRepositoryProvider);
        Clock &clock = *ref.read(clockProvider);
        ProviderContainer *container = &ref.container();
        auto storeId = [container]() -> std::optional<QString> {
            const AuthState auth = container->read(sessionContextProvider);
            if (auth.selectedStoreBackend() == StoreBackend::restaurant)
                return container->read(selectedRestaurantIdProvider);
            const SessionState session = container->read(sessionProvider);
            if (session.currentSession) {
                const std::optional<QString> location = session.currentSession->locationId();
                if (location && !location->isEmpty())
                    return location;
            }
            if (auth.selectedStore())
                return auth.selectedStore()->id();
            return std::nullopt;
        };
        return std::make_shared<RestaurantMenuNotifier>(std::move(repository), std::move(storeId),
                                                        clock);
    },
    ProviderOptions{u"restaurantMenuProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<QList<MenuItemModel>> categoryItemsProvider(
    [](Ref &ref) {
        const RestaurantMenuState state = ref.watch(restaurantMenuProvider);
        return state.isSearching() ? state.searchResults : state.categoryItems();
    },
    ProviderOptions{u"categoryItemsProvider"_s});

} // namespace kelvra
