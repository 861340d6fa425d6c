#include "features/restaurant/menu/state/menu_sheets_controller.h"

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/menu_management_controller.h"
#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr std::chrono::milliseconds kMenuSheetsNotice{4000};

QCoro::Task<> menuSheetsDuplicate(std::shared_ptr<MenuAdminNotifier> holder, QString menuId)
{
    auto duplicating = holder->duplicateMenu(std::move(menuId));
    co_await std::move(duplicating);
}

} // namespace

qsizetype menuCategoryCount(const QString &menuId, const QList<MenuCategoryModel> &categories)
{
    return std::count_if(categories.begin(), categories.end(),
                         [&menuId](const MenuCategoryModel &c) { return c.menuId() == menuId; });
}

QString menuCategoryCountText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" category"_s : u" categories"_s);
}

QString menuSheetSubtitle(const RestaurantMenuModel &menu,
                          const QList<MenuCategoryModel> &categories)
{
    QStringList parts{menuTypeLabel(menu.type())};
    if (menu.description() && !menu.description()->isEmpty())
        parts.append(*menu.description());
    parts.append(menuCategoryCountText(menuCategoryCount(menu.id(), categories)));
    if (!menu.isActive())
        parts.append(u"inactive"_s);
    if (!menu.isPublished())
        parts.append(u"draft"_s);
    if (menu.isDefault())
        parts.append(u"default"_s);
    return parts.join(u" · "_s);
}

qsizetype categoryRowItemCount(const QString &categoryId, const QList<MenuItemModel> &items)
{
    return std::count_if(items.begin(), items.end(), [&categoryId](const MenuItemModel &item) {
        return item.categoryId() == categoryId;
    });
}

qsizetype categoryGuardItemCount(const QString &categoryId, const QList<MenuItemModel> &items)
{
    return std::count_if(items.begin(), items.end(), [&categoryId](const MenuItemModel &item) {
        return menuItemCategoryIds(item).contains(categoryId);
    });
}

QString categoryItemCountText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" item"_s : u" items"_s);
}

QString categorySheetSubtitle(const MenuCategoryModel &category,
                              const QList<RestaurantMenuModel> &menus,
                              const QList<MenuItemModel> &items)
{
    QString menuName = u"Unassigned menu"_s;
    for (const RestaurantMenuModel &menu : menus) {
        if (menu.id() == category.menuId()) {
            menuName = menu.name();
            break;
        }
    }
    QStringList parts{u"Menu: "_s + menuName};
    if (category.description() && !category.description()->isEmpty())
        parts.append(*category.description());
    parts.append(categoryItemCountText(categoryRowItemCount(category.id(), items)));
    if (!category.isActive())
        parts.append(u"inactive"_s);
    return parts.join(u" · "_s);
}

MenuSheetsController::MenuSheetsController(ProviderContainer &container, MenuSheetsUi ui)
    : m_container(container)
    , m_ui(std::move(ui))
{}

MenuSheetsController::~MenuSheetsController()
{
    m_tasks.end();
}

QCoro::Task<bool> MenuSheetsController::ask(QString title, QString message)
{
    const TaskScope::Token open = m_tasks.token();
    if (!m_ui.confirmDelete)
        co_return false;
    const std::optional<QString> askedFor = m_container.read(selectedRestaurantIdProvider);
    auto asking = m_ui.confirmDelete(std::move(title), std::move(message));
    const bool yes = co_await std::move(asking);
    if (!yes || !open)
        co_return false;
    if (m_container.read(selectedRestaurantIdProvider) != askedFor) {
        if (m_ui.notice)
            m_ui.notice(restaurantChangedText(), kMenuSheetsNotice);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> MenuSheetsController::deleteMenu(RestaurantMenuModel menu)
{
    const qsizetype count =
        menuCategoryCount(menu.id(), m_container.read(menuAdminProvider).categories);
    if (count > 0) {
        if (!m_ui.refuse)
            co_return;
        auto refusing = m_ui.refuse(u"Cannot delete "_s + menu.name(),
                                    u"This menu still has "_s + menuCategoryCountText(count) +
                                        u". Move or delete them first, then try again."_s);
        co_await std::move(refusing);
        co_return;
    }
    const QString id = menu.id();
    auto asking = ask(u"Delete "_s + menu.name() + u"?"_s,
                      u"This menu is empty and will be permanently removed."_s);
    if (!co_await std::move(asking))
        co_return;
    const std::shared_ptr<MenuAdminNotifier> holder = m_container.notifier(menuAdminProvider);
    auto deleting = holder->deleteMenu(id);
    co_await std::move(deleting);
    // Also after a refusal, so the sheet shows the server's lists.
    auto loading = holder->loadAll();
    co_await std::move(loading);
}

QCoro::Task<> MenuSheetsController::deleteCategory(MenuCategoryModel category)
{
    const qsizetype count =
        categoryGuardItemCount(category.id(), m_container.read(menuAdminProvider).items);
    if (count > 0) {
        if (!m_ui.refuse)
            co_return;
        auto refusing = m_ui.refuse(u"Cannot delete "_s + category.name(),
                                    u"This category still has "_s + categoryItemCountText(count) +
                                        u". Move or delete them first, then try again."_s);
        co_await std::move(refusing);
        co_return;
    }
    const QString id = category.id();
    auto asking = ask(u"Delete "_s + category.name() + u"?"_s,
                      u"This category is empty and will be permanently removed."_s);
    if (!co_await std::move(asking))
        co_return;
    const std::shared_ptr<MenuAdminNotifier> holder = m_container.notifier(menuAdminProvider);
    auto deleting = holder->deleteCategory(id);
    co_await std::move(deleting);
}

void MenuSheetsController::duplicateMenu(const QString &menuId)
{
    m_tasks.start(menuSheetsDuplicate(m_container.notifier(menuAdminProvider), menuId),
                  u"[MenuSheets] duplicate"_s);
}

} // namespace kelvra
