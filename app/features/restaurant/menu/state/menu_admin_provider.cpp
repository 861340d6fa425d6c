#include "features/restaurant/menu/state/menu_admin_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/menu_api_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

#include <QtCore/QSet>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A read of loadAll: its answer, or an empty value with the first failure kept aside, so
// every read ends before the load decides.
template<typename T>
QCoro::Task<T> menuAdminKeepFirstFailure(QCoro::Task<T> request,
                                         std::shared_ptr<std::exception_ptr> first)
{
    try {
        co_return co_await std::move(request);
    } catch (...) {
        if (!*first)
            *first = std::current_exception();
    }
    co_return T();
}

// The answer of a write, turned into what it does to the lists.
template<typename T, typename F>
QCoro::Task<MenuAdminNotifier::Apply> menuAdminThen(QCoro::Task<T> request, F toApply)
{
    T answer = co_await std::move(request);
    co_return MenuAdminNotifier::Apply(toApply(std::move(answer)));
}

QCoro::Task<MenuAdminNotifier::Apply> menuAdminThenDone(QCoro::Task<> request,
                                                        MenuAdminNotifier::Apply apply)
{
    co_await std::move(request);
    co_return apply;
}

template<typename T> QList<T> menuAdminAppended(QList<T> list, T added)
{
    list.append(std::move(added));
    return list;
}

template<typename T> QList<T> menuAdminReplaced(QList<T> list, const QString &id, const T &by)
{
    for (T &entry : list) {
        if (entry.id() == id)
            entry = by;
    }
    return list;
}

template<typename T> QList<T> menuAdminRemoved(QList<T> list, const QSet<QString> &ids)
{
    list.removeIf([&ids](const T &entry) { return ids.contains(entry.id()); });
    return list;
}

// Whether a failed bulk deletion may still have happened: no answer, a time-out status or a
// server error.
bool menuAdminDeletionUncertain(const RequestFailure &failure)
{
    const std::optional<int> status = failure.status();
    return !status || *status == 408 || *status >= 500;
}

} // namespace

MenuAdminState MenuAdminState::copyWith(const Changes &changes) const
{
    MenuAdminState next = *this;
    if (changes.menus)
        next.menus = *changes.menus;
    if (changes.categories)
        next.categories = *changes.categories;
    if (changes.items)
        next.items = *changes.items;
    if (changes.modifierGroups)
        next.modifierGroups = *changes.modifierGroups;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isSaving)
        next.isSaving = *changes.isSaving;
    if (changes.bulkRefreshRequired)
        next.bulkRefreshRequired = *changes.bulkRefreshRequired;
    if (changes.clearError) {
        next.error.reset();
        next.failure = nullptr;
    } else if (changes.error) {
        next.error = changes.error;
        next.failure = changes.failure;
    }
    return next;
}

MenuAdminNotifier::MenuAdminNotifier(std::shared_ptr<MenuApi> api)
    : Notifier<MenuAdminState>({})
    , m_api(std::move(api))
{}

MenuAdminNotifier::~MenuAdminNotifier()
{
    m_tasks.end();
}

QCoro::Task<> MenuAdminNotifier::loadAll()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_restaurantLoads.action();
    MenuAdminState::Changes starting;
    starting.isLoading = true;
    starting.clearError = true;
    setState(state().copyWith(starting));

    const auto api = m_api;
    auto first = std::make_shared<std::exception_ptr>();
    // All four are sent before any answer is awaited.
    auto menusRequest = menuAdminKeepFirstFailure(api->getMenus(), first);
    auto categoriesRequest = menuAdminKeepFirstFailure(api->getCategories(), first);
    auto itemsRequest = menuAdminKeepFirstFailure(api->getItems(), first);
    auto groupsRequest = menuAdminKeepFirstFailure(api->getModifierGroups(), first);
    QList<RestaurantMenuModel> menus = co_await std::move(menusRequest);
    QList<MenuCategoryModel> categories = co_await std::move(categoriesRequest);
    QList<MenuItemModel> items = co_await std::move(itemsRequest);
    QList<ModifierGroupModel> groups = co_await std::move(groupsRequest);
    if (!life || !m_restaurantLoads.isRemembered(ticket))
        co_return;

    MenuAdminState::Changes done;
    done.isLoading = false;
    if (*first) {
        done.error = failureTextForm(*first);
        done.failure = *first;
    } else {
        done.menus = std::move(menus);
        done.categories = std::move(categories);
        done.items = std::move(items);
        done.modifierGroups = std::move(groups);
        done.bulkRefreshRequired = false;
    }
    setState(state().copyWith(done));
}

QCoro::Task<> MenuAdminNotifier::loadItems()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_restaurantLoads.action();
    MenuAdminState::Changes starting;
    starting.isLoading = true;
    starting.clearError = true;
    setState(state().copyWith(starting));

    const auto api = m_api;
    MenuAdminState::Changes done;
    done.isLoading = false;
    try {
        auto reading = api->getItems();
        done.items = co_await std::move(reading);
    } catch (...) {
        done.error = failureTextForm(std::current_exception());
        done.failure = std::current_exception();
    }
    if (!life || !m_restaurantLoads.isRemembered(ticket))
        co_return;
    setState(state().copyWith(done));
}

QCoro::Task<bool> MenuAdminNotifier::write(std::function<QCoro::Task<Apply>()> send)
{
    const LifeToken life = lifeToken();
    // Writes carry a ticket too: an answer for the previous restaurant changes nothing
    // of the next one's lists.
    const LatestLoad::Ticket ticket = m_restaurantLoads.action();
    MenuAdminState::Changes starting;
    starting.isSaving = true;
    starting.clearError = true;
    setState(state().copyWith(starting));

    Apply apply;
    std::exception_ptr failure;
    try {
        auto sending = send();
        apply = co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_restaurantLoads.isRemembered(ticket))
        co_return false;
    MenuAdminState::Changes done;
    done.isSaving = false;
    if (failure) {
        done.error = failureTextForm(failure);
        done.failure = failure;
        setState(state().copyWith(done));
        co_return false;
    }
    apply(done, state());
    setState(state().copyWith(done));
    co_return true;
}

QCoro::Task<bool> MenuAdminNotifier::mutateItem(QString itemId,
                                                std::function<QCoro::Task<MenuItemModel>()> send)
{
    return write([itemId = std::move(itemId), send = std::move(send)] {
        return menuAdminThen(send(), [itemId](MenuItemModel item) {
            return [itemId, item](MenuAdminState::Changes &changes, const MenuAdminState &now) {
                changes.items = menuAdminReplaced(now.items, itemId, item);
            };
        });
    });
}

QCoro::Task<bool> MenuAdminNotifier::createMenu(MenuWriteFields fields)
{
    const auto api = m_api;
    return write([api, fields = std::move(fields)] {
        return menuAdminThen(api->createMenu(fields), [](RestaurantMenuModel menu) {
            return [menu](MenuAdminState::Changes &changes, const MenuAdminState &now) {
                changes.menus = menuAdminAppended(now.menus, menu);
            };
        });
    });
}

QCoro::Task<bool> MenuAdminNotifier::updateMenu(QString menuId, MenuWriteFields fields)
{
    const auto api = m_api;
    return write([api, menuId = std::move(menuId), fields = std::move(fields)] {
        return menuAdminThen(api->updateMenu(menuId, fields), [menuId](RestaurantMenuModel menu) {
            return [menuId, menu](MenuAdminState::Changes &changes, const MenuAdminState &now) {
                changes.menus = menuAdminReplaced(now.menus, menuId, menu);
            };
        });
    });
}

QCoro::Task<bool> MenuAdminNotifier::deleteMenu(QString menuId)
{
    const auto api = m_api;
    return write([api, menuId = std::move(menuId)] {
        return menuAdminThenDone(api->deleteMenu(menuId), [menuId](MenuAdminState::Changes &changes,
                                                                   const MenuAdminState &now) {
            changes.menus = menuAdminRemoved(now.menus, QSet<QString>{menuId});
        });
    });
}

QCoro::Task<bool> MenuAdminNotifier::duplicateMenu(QString menuId)
{
    const auto api = m_api;
    return write([api, menuId = std::move(menuId)] {
        return menuAdminThen(api->duplicateMenu(menuId), [](RestaurantMenuModel menu) {
            return [menu](MenuAdminState::Changes &changes, const MenuAdminState &now) {
                changes.menus = menuAdminAppended(now.menus, menu);
            };
        });
    });
}

QCoro::Task<bool> MenuAdminNotifier::createCategory(QString name, QString menuId, int position,
                                                    std::optional<QString> description)
{
    const auto api = m_api;
    return write([api, name = std::move(name), menuId = std::move(menuId), position,
                  description = std::move(description)] {
        return menuAdminThen(
            api->createCategory(name, menuId, position, description),
            [](MenuCategoryModel category) {
                return [category](MenuAdminState::Changes &changes, const MenuAdminState &now) {
                    changes.categories = menuAdminAppended(now.categories, category);
                };
            });
    });
}

QCoro::Task<bool> MenuAdminNotifier::updateCategory(QString categoryId, QString name, int position,
                                                    bool isActive,
                                                    std::optional<QString> description,
                                                    std::optional<QString> menuId)
{
    const auto api = m_api;
    return write([api, categoryId = std::move(categoryId), name = std::move(name), position,
                  isActive, description = std::move(description), menuId = std::move(menuId)] {
        return menuAdminThen(
            api->updateCategory(categoryId, name, position, isActive, description, menuId),
            [categoryId](MenuCategoryModel category) {
                return [categoryId, category](MenuAdminState::Changes &changes,
                                              const MenuAdminState &now) {
                    changes.categories = menuAdminReplaced(now.categories, categoryId, category);
                };
            });
    });
}

QCoro::Task<bool> MenuAdminNotifier::deleteCategory(QString categoryId)
{
    const auto api = m_api;
    return write([api, categoryId = std::move(categoryId)] {
        return menuAdminThenDone(
            api->deleteCategory(categoryId),
            [categoryId](MenuAdminState::Changes &changes, const MenuAdminState &now) {
                changes.categories = menuAdminRemoved(now.categories, QSet<QString>{categoryId});
            });
    });
}

QCoro::Task<bool> MenuAdminNotifier::createItem(MenuItemWriteFields fields)
{
    const auto api = m_api;
    return write([api, fields = std::move(fields)] {
        return menuAdminThen(api->createItem(fields), [](MenuItemModel item) {
            return [item](MenuAdminState::Changes &changes, const MenuAdminState &now) {
                changes.items = menuAdminAppended(now.items, item);
            };
        });
    });
}

QCoro::Task<bool> MenuAdminNotifier::updateItem(QString itemId, MenuItemWriteFields fields)
{
    const auto api = m_api;
    return mutateItem(itemId, [api, itemId, fields = std::move(fields)] {
        return api->updateItem(itemId, fields);
    });
}

QCoro::Task<bool> MenuAdminNotifier::duplicateItem(QString itemId)
{
    const auto api = m_api;
    return write([api, itemId = std::move(itemId)] {
        return menuAdminThen(api->duplicateItem(itemId), [](MenuItemModel item) {
            return [item](MenuAdminState::Changes &changes, const MenuAdminState &now) {
                changes.items = menuAdminAppended(now.items, item);
            };
        });
    });
}

QCoro::Task<bool> MenuAdminNotifier::deleteItem(QString itemId)
{
    const auto api = m_api;
    return write([api, itemId = std::move(itemId)] {
        return menuAdminThenDone(api->deleteItem(itemId), [itemId](MenuAdminState::Changes &changes,
                                                                   const MenuAdminState &now) {
            changes.items = menuAdminRemoved(now.items, QSet<QString>{itemId});
        });
    });
}

QCoro::Task<bool> MenuAdminNotifier::mark86(QString itemId)
{
    const auto api = m_api;
    return mutateItem(itemId, [api, itemId] { return api->mark86(itemId); });
}

QCoro::Task<bool> MenuAdminNotifier::markAvailable(QString itemId)
{
    const auto api = m_api;
    return mutateItem(itemId, [api, itemId] { return api->markAvailable(itemId); });
}

QCoro::Task<bool> MenuAdminNotifier::deleteItems(QString restaurantId, QStringList itemIds)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_restaurantLoads.action();
    MenuAdminState::Changes starting;
    starting.isSaving = true;
    starting.clearError = true;
    setState(state().copyWith(starting));

    const auto api = m_api;
    const QSet<QString> ids(itemIds.cbegin(), itemIds.cend());
    MenuAdminState::Changes done;
    done.isSaving = false;
    bool deleted = false;
    try {
        auto deleting = api->deleteItems(std::move(restaurantId), std::move(itemIds));
        co_await std::move(deleting);
        deleted = true;
    } catch (const RequestFailure &failure) {
        const bool uncertain = menuAdminDeletionUncertain(failure);
        done.bulkRefreshRequired = uncertain;
        if (uncertain) {
            done.error = mayHaveDeletedMessage();
        } else {
            const std::optional<QString> said = requestFailureMessage(failure);
            done.error = said && !said->isEmpty() ? *said : deleteRefusedMessage();
        }
    } catch (const FormatException &unconfirmed) {
        done.bulkRefreshRequired = true;
        done.error = unconfirmed.message() + refreshFirstSuffix();
    } catch (...) {
        done.bulkRefreshRequired = true;
        done.error = u"Could not confirm deletion ("_s + failureTextForm(std::current_exception()) +
                     u")."_s + refreshFirstSuffix();
    }
    if (!life || !m_restaurantLoads.isRemembered(ticket))
        co_return false;
    if (deleted)
        done.items = menuAdminRemoved(state().items, ids);
    setState(state().copyWith(done));
    co_return deleted;
}

QCoro::Task<std::optional<QString>> MenuAdminNotifier::ensureDefaultMenu()
{
    if (!state().menus.isEmpty())
        co_return std::optional<QString>(state().menus.first().id());
    const LifeToken life = lifeToken();
    MenuWriteFields fields;
    fields.name = defaultMenuName();
    fields.type = MenuType::allDay;
    fields.isPublished = true;
    fields.isActive = true;
    auto created = std::make_shared<std::optional<QString>>();
    const auto api = m_api;
    auto creating = write([api, fields, created] {
        return menuAdminThen(api->createMenu(fields), [created](RestaurantMenuModel menu) {
            *created = menu.id();
            return [menu](MenuAdminState::Changes &changes, const MenuAdminState &now) {
                changes.menus = menuAdminAppended(now.menus, menu);
            };
        });
    });
    const bool saved = co_await std::move(creating);
    if (!life || !saved)
        co_return std::nullopt;
    co_return std::optional<QString>(*created);
}

void MenuAdminNotifier::changeRestaurant(bool load)
{
    m_restaurantLoads.forget();
    setState(MenuAdminState());
    if (load)
        m_tasks.start(loadAll(), u"menu administration load"_s);
}

void MenuAdminNotifier::clearError()
{
    MenuAdminState::Changes changes;
    changes.clearError = true;
    setState(state().copyWith(changes));
}

const NotifierProvider<MenuAdminNotifier> menuAdminProvider(
    [](Ref &ref) { return std::make_shared<MenuAdminNotifier>(ref.watch(menuApiProvider)); },
    ProviderOptions{u"menuAdminProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
