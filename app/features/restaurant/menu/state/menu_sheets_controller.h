#pragma once
// The menus and categories sheets without their widgets: what a row says, the counts behind
// it, and the guarded deletions. A menu that still has categories, or a category that still
// has items in the loaded lists, is refused before anything is sent; the counts are taken
// from the holder's state when the button is pressed.

#include "data/models/restaurant/menu_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace kelvra {

class ProviderContainer;

// The categories whose menuId is the menu's id.
qsizetype menuCategoryCount(const QString &menuId, const QList<MenuCategoryModel> &categories);
// "1 category", "0 categories".
QString menuCategoryCountText(qsizetype count);
// "All Day · Lunch and dinner · 2 categories · inactive · draft · default", each part only
// where it applies.
QString menuSheetSubtitle(const RestaurantMenuModel &menu,
                          const QList<MenuCategoryModel> &categories);

// The items whose primary categoryId is the category (what its row shows).
qsizetype categoryRowItemCount(const QString &categoryId, const QList<MenuItemModel> &items);
// The items that belong to the category by any of their categories (what keeps it from
// being deleted); at least the row's count.
qsizetype categoryGuardItemCount(const QString &categoryId, const QList<MenuItemModel> &items);
// "1 item", "3 items".
QString categoryItemCountText(qsizetype count);
// "Menu: All Day · Small plates · 3 items · inactive"; a menu that is not loaded, or none,
// reads "Menu: Unassigned menu".
QString categorySheetSubtitle(const MenuCategoryModel &category,
                              const QList<RestaurantMenuModel> &menus,
                              const QList<MenuItemModel> &items);

// What the deletions need of the sheet; every call may come after it went away.
struct MenuSheetsUi {
    // "Delete <name>?" with Cancel and Delete: true only for Delete.
    std::function<QCoro::Task<bool>(QString title, QString message)> confirmDelete;
    // "Cannot delete <name>" with a single OK.
    std::function<QCoro::Task<>(QString title, QString message)> refuse;
    std::function<void(QString text, std::chrono::milliseconds duration)> notice;
};

class MenuSheetsController {
public:
    MenuSheetsController(ProviderContainer &container, MenuSheetsUi ui);
    ~MenuSheetsController();
    MenuSheetsController(const MenuSheetsController &) = delete;
    MenuSheetsController &operator=(const MenuSheetsController &) = delete;

    // An empty menu: asked, deleted, then everything read again (also after a failure).
    QCoro::Task<> deleteMenu(RestaurantMenuModel menu);
    // An empty category: asked, deleted; the holder drops it from its list.
    QCoro::Task<> deleteCategory(MenuCategoryModel category);
    // At once, without a question.
    void duplicateMenu(const QString &menuId);

    TaskScope &tasks() { return m_tasks; }

    static QString restaurantChangedText()
    {
        return QStringLiteral("Restaurant changed. Deletion cancelled.");
    }

private:
    // Asked for the restaurant selected now; false, and says so, when it changed meanwhile.
    QCoro::Task<bool> ask(QString title, QString message);

    ProviderContainer &m_container;
    MenuSheetsUi m_ui;
    TaskScope m_tasks;
};

} // namespace kelvra
