#pragma once
// The back office's menu data: a restaurant's menus, categories, items and modifier groups
// read straight from the backend (no repository, no device copies), and every menu, category
// and item write, each applied to the lists from the server's answer so the screens show the
// result without a reload. The menu management screen, its dialogs and the 86 board share
// this one holder, so an item marked sold out on one shows so on the others.
//
// Writes answer true or false and leave the failure's text form in `error`; loads never fail
// and leave theirs there too. A latest-load ticket, forgotten on every restaurant change, keeps
// an answer that was asked for the previous restaurant out of the new state.

#include "data/api/restaurant/menu_api.h"
#include "data/models/restaurant/menu_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

// Replaced whole on every change; it has no equality, so every change reaches listeners.
struct MenuAdminState {
    QList<RestaurantMenuModel> menus;
    // Every category of every menu.
    QList<MenuCategoryModel> categories;
    // Every item, all pages.
    QList<MenuItemModel> items;
    QList<ModifierGroupModel> modifierGroups;
    bool isLoading = false;
    bool isSaving = false;
    // A bulk deletion ended without a confirmed outcome: the lists must be read again before
    // the next one.
    bool bulkRefreshRequired = false;
    // The text form of the last failure.
    std::optional<QString> error;
    // The failure behind `error` when one was caught; a dialog words it with failureSentence.
    std::exception_ptr failure;

    // A field given replaces; with clearError the error is none whatever is passed.
    struct Changes {
        Changes() {}
        std::optional<QList<RestaurantMenuModel>> menus;
        std::optional<QList<MenuCategoryModel>> categories;
        std::optional<QList<MenuItemModel>> items;
        std::optional<QList<ModifierGroupModel>> modifierGroups;
        std::optional<bool> isLoading;
        std::optional<bool> isSaving;
        std::optional<bool> bulkRefreshRequired;
        std::optional<QString> error;
        // Kept with `error`: a given error without a failure leaves none.
        std::exception_ptr failure;
        bool clearError = false;
    };
    MenuAdminState copyWith(const Changes &changes) const;
};

class MenuAdminNotifier final : public Notifier<MenuAdminState> {
public:
    explicit MenuAdminNotifier(std::shared_ptr<MenuApi> api);
    ~MenuAdminNotifier() override;

    // The four lists read side by side; a failure of any (the first, once all have ended)
    // leaves the lists and the bulk latch as they were.
    QCoro::Task<> loadAll();
    // Every item again (after a confirmed stock adjustment).
    QCoro::Task<> loadItems();

    // Each write: isSaving on and error cleared; on success the lists follow the answer.
    // Fields go to MenuApi unchanged.
    QCoro::Task<bool> createMenu(MenuWriteFields fields);
    QCoro::Task<bool> updateMenu(QString menuId, MenuWriteFields fields);
    QCoro::Task<bool> deleteMenu(QString menuId);
    QCoro::Task<bool> duplicateMenu(QString menuId);
    QCoro::Task<bool> createCategory(QString name, QString menuId, int position,
                                     std::optional<QString> description);
    QCoro::Task<bool> updateCategory(QString categoryId, QString name, int position, bool isActive,
                                     std::optional<QString> description,
                                     std::optional<QString> menuId);
    // Leaves the items and the menus' embedded categories until the next loadAll.
    QCoro::Task<bool> deleteCategory(QString categoryId);
    QCoro::Task<bool> createItem(MenuItemWriteFields fields);
    QCoro::Task<bool> updateItem(QString itemId, MenuItemWriteFields fields);
    QCoro::Task<bool> duplicateItem(QString itemId);
    QCoro::Task<bool> deleteItem(QString itemId);
    // The item is replaced in place by the server's answer.
    QCoro::Task<bool> mark86(QString itemId);
    QCoro::Task<bool> markAvailable(QString itemId);

    // Removes the items only when the server confirms every one. No answer, a 408 or a 5xx,
    // or an answer that does not confirm the count sets bulkRefreshRequired: the deletion may
    // have happened. A refusal (another status) shows the server's message and clears it.
    QCoro::Task<bool> deleteItems(QString restaurantId, QStringList itemIds);

    // The first menu's id without a request; with no menus, a new published, active all-day
    // "Main Menu". None when that creation fails.
    QCoro::Task<std::optional<QString>> ensureDefaultMenu();

    // Back to the initial state, every answer under way dropped; with `load`, loadAll starts
    // without being waited for.
    void changeRestaurant(bool load);
    void clearError();

    // The loads started by changeRestaurant.
    const TaskScope &tasks() const { return m_tasks; }

    static QString mayHaveDeletedMessage()
    {
        return QStringLiteral("Deletion may have completed. Refresh the menu before trying again.");
    }
    static QString deleteRefusedMessage()
    {
        return QStringLiteral("Could not delete the selected items.");
    }
    static QString refreshFirstSuffix()
    {
        return QStringLiteral(" Refresh the menu before trying again.");
    }
    static QString defaultMenuName() { return QStringLiteral("Main Menu"); }

    // What a successful write does to the current lists.
    using Apply = std::function<void(MenuAdminState::Changes &, const MenuAdminState &)>;

private:
    // The common frame: true once `send`'s answer is applied. An answer that comes after a
    // restaurant change, or to a discarded holder, is dropped (false).
    QCoro::Task<bool> write(std::function<QCoro::Task<Apply>()> send);
    QCoro::Task<bool> mutateItem(QString itemId, std::function<QCoro::Task<MenuItemModel>()> send);

    std::shared_ptr<MenuApi> m_api;
    // Forgotten on every restaurant change; loads do not overtake one another.
    LatestLoad m_restaurantLoads;
    TaskScope m_tasks;
};

// The holder over the menu client, in the initial state; it does not follow the selected
// restaurant itself (the screens call changeRestaurant). Kept while unread, discarded by the
// modifier refresh and the clear-all (store-scoped).
extern const NotifierProvider<MenuAdminNotifier> menuAdminProvider;

} // namespace kelvra
