#include "features/restaurant/menu/state/modifier_management_provider.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/restaurant/menu_api.h"
#include "data/api/restaurant/menu_api_provider.h"
#include "data/api/restaurant/modifier_api.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/repositories/restaurant/menu_repository.h"
#include "features/restaurant/common/state/restaurant_request_failure.h"
#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/menu_repository_provider.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The "name" of an editor's fields; a missing or non-text one fails the create.
QString modifierManagementName(const Json &fields)
{
    const Json &name = json::member(fields, "name");
    if (!name.is_string())
        throw std::invalid_argument("modifier name is not text");
    return json::textOf(name);
}

QCoro::Task<> modifierManagementSend(QCoro::Task<Json> request)
{
    co_await std::move(request);
}

QCoro::Task<> modifierManagementCreateGroup(std::shared_ptr<ModifierApi> api, Json fields)
{
    const QString name = modifierManagementName(fields);
    auto creating = api->createGroup(std::move(fields), name);
    co_await std::move(creating);
}

QCoro::Task<> modifierManagementAddOption(std::shared_ptr<ModifierApi> api, QString groupId,
                                          Json fields)
{
    const QString name = modifierManagementName(fields);
    auto adding = api->addOption(std::move(groupId), std::move(fields), name);
    co_await std::move(adding);
}

QCoro::Task<> modifierManagementPutGroups(std::shared_ptr<ApiClient> client, QString path,
                                          QStringList groupIds)
{
    Json ids = Json::array();
    for (const QString &id : groupIds)
        ids.push_back(id.toStdString());
    Json body = Json::object();
    body["modifier_group_ids"] = std::move(ids);
    auto putting = client->put(std::move(path), RequestBody(std::move(body)));
    co_await std::move(putting);
}

QCoro::Task<> modifierManagementNothing()
{
    co_return;
}

// Why a refresh failed: order entry's own error when its load left one, else the user text.
QString modifierManagementRefreshReason(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const MenuStateError &stateError) {
        return stateError.message();
    } catch (...) {
        return schedulingErrorMessage(failure);
    }
}

QCoro::Task<> modifierMenuRefreshRun(ProviderContainer *container, LifeToken life)
{
    container->read(menuRepositoryProvider)->clearCache();
    container->invalidate(menuAdminProvider);
    const std::shared_ptr<RestaurantMenuNotifier> menu =
        container->notifier(restaurantMenuProvider);
    auto loading = menu->loadMenus();
    co_await std::move(loading);
    if (!life)
        co_return;
    const RestaurantMenuState after = container->read(restaurantMenuProvider);
    if (after.error)
        throw MenuStateError(*after.error);
}

} // namespace

ModifierManagementState ModifierManagementState::noRestaurant()
{
    ModifierManagementState state;
    state.error = ModifierManagementNotifier::noRestaurantMessage();
    return state;
}

ModifierManagementNotifier::ModifierManagementNotifier(ProviderContainer &container)
    : Notifier<ModifierManagementState>({})
    , m_container(container)
{}

std::optional<QString> ModifierManagementNotifier::restaurantId() const
{
    return m_container.read(selectedRestaurantIdProvider);
}

ModifierManagementState ModifierManagementNotifier::withFlags(bool isLoading, bool isSaving,
                                                              std::optional<QString> error) const
{
    ModifierManagementState next;
    next.groups = state().groups;
    next.items = state().items;
    next.isLoading = isLoading;
    next.isSaving = isSaving;
    next.hasLoaded = state().hasLoaded;
    next.error = std::move(error);
    return next;
}

QCoro::Task<> ModifierManagementNotifier::load()
{
    const std::optional<QString> restaurant = restaurantId();
    if (!restaurant) {
        setState(ModifierManagementState::noRestaurant());
        co_return;
    }
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    const auto current = [this, life, ticket, restaurant] {
        return life && m_loads.isLatest(ticket) && restaurantId() == restaurant;
    };
    setState(withFlags(true, state().isSaving, std::nullopt));

    const std::shared_ptr<MenuApi> api = m_container.read(menuApiProvider);
    std::exception_ptr failure;
    try {
        auto readingGroups = api->getModifierGroups();
        QList<ModifierGroupModel> groups = co_await std::move(readingGroups);
        if (!current())
            co_return;
        auto readingItems = api->getItems();
        QList<MenuItemModel> items = co_await std::move(readingItems);
        if (!current())
            co_return;
        ModifierManagementState loaded;
        loaded.groups = std::move(groups);
        loaded.items = std::move(items);
        loaded.isLoading = false;
        loaded.isSaving = state().isSaving;
        loaded.hasLoaded = true;
        setState(std::move(loaded));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current())
        co_return;
    setState(withFlags(false, state().isSaving, schedulingErrorMessage(failure)));
}

QCoro::Task<bool> ModifierManagementNotifier::mutate(std::function<QCoro::Task<>()> write,
                                                     bool saved)
{
    if (state().isSaving)
        co_return false;
    const std::optional<QString> restaurant = restaurantId();
    if (!restaurant) {
        setState(ModifierManagementState::noRestaurant());
        co_return false;
    }
    const LifeToken life = lifeToken();
    const auto current = [this, life, restaurant] { return life && restaurantId() == restaurant; };
    setState(withFlags(false, true, std::nullopt));

    std::exception_ptr failure;
    try {
        auto writing = write();
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (current())
            setState(withFlags(false, false, schedulingErrorMessage(failure)));
        co_return false;
    }
    if (!current())
        co_return false;

    try {
        const ModifierMenuRefresh menuRefresh = m_container.read(modifierMenuRefreshProvider);
        auto refreshing = menuRefresh();
        co_await std::move(refreshing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!current())
            co_return false;
        const QString lead = saved ? u"Saved, but menu refresh failed"_s : u"Menu refresh failed"_s;
        setState(
            withFlags(false, false, lead + u": "_s + modifierManagementRefreshReason(failure)));
        // The write itself took place.
        co_return true;
    }
    if (!current())
        co_return false;
    setState(withFlags(false, false, std::nullopt));
    auto loading = load();
    co_await std::move(loading);
    co_return current();
}

QCoro::Task<bool> ModifierManagementNotifier::saveGroup(std::optional<QString> groupId, Json fields)
{
    ProviderContainer *container = &m_container;
    return mutate(
        [container, groupId = std::move(groupId), fields = std::move(fields)]() -> QCoro::Task<> {
            const std::shared_ptr<ModifierApi> api = container->read(modifierApiProvider);
            if (!groupId)
                return modifierManagementCreateGroup(api, fields);
            return modifierManagementSend(api->updateGroup(*groupId, fields));
        },
        true);
}

QCoro::Task<bool> ModifierManagementNotifier::saveOption(QString groupId,
                                                         std::optional<QString> optionId,
                                                         Json fields)
{
    ProviderContainer *container = &m_container;
    return mutate(
        [container, groupId = std::move(groupId), optionId = std::move(optionId),
         fields = std::move(fields)]() -> QCoro::Task<> {
            const std::shared_ptr<ModifierApi> api = container->read(modifierApiProvider);
            if (!optionId)
                return modifierManagementAddOption(api, groupId, fields);
            return modifierManagementSend(api->updateOption(groupId, *optionId, fields));
        },
        true);
}

QCoro::Task<bool> ModifierManagementNotifier::deleteGroup(QString groupId)
{
    ProviderContainer *container = &m_container;
    return mutate(
        [container, groupId = std::move(groupId)]() -> QCoro::Task<> {
            return modifierManagementSend(
                container->read(modifierApiProvider)->deleteGroup(groupId));
        },
        true);
}

QCoro::Task<bool> ModifierManagementNotifier::deleteOption(QString groupId, QString optionId)
{
    ProviderContainer *container = &m_container;
    return mutate(
        [container, groupId = std::move(groupId),
         optionId = std::move(optionId)]() -> QCoro::Task<> {
            return modifierManagementSend(
                container->read(modifierApiProvider)->deleteOption(groupId, optionId));
        },
        true);
}

QStringList ModifierManagementNotifier::assignedGroupIds(const QStringList &current,
                                                         const QString &groupId, bool assigned)
{
    QStringList ids;
    for (const QString &id : current) {
        if (!ids.contains(id))
            ids.append(id);
    }
    if (assigned) {
        if (!ids.contains(groupId))
            ids.append(groupId);
    } else {
        ids.removeAll(groupId);
    }
    return ids;
}

QCoro::Task<bool> ModifierManagementNotifier::assignItem(MenuItemModel item, QString groupId,
                                                         bool assigned)
{
    ProviderContainer *container = &m_container;
    return mutate(
        [container, item = std::move(item), groupId = std::move(groupId),
         assigned]() -> QCoro::Task<> {
            // The path is built inside the write, so a bad id fails like any other write.
            QString path = RestaurantApiEndpoints::menuItem(item.id());
            return modifierManagementPutGroups(
                container->read(restaurantApiClientProvider), std::move(path),
                assignedGroupIds(item.modifierGroupIds(), groupId, assigned));
        },
        true);
}

QCoro::Task<bool> ModifierManagementNotifier::refresh()
{
    return mutate([] { return modifierManagementNothing(); }, false);
}

const NotifierProvider<ModifierManagementNotifier> modifierManagementProvider(
    [](Ref &ref) {
        ref.watch(selectedRestaurantIdProvider);
        return std::make_shared<ModifierManagementNotifier>(ref.container());
    },
    ProviderOptions{u"modifierManagementProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<ModifierMenuRefresh> modifierMenuRefreshProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        const LifeToken life = ref.lifeToken();
        return ModifierMenuRefresh(
            [container, life] { return modifierMenuRefreshRun(container, life); });
    },
    ProviderOptions{u"modifierMenuRefreshProvider"_s});

} // namespace kelvra
