#pragma once
// The menu items page without its widgets: which items the list shows under the filter bar,
// what a row says, which controls are open, the multi-selection (at most 500 ids, in the order
// they were picked) and the page's flows over the menu administration holder: the start, a
// restaurant change, the item actions and the single and bulk deletions.
//
// A bulk deletion belongs to the restaurant that was selected when selection mode began: it
// is compared with the selected one before the question, after it and after the answer, so a
// switch in between sends nothing and one after the answer starts no reload.

#include "data/models/restaurant/menu_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;
struct MenuAdminState;

inline constexpr qsizetype kMenuSelectionLimit = 500;
inline constexpr qsizetype kMenuBulkNamesListed = 8;

// The categories an item belongs to: its categoryIds when that list is not empty, else its
// categoryId when that is not empty, else none.
QStringList menuItemCategoryIds(const MenuItemModel &item);

// Category by id; a later record with the same id replaces an earlier one.
QHash<QString, MenuCategoryModel> menuCategoryIndex(const QList<MenuCategoryModel> &categories);

// The names of the item's categories in the item's order; ids the index lacks are dropped.
QStringList menuItemCategoryNames(const MenuItemModel &item,
                                  const QHash<QString, MenuCategoryModel> &index);

// "Starters, Mains · 45.00 · Stock: 3 · 15min · allergens: gluten, milk", each part only
// where it applies.
QString menuItemSubtitle(const MenuItemModel &item, const QHash<QString, MenuCategoryModel> &index);

// The thumbnail's address: imageUrl, else the first of imageUrls, else none.
std::optional<QString> menuItemPictureUrl(const MenuItemModel &item);

// What the filter bar holds. The query is kept as typed.
struct MenuItemFilter {
    QString query = {};
    std::optional<QString> menuId = {};
    std::optional<QString> categoryId = {};

    bool operator==(const MenuItemFilter &) const = default;
};

// The filter prepared once for a whole list: an item passes when, with a menu chosen, the
// item names that menu or one of its categories is in it; with a category chosen, the item's
// categories hold it (an item without categories never passes); with a query, the item's
// name in lower case holds the query in lower case (not trimmed).
class MenuItemMatcher {
public:
    MenuItemMatcher() = default;
    MenuItemMatcher(const MenuItemFilter &filter, const QList<MenuCategoryModel> &categories);

    bool matches(const MenuItemModel &item) const;

private:
    QString m_query;
    std::optional<QString> m_menuId;
    std::optional<QString> m_categoryId;
    QSet<QString> m_menuCategories;
};

QList<MenuItemModel> visibleMenuItems(const QList<MenuItemModel> &items,
                                      const MenuItemFilter &filter,
                                      const QList<MenuCategoryModel> &categories);

// The categories the category field offers: all of them, or with a menu chosen that menu's.
QList<MenuCategoryModel> menuFilterCategories(const QList<MenuCategoryModel> &categories,
                                              const std::optional<QString> &menuId);

// The ids picked, in the order they were picked; never more than kMenuSelectionLimit.
class MenuItemSelection {
public:
    const QStringList &ids() const { return m_ids; }
    qsizetype size() const { return m_ids.size(); }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool contains(const QString &id) const { return m_set.contains(id); }

    // Adds or removes one id; false, and nothing changes, when adding would pass the limit.
    bool set(const QString &id, bool selected);
    // Adds every id when the union stays within the limit; otherwise adds none (false).
    bool addAll(const QStringList &ids);
    void clear();

private:
    QStringList m_ids;
    QSet<QString> m_set;
};

// The entries of `items` whose id is selected, in the order of `items`.
QList<MenuItemModel> menuSelectedRecords(const QList<MenuItemModel> &items,
                                         const MenuItemSelection &selection);

// The bulk deletion's question: the title, the warning, then a line per name for the first
// eight and "And N more." for the rest.
struct MenuBulkDeleteQuestion {
    QString title;
    QString warning;
    QStringList lines;
};
MenuBulkDeleteQuestion menuBulkDeleteQuestion(const QList<MenuItemModel> &selected);

// One entry of a row's actions: the action's text ("availability", "duplicate", "edit",
// "stock", "delete") and what the button's tooltip or the menu's entry says.
struct MenuItemActionEntry {
    QString action;
    QString label;

    bool operator==(const MenuItemActionEntry &) const = default;
};
// The row's actions in order; `wide` gives the button row's tooltips, otherwise the menu's
// entries. "Adjust stock" only for an item that tracks stock.
QList<MenuItemActionEntry> menuItemActions(const MenuItemModel &item, bool wide);

// Which of the page's controls are open.
struct MenuManagementControls {
    bool selectionToggle = false;
    bool manageMenus = false;
    bool manageCategories = false;
    bool refresh = false;
    bool bulkImport = false;
    bool newItem = false;
    bool selectVisible = false;
    bool clearSelection = false;
    bool deleteSelected = false;
    // The checkboxes and the rows' taps in selection mode.
    bool rowToggles = false;
};
MenuManagementControls menuManagementControls(const MenuAdminState &state, bool selectionMode,
                                              qsizetype selectedCount, qsizetype visibleCount);

// What the flows need of the screen; every call may come after the screen went away.
struct MenuManagementUi {
    // A short message for `duration`.
    std::function<void(QString text, std::chrono::milliseconds duration)> notice;
    // The bulk question: true only for "Delete items".
    std::function<QCoro::Task<bool>(MenuBulkDeleteQuestion question)> confirmBulkDelete;
    // "Delete <name>?": true only for "Delete".
    std::function<QCoro::Task<bool>(QString title, QString message)> confirmDelete;
    // The item editor; true once it saved.
    std::function<QCoro::Task<bool>(std::optional<MenuItemModel> item)> editItem;
    // The stock adjustment; true once one was saved.
    std::function<QCoro::Task<bool>(MenuItemModel item)> adjustStock;
};

class MenuManagementController {
public:
    static constexpr std::chrono::milliseconds kNoticeDuration{4000};

    MenuManagementController(ProviderContainer &container, MenuManagementUi ui);
    ~MenuManagementController();
    MenuManagementController(const MenuManagementController &) = delete;
    MenuManagementController &operator=(const MenuManagementController &) = delete;

    // Called whenever the view state below changes.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    const MenuItemFilter &filter() const { return m_filter; }
    bool selectionMode() const { return m_selectionMode; }
    const MenuItemSelection &selection() const { return m_selection; }
    const std::optional<QString> &selectionRestaurantId() const { return m_selectionRestaurant; }

    void setQuery(const QString &query);
    // A menu whose categories do not hold the chosen category clears the category.
    void setMenuFilter(const std::optional<QString> &menuId);
    void setCategoryFilter(const std::optional<QString> &categoryId);

    // The page's first step: the holder emptied, and everything loaded when a restaurant is
    // selected. From then on a change of the selected restaurant ends selection mode, clears
    // the menu and category filters (the query stays) and does the same for the new one.
    void start();

    // On with a restaurant selected (capturing it), else "Select a restaurant first."; off
    // forgets it. Either way the selection is emptied.
    void toggleSelectionMode();
    // Adding past the limit says so and changes nothing.
    void setSelected(const QString &id, bool selected);
    // Adds all visible ids when the union stays within the limit, else none.
    void selectVisible(const QStringList &visibleIds);
    void clearSelection();
    // Empties the selection (selection mode stays) and reloads everything, not waited for.
    void refresh();
    void clearError();

    // "availability", "duplicate", "edit", "stock" or "delete"; any other text does nothing.
    QCoro::Task<> runItemAction(QString action, MenuItemModel item);
    // Asks, then deletes one item.
    QCoro::Task<> confirmDelete(MenuItemModel item);
    // Checks, asks and deletes the selected items of the holder's current list.
    QCoro::Task<> confirmBulkDelete();
    // The item editor for a new item.
    QCoro::Task<> newItem();

    // Started without waiting: the refresh's load and the screen's actions.
    TaskScope &tasks() { return m_tasks; }

    static QString noRestaurantText() { return QStringLiteral("Select a restaurant first."); }
    static QString selectionLimitText()
    {
        return QStringLiteral("Select at most 500 items at a time.");
    }
    static QString selectVisibleLimitText()
    {
        return QStringLiteral("Select at most 500 items at a time; narrow the filter first.");
    }
    static QString outOfDateText()
    {
        return QStringLiteral("Selection is out of date. Refresh the menu.");
    }
    static QString restaurantChangedText()
    {
        return QStringLiteral("Restaurant changed. Deletion cancelled.");
    }
    static QString selectedCountText(qsizetype count);
    static QString deletedCountText(qsizetype count);

private:
    void changed();
    void restaurantChanged(const std::optional<QString> &restaurantId);
    std::optional<QString> currentRestaurant() const;

    ProviderContainer &m_container;
    MenuManagementUi m_ui;
    std::function<void()> m_onChanged;
    MenuItemFilter m_filter;
    bool m_selectionMode = false;
    MenuItemSelection m_selection;
    std::optional<QString> m_selectionRestaurant;
    Subscription m_restaurantWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
