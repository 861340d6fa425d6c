#pragma once
// The menu as order entry sees it: the store's menus, every item and every modifier group,
// the selected menu and category, and the running item search. The order screens load it
// when they open, show its categories and item grid, search while the waiter types and ask
// it for an item's modifier groups before adding the item.
//
// The menu repository chooses between the backend and the device's copies, so everything
// here also works offline. A load that is not done within 20 seconds falls back to the
// device's copies itself. The store id captured at a load's start decides whether its outcome
// may still be applied: one for another store, or after the holder was discarded, is dropped.
// Overlapping loads for the same store each apply theirs.

#include "data/models/restaurant/menu_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class MenuRepository;

// Replaced whole on every change; it has no equality, so every change reaches listeners.
struct RestaurantMenuState {
    // The store's menus with their categories and embedded items.
    QList<RestaurantMenuModel> menus;
    // The menu whose categories are offered.
    std::optional<QString> selectedMenuId;
    // The category whose items are shown; none means all items.
    std::optional<QString> selectedCategoryId;
    // Every item of the store.
    QList<MenuItemModel> items;
    // Every modifier group of the store.
    QList<ModifierGroupModel> modifierGroups;
    // The query of the running or shown search.
    std::optional<QString> searchQuery;
    QList<MenuItemModel> searchResults;
    // A load or a search is running.
    bool isLoading = false;
    // The text form of the last failure.
    std::optional<QString> error;
    // When the last load was applied.
    std::optional<QDateTime> lastUpdated;

    // A field given replaces. clearCategory, clearSearch and clearError win over a value
    // given for the fields they clear.
    struct Changes {
        Changes() {}
        std::optional<QList<RestaurantMenuModel>> menus;
        std::optional<std::optional<QString>> selectedMenuId;
        std::optional<QString> selectedCategoryId;
        std::optional<QList<MenuItemModel>> items;
        std::optional<QList<ModifierGroupModel>> modifierGroups;
        std::optional<QString> searchQuery;
        std::optional<QList<MenuItemModel>> searchResults;
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<QDateTime> lastUpdated;
        bool clearCategory = false;
        bool clearSearch = false;
        bool clearError = false;
    };
    RestaurantMenuState copyWith(const Changes &changes) const;

    // The first menu whose id is selectedMenuId, or none.
    std::optional<RestaurantMenuModel> selectedMenu() const;
    // The selected menu's categories in their order; empty without a selected menu.
    QList<MenuCategoryModel> categories() const;
    // The selected menu's first category whose id is selectedCategoryId, or none.
    std::optional<MenuCategoryModel> selectedCategory() const;
    // Without a category: the active items of `items` (every menu of the store). With one:
    // the active items embedded in the selected category, or none when it is not found.
    QList<MenuItemModel> categoryItems() const;
    // A query is present and not empty.
    bool isSearching() const;
};

class RestaurantMenuNotifier final : public Notifier<RestaurantMenuState> {
public:
    // The store the holder loads for, read again whenever it is needed.
    using StoreIdSource = std::function<std::optional<QString>()>;

    static constexpr std::chrono::seconds kLoadLimit{20};

    RestaurantMenuNotifier(std::shared_ptr<MenuRepository> repository, StoreIdSource storeId,
                           Clock &clock);

    // Menus, modifier groups and items of the store, read side by side; completes once the
    // state is updated. Never fails: a failure is left in `error`. Past the time limit the
    // device's copies are applied instead; without any local menu the error is
    // unavailableMessage().
    QCoro::Task<> loadMenus();
    // The groups to offer with the item: its embedded ones, else the state's groups it names
    // when all are there, else those ids from the local database (a failure of that read
    // reaches the caller). The state is not changed.
    QCoro::Task<QList<ModifierGroupModel>> getModifierGroupsForItem(MenuItemModel item);
    // Both clear the search.
    void selectCategory(const QString &categoryId);
    void selectAllItems();
    // An empty query clears the search; any other (blanks too) searches the selected menu, or
    // every item when none is selected. Failures go into `error`.
    QCoro::Task<> search(QString query);
    void clearSearch();

    static QString noStoreMessage() { return QStringLiteral("Select a store to load menus."); }
    static QString unavailableMessage()
    {
        return QStringLiteral("Menu unavailable. Check the connection and retry.");
    }

private:
    std::shared_ptr<MenuRepository> m_repository;
    StoreIdSource m_storeId;
    Clock &m_clock;
    // Loads under way; a dropped one clears the loading flag only when it was the last.
    int m_loadsRunning = 0;
    // Raised by each search: only the newest one's outcome is applied.
    std::uint64_t m_searchGeneration = 0;
};

// A new holder with the initial state whenever the selected restaurant or the menu repository
// changes; creation loads nothing. Store-scoped.
extern const NotifierProvider<RestaurantMenuNotifier> restaurantMenuProvider;

// The search hits while searching, otherwise the state's categoryItems().
extern const Provider<QList<MenuItemModel>> categoryItemsProvider;

} // namespace kelvra
