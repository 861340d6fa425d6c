#include "features/restaurant/menu/state/menu_management_controller.h"

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/menu_repository_provider.h"
#include "session/entries/restaurant_context_provider.h"

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Each call holds the holder, so a rebuild of the entry cannot free it while its write runs.
QCoro::Task<> menuManagementLoadAll(std::shared_ptr<MenuAdminNotifier> holder)
{
    auto loading = holder->loadAll();
    co_await std::move(loading);
}

QCoro::Task<> menuManagementLoadMenus(std::shared_ptr<RestaurantMenuNotifier> holder)
{
    auto loading = holder->loadMenus();
    co_await std::move(loading);
}

} // namespace

QStringList menuItemCategoryIds(const MenuItemModel &item)
{
    if (!item.categoryIds().isEmpty())
        return item.categoryIds();
    if (!item.categoryId().isEmpty())
        return {item.categoryId()};
    return {};
}

QHash<QString, MenuCategoryModel> menuCategoryIndex(const QList<MenuCategoryModel> &categories)
{
    QHash<QString, MenuCategoryModel> index;
    index.reserve(categories.size());
    for (const MenuCategoryModel &category : categories)
        index.insert(category.id(), category);
    return index;
}

QStringList menuItemCategoryNames(const MenuItemModel &item,
                                  const QHash<QString, MenuCategoryModel> &index)
{
    QStringList names;
    for (const QString &id : menuItemCategoryIds(item)) {
        const auto found = index.constFind(id);
        if (found != index.cend())
            names.append(found->name());
    }
    return names;
}

QString menuItemSubtitle(const MenuItemModel &item, const QHash<QString, MenuCategoryModel> &index)
{
    QStringList parts;
    const QStringList names = menuItemCategoryNames(item, index);
    if (!names.isEmpty())
        parts.append(names.join(u", "_s));
    parts.append(item.price().amountText());
    if (item.trackStock())
        parts.append(u"Stock: "_s + QString::number(item.stockQuantity()));
    if (item.prepTimeMinutes())
        parts.append(QString::number(*item.prepTimeMinutes()) + u"min"_s);
    if (!item.allergens().isEmpty())
        parts.append(u"allergens: "_s + item.allergens().join(u", "_s));
    return parts.join(u" · "_s);
}

std::optional<QString> menuItemPictureUrl(const MenuItemModel &item)
{
    if (item.imageUrl())
        return item.imageUrl();
    if (!item.imageUrls().isEmpty())
        return item.imageUrls().first();
    return std::nullopt;
}

MenuItemMatcher::MenuItemMatcher(const MenuItemFilter &filter,
                                 const QList<MenuCategoryModel> &categories)
    : m_query(filter.query.toLower())
    , m_menuId(filter.menuId)
    , m_categoryId(filter.categoryId)
{
    if (!m_menuId)
        return;
    for (const MenuCategoryModel &category : categories) {
        if (category.menuId() == *m_menuId)
            m_menuCategories.insert(category.id());
    }
}

bool MenuItemMatcher::matches(const MenuItemModel &item) const
{
    if (m_menuId || m_categoryId) {
        const QStringList ids = menuItemCategoryIds(item);
        if (m_categoryId && !ids.contains(*m_categoryId))
            return false;
        if (m_menuId && item.menuId() != m_menuId) {
            bool inMenu = false;
            for (const QString &id : ids)
                inMenu = inMenu || m_menuCategories.contains(id);
            if (!inMenu)
                return false;
        }
    }
    return m_query.isEmpty() || item.name().toLower().contains(m_query);
}

QList<MenuItemModel> visibleMenuItems(const QList<MenuItemModel> &items,
                                      const MenuItemFilter &filter,
                                      const QList<MenuCategoryModel> &categories)
{
    const MenuItemMatcher matcher(filter, categories);
    QList<MenuItemModel> visible;
    for (const MenuItemModel &item : items) {
        if (matcher.matches(item))
            visible.append(item);
    }
    return visible;
}

QList<MenuCategoryModel> menuFilterCategories(const QList<MenuCategoryModel> &categories,
                                              const std::optional<QString> &menuId)
{
    if (!menuId)
        return categories;
    QList<MenuCategoryModel> offered;
    for (const MenuCategoryModel &category : categories) {
        if (category.menuId() == *menuId)
            offered.append(category);
    }
    return offered;
}

bool MenuItemSelection::set(const QString &id, bool selected)
{
    if (!selected) {
        if (m_set.remove(id))
            m_ids.removeOne(id);
        return true;
    }
    if (m_set.contains(id))
        return true;
    if (m_ids.size() >= kMenuSelectionLimit)
        return false;
    m_set.insert(id);
    m_ids.append(id);
    return true;
}

bool MenuItemSelection::addAll(const QStringList &ids)
{
    QStringList added;
    QSet<QString> seen;
    for (const QString &id : ids) {
        if (!m_set.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            added.append(id);
        }
    }
    if (m_ids.size() + added.size() > kMenuSelectionLimit)
        return false;
    m_ids.append(added);
    m_set.unite(seen);
    return true;
}

void MenuItemSelection::clear()
{
    m_ids.clear();
    m_set.clear();
}

QList<MenuItemModel> menuSelectedRecords(const QList<MenuItemModel> &items,
                                         const MenuItemSelection &selection)
{
    QList<MenuItemModel> selected;
    for (const MenuItemModel &item : items) {
        if (selection.contains(item.id()))
            selected.append(item);
    }
    return selected;
}

MenuBulkDeleteQuestion menuBulkDeleteQuestion(const QList<MenuItemModel> &selected)
{
    MenuBulkDeleteQuestion question;
    question.title = u"Delete "_s + QString::number(selected.size()) + u" selected items?"_s;
    question.warning = u"Items are removed from all menus and categories. Items in open orders "
                       u"cannot be deleted. This cannot be undone in the app."_s;
    for (qsizetype i = 0; i < selected.size() && i < kMenuBulkNamesListed; ++i)
        question.lines.append(u"• "_s + selected.at(i).name());
    if (selected.size() > kMenuBulkNamesListed)
        question.lines.append(u"And "_s + QString::number(selected.size() - kMenuBulkNamesListed) +
                              u" more."_s);
    return question;
}

QList<MenuItemActionEntry> menuItemActions(const MenuItemModel &item, bool wide)
{
    QList<MenuItemActionEntry> actions;
    if (item.isSoldOut())
        actions.append({u"availability"_s, u"Mark available"_s});
    else
        actions.append({u"availability"_s, wide ? u"86 this item"_s : u"86 item"_s});
    actions.append({u"duplicate"_s, u"Duplicate"_s});
    actions.append({u"edit"_s, u"Edit"_s});
    if (item.trackStock())
        actions.append({u"stock"_s, u"Adjust stock"_s});
    actions.append({u"delete"_s, u"Delete"_s});
    return actions;
}

MenuManagementControls menuManagementControls(const MenuAdminState &state, bool selectionMode,
                                              qsizetype selectedCount, qsizetype visibleCount)
{
    MenuManagementControls controls;
    const bool busy = state.isLoading || state.isSaving;
    controls.selectionToggle = !busy;
    controls.manageMenus = !state.isSaving && !selectionMode;
    controls.manageCategories = controls.manageMenus;
    controls.refresh = !busy;
    controls.bulkImport = !busy && !selectionMode;
    controls.newItem = !state.isSaving && !selectionMode;
    controls.selectVisible = !state.isSaving && visibleCount > 0;
    controls.clearSelection = !state.isSaving && selectedCount > 0;
    controls.deleteSelected = !busy && !state.bulkRefreshRequired && selectedCount > 0;
    controls.rowToggles = !state.isSaving;
    return controls;
}

MenuManagementController::MenuManagementController(ProviderContainer &container,
                                                   MenuManagementUi ui)
    : m_container(container)
    , m_ui(std::move(ui))
{}

MenuManagementController::~MenuManagementController()
{
    m_restaurantWatch.close();
    m_tasks.end();
}

QString MenuManagementController::selectedCountText(qsizetype count)
{
    return QString::number(count) + u" selected (including hidden items)"_s;
}

QString MenuManagementController::deletedCountText(qsizetype count)
{
    return QString::number(count) + u" items deleted."_s;
}

void MenuManagementController::changed()
{
    if (m_onChanged)
        m_onChanged();
}

std::optional<QString> MenuManagementController::currentRestaurant() const
{
    return m_container.read(selectedRestaurantIdProvider);
}

void MenuManagementController::setQuery(const QString &query)
{
    if (m_filter.query == query)
        return;
    m_filter.query = query;
    changed();
}

void MenuManagementController::setMenuFilter(const std::optional<QString> &menuId)
{
    if (m_filter.menuId == menuId)
        return;
    m_filter.menuId = menuId;
    if (m_filter.categoryId && menuId) {
        const QList<MenuCategoryModel> offered =
            menuFilterCategories(m_container.read(menuAdminProvider).categories, menuId);
        const bool kept = std::any_of(offered.begin(), offered.end(), [this](const auto &c) {
            return c.id() == *m_filter.categoryId;
        });
        if (!kept)
            m_filter.categoryId.reset();
    }
    changed();
}

void MenuManagementController::setCategoryFilter(const std::optional<QString> &categoryId)
{
    if (m_filter.categoryId == categoryId)
        return;
    m_filter.categoryId = categoryId;
    changed();
}

void MenuManagementController::start()
{
    m_restaurantWatch = m_container.listen(
        selectedRestaurantIdProvider,
        [this](const std::optional<QString> *previous, const std::optional<QString> &next) {
            if (!previous || *previous != next)
                restaurantChanged(next);
        });
    m_container.notifier(menuAdminProvider)->changeRestaurant(currentRestaurant().has_value());
}

void MenuManagementController::restaurantChanged(const std::optional<QString> &restaurantId)
{
    m_selectionMode = false;
    m_selection.clear();
    m_selectionRestaurant.reset();
    m_filter.menuId.reset();
    m_filter.categoryId.reset();
    m_container.notifier(menuAdminProvider)->changeRestaurant(restaurantId.has_value());
    changed();
}

void MenuManagementController::toggleSelectionMode()
{
    if (!m_selectionMode) {
        const std::optional<QString> restaurant = currentRestaurant();
        if (!restaurant) {
            if (m_ui.notice)
                m_ui.notice(noRestaurantText(), kNoticeDuration);
            return;
        }
        m_selectionMode = true;
        m_selectionRestaurant = restaurant;
    } else {
        m_selectionMode = false;
        m_selectionRestaurant.reset();
    }
    m_selection.clear();
    changed();
}

void MenuManagementController::setSelected(const QString &id, bool selected)
{
    if (!m_selection.set(id, selected)) {
        if (m_ui.notice)
            m_ui.notice(selectionLimitText(), kNoticeDuration);
        // The row's checkbox shows the selection again.
        changed();
        return;
    }
    changed();
}

void MenuManagementController::selectVisible(const QStringList &visibleIds)
{
    if (!m_selection.addAll(visibleIds)) {
        if (m_ui.notice)
            m_ui.notice(selectVisibleLimitText(), kNoticeDuration);
        return;
    }
    changed();
}

void MenuManagementController::clearSelection()
{
    m_selection.clear();
    changed();
}

void MenuManagementController::refresh()
{
    m_selection.clear();
    changed();
    m_tasks.start(menuManagementLoadAll(m_container.notifier(menuAdminProvider)),
                  u"[MenuManagement] refresh"_s);
}

void MenuManagementController::clearError()
{
    m_container.notifier(menuAdminProvider)->clearError();
}

QCoro::Task<> MenuManagementController::runItemAction(QString action, MenuItemModel item)
{
    const TaskScope::Token open = m_tasks.token();
    const std::shared_ptr<MenuAdminNotifier> holder = m_container.notifier(menuAdminProvider);
    const QString id = item.id();
    if (action == u"availability"_s) {
        auto writing = item.isSoldOut() ? holder->markAvailable(id) : holder->mark86(id);
        co_await std::move(writing);
    } else if (action == u"duplicate"_s) {
        auto writing = holder->duplicateItem(id);
        co_await std::move(writing);
    } else if (action == u"edit"_s) {
        if (!m_ui.editItem)
            co_return;
        auto editing = m_ui.editItem(std::optional<MenuItemModel>(item));
        co_await std::move(editing);
    } else if (action == u"stock"_s) {
        if (!m_ui.adjustStock)
            co_return;
        auto adjusting = m_ui.adjustStock(item);
        const bool saved = co_await std::move(adjusting);
        if (!saved || !open)
            co_return;
        // The holder now, not the one from before the dialog: a rebuild may have replaced it.
        auto loading = m_container.notifier(menuAdminProvider)->loadItems();
        co_await std::move(loading);
    } else if (action == u"delete"_s) {
        auto deleting = confirmDelete(std::move(item));
        co_await std::move(deleting);
    }
}

QCoro::Task<> MenuManagementController::newItem()
{
    if (!m_ui.editItem)
        co_return;
    auto editing = m_ui.editItem(std::nullopt);
    co_await std::move(editing);
}

QCoro::Task<> MenuManagementController::confirmDelete(MenuItemModel item)
{
    const TaskScope::Token open = m_tasks.token();
    if (!m_ui.confirmDelete)
        co_return;
    const std::optional<QString> askedFor = currentRestaurant();
    const QString id = item.id();
    auto asking =
        m_ui.confirmDelete(u"Delete "_s + item.name() + u"?"_s, u"This cannot be undone."_s);
    const bool yes = co_await std::move(asking);
    if (!yes || !open)
        co_return;
    if (currentRestaurant() != askedFor) {
        if (m_ui.notice)
            m_ui.notice(restaurantChangedText(), kNoticeDuration);
        co_return;
    }
    const std::shared_ptr<MenuAdminNotifier> holder = m_container.notifier(menuAdminProvider);
    auto deleting = holder->deleteItem(id);
    co_await std::move(deleting);
}

QCoro::Task<> MenuManagementController::confirmBulkDelete()
{
    const TaskScope::Token open = m_tasks.token();
    const QList<MenuItemModel> selected =
        menuSelectedRecords(m_container.read(menuAdminProvider).items, m_selection);
    const std::optional<QString> captured = m_selectionRestaurant;
    if (selected.size() != m_selection.size() || !captured || *captured != currentRestaurant()) {
        if (m_ui.notice)
            m_ui.notice(outOfDateText(), kNoticeDuration);
        co_return;
    }
    if (!m_ui.confirmBulkDelete)
        co_return;
    auto asking = m_ui.confirmBulkDelete(menuBulkDeleteQuestion(selected));
    const bool yes = co_await std::move(asking);
    if (!yes || !open)
        co_return;
    if (m_selectionRestaurant != captured || currentRestaurant() != captured) {
        if (m_ui.notice)
            m_ui.notice(restaurantChangedText(), kNoticeDuration);
        co_return;
    }

    QStringList ids;
    ids.reserve(selected.size());
    for (const MenuItemModel &item : selected)
        ids.append(item.id());
    const std::shared_ptr<MenuAdminNotifier> holder = m_container.notifier(menuAdminProvider);
    auto deleting = holder->deleteItems(*captured, ids);
    const bool deleted = co_await std::move(deleting);
    if (!open || currentRestaurant() != captured || !deleted)
        co_return;

    // Order entry must not offer the deleted items: its repository forgets its memory and
    // the menu is read again, each only where it is already in use.
    if (m_container.exists(menuRepositoryProvider))
        m_container.read(menuRepositoryProvider)->clearCache();
    if (!open || currentRestaurant() != captured)
        co_return;
    if (m_container.exists(restaurantMenuProvider))
        m_tasks.start(menuManagementLoadMenus(m_container.notifier(restaurantMenuProvider)),
                      u"[MenuManagement] reload order entry"_s);
    m_selection.clear();
    m_selectionMode = false;
    m_selectionRestaurant.reset();
    changed();
    if (m_ui.notice)
        m_ui.notice(deletedCountText(selected.size()), kNoticeDuration);
}

} // namespace kelvra
