// Store selection across both backends: selecting a retail store or a restaurant on its own
// backend, and the restaurant's name, currency and time zone.
//
// The session keys a selection writes (store, backend, tokens, user, profile flags, staff
// member and session mode) are read first and put back when it fails (a key that cannot be
// written back is logged), so a restart never restores into a store whose selection failed. What it
// empties on the way stays empty: the store-scoped cache and the offline PIN cache ("staff_cache")
// when another store id was saved, and whatever the clear-all had already removed; a restaurant
// token it fetched is removed. A retail store never works under another store's token: the
// store-scoped exchange must answer for the store chosen, and without one the account's own token
// serves.

#include "features/auth/state/store_selection.h"

#include "features/auth/state/auth_error_message.h"
#include "features/auth/state/auth_flow_host.h"
#include "features/auth/state/auth_notifier_shared.h"

#include "data/api/restaurant/restaurant_settings_api_provider.h"
#include "data/models/restaurant/staff_model.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "features/notifications/state/notification_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/log.h"
#include "services/notification_lifecycle.h"
#include "services/notification_poller.h"
#include "storage/secure_storage_provider.h"

#include <utility>

namespace kelvra {
namespace {

const QString kSelectionNeedsAccountToken =
    QStringLiteral("Sign in with your account again to select this store.");

const QString kSharedTerminalRefusal =
    QStringLiteral("Sign out and sign in with your KelVra account before switching stores from a "
                   "shared-terminal staff session.");

// What a selection may write before it knows it succeeded. The restaurant token is left out:
// a failed restaurant selection removes it rather than bringing back another restaurant's.
const QLatin1StringView kSelectionKeys[] = {
    StorageKeys::storeId,
    StorageKeys::storeName,
    StorageKeys::storeSlug,
    StorageKeys::storefrontUrl,
    StorageKeys::storeType,
    StorageKeys::storeCurrency,
    StorageKeys::storeCurrencySymbol,
    StorageKeys::storeTimezone,
    StorageKeys::selectedStoreBackend,
    StorageKeys::selectedRestaurantId,
    StorageKeys::authToken,
    StorageKeys::authTokenRetail,
    StorageKeys::userId,
    StorageKeys::userName,
    StorageKeys::userEmail,
    StorageKeys::profileIncomplete,
    StorageKeys::profileCompletionDismissed,
    // Ending the till's session mode removes these (and may lock the personal session).
    StorageKeys::staffId,
    StorageKeys::staffName,
    StorageKeys::staffAbilities,
    StorageKeys::retailSessionMode,
    StorageKeys::retailAccountLocked,
};

using StoredValues = QList<std::pair<QString, std::optional<QString>>>;

QCoro::Task<StoredValues> readSelectionKeys(std::shared_ptr<SecureStorageService> storage)
{
    StoredValues values;
    for (const QLatin1StringView key : kSelectionKeys) {
        std::optional<QString> value = co_await storage->readRequired(QString(key));
        values.append({QString(key), std::move(value)});
    }
    co_return values;
}

// Best effort: a key that cannot be put back is logged and the others are still tried.
QCoro::Task<> restoreSelectionKeys(std::shared_ptr<SecureStorageService> storage,
                                   StoredValues values)
{
    for (const auto &[key, value] : values) {
        try {
            if (value)
                co_await storage->write(key, *value);
            else
                co_await storage->remove(key);
        } catch (...) {
            qCWarning(lcAuth).noquote()
                << QStringLiteral("[Auth] selection key could not be restored: ") +
                       describe(std::current_exception());
        }
    }
}

StoreType storeTypeOfText(const std::optional<QString> &text)
{
    static const QStringList kOwnTypes{QStringLiteral("restaurant"), QStringLiteral("service"),
                                       QStringLiteral("pharmacy"), QStringLiteral("grocery")};
    if (text && kOwnTypes.contains(*text))
        return storeTypeFromName(*text).value_or(StoreType::retail);
    return StoreType::retail;
}

StoreModel storeOfPlatformStore(const PlatformStore &store)
{
    return StoreModel({
        .id = store.id(),
        .name = store.name(),
        .slug = store.slug(),
        .domain = store.domain(),
        .storefrontUrl = store.storefrontUrl(),
        .currency = store.currency(),
        .currencySymbol = store.currencySymbol(),
        .timezone = store.timezone(),
        .logo = store.logoUrl(),
        .storeType = storeTypeOfText(store.storeType()),
        .industry = store.industry(),
    });
}

StoreModel storeOfRestaurantEntry(const UnifiedStore &entry)
{
    return StoreModel({
        .id = entry.id(),
        .name = entry.name(),
        .slug = entry.slug(),
        .domain = entry.domain(),
        .storefrontUrl = entry.storefrontUrl(),
        .currency = entry.currency(),
        .currencySymbol = entry.currencySymbol(),
        .timezone = entry.timezone(),
        .logo = entry.logoUrl(),
        .storeType = StoreType::restaurant,
        .industry = entry.industry().value_or(QStringLiteral("restaurant")),
    });
}

PlatformStore platformStoreOfEntry(const UnifiedStore &entry)
{
    return PlatformStore({
        .id = entry.id(),
        .name = entry.name(),
        .slug = entry.slug(),
        .domain = entry.domain(),
        .storefrontUrl = entry.storefrontUrl(),
        .industry = entry.industry(),
        .storeType = entry.type(),
        .currency = entry.currency(),
        .currencySymbol = entry.currencySymbol(),
        .timezone = entry.timezone(),
        .country = entry.country(),
        .logoUrl = entry.logoUrl(),
    });
}

// Decided once, at the start: re-selecting the selected store keeps caches and notifications.
bool storeChanges(const AuthState &state, const QString &id)
{
    return state.selectedStore() && state.selectedStore()->id() != id;
}

} // namespace

StoreSelection::StoreSelection(AuthFlowHost &host)
    : m_host(host)
{}

QCoro::Task<bool> StoreSelection::hasRestaurantPosSession()
{
    const LifeToken alive = m_host.lifeToken();
    const auto storage = m_host.container().read(secureStorageProvider);
    const std::optional<QString> session =
        co_await storage->readRequired(StorageKeys::restaurantStaffSession);
    if (!session)
        co_return false;
    if (alive)
        m_host.update([](AuthState::Fields &f) { f.errorMessage = kSharedTerminalRefusal; });
    co_return true;
}

QCoro::Task<> StoreSelection::stopNotificationsForStoreSwitch()
{
    const auto lifecycle = m_host.container().read(notificationLifecycleProvider);
    const auto poller = m_host.container().read(notificationPollerProvider);
    try {
        co_await lifecycle->onLogout();
    } catch (...) {
        poller->stop();
    }
}

QCoro::Task<bool> StoreSelection::selectUnifiedStore(UnifiedStore store)
{
    m_host.requireCollaborators();
    const LifeToken alive = m_host.lifeToken();
    if (co_await hasRestaurantPosSession() || !alive)
        co_return false;
    if (store.backend() == StoreBackend::restaurant)
        co_return co_await selectRestaurantStore(std::move(store));

    std::optional<PlatformStore> platformStore;
    for (const PlatformStore &candidate : m_host.state().platformStores()) {
        if (candidate.id() == store.id()) {
            platformStore = candidate;
            break;
        }
    }
    // Built before the co_await: GCC 12 mishandles a temporary made inside one.
    PlatformStore chosen = platformStore ? *platformStore : platformStoreOfEntry(store);
    co_return co_await selectPlatformStore(std::move(chosen));
}

QCoro::Task<bool> StoreSelection::selectPlatformStore(PlatformStore store)
{
    m_host.requireCollaborators();
    const LifeToken alive = m_host.lifeToken();
    if (co_await hasRestaurantPosSession() || !alive)
        co_return false;

    const auto repository = m_host.repository();
    const auto storage = m_host.container().read(secureStorageProvider);
    const bool changes = storeChanges(m_host.state(), store.id());
    m_host.update([](AuthState::Fields &f) { f.status = AuthStatus::loading; });

    std::optional<StoredValues> before;
    std::exception_ptr failure;
    try {
        if (changes)
            co_await stopNotificationsForStoreSwitch();
        before = co_await readSelectionKeys(storage);
        // The token in use belongs to the store before or to its staff member: it goes first.
        const bool accountToken = co_await repository->useAccountToken();
        if (store.slug().isEmpty() && !accountToken)
            throw AppException(kSelectionNeedsAccountToken);
        const StoreModel selected = storeOfPlatformStore(store);
        co_await repository->saveStore(selected);
        co_await storage->write(StorageKeys::selectedStoreBackend,
                                storeBackendName(StoreBackend::retail));
        co_await storage->remove(StorageKeys::selectedRestaurantId);

        std::optional<LoginDataResponse> answer;
        if (!store.slug().isEmpty()) {
            try {
                // An answer scoped to another store fails here, before anything is stored.
                auto exchange = repository->exchangeStoreToken(store.slug(), store.id());
                answer = co_await std::move(exchange);
            } catch (...) {
                // Going on would work under the token and rights of the store before.
                qCWarning(lcAuth).noquote()
                    << QStringLiteral("[Auth] SSO re-exchange for store failed: ") +
                           describe(std::current_exception());
                throw;
            }
        }
        if (!answer && !accountToken)
            throw AppException(kSelectionNeedsAccountToken);
        if (!alive)
            co_return false;
        if (changes)
            co_await m_host.clearAll();
        co_await repository->resetRetailSessionChoice();
        if (!alive)
            co_return false;

        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::storeSelected;
            f.selectedStore = selected;
            f.selectedStoreBackend = StoreBackend::retail;
            f.staff.reset();
            f.retailSessionMode.reset();
            f.errorMessage.reset();
            if (answer) {
                f.permissions = answer->abilities();
                f.profileIncomplete = answer->profileIncomplete();
                f.profileCompletionDismissed = false;
            } else if (changes) {
                // No exchange: the rights held were the other store's.
                f.permissions.clear();
            }
        });
        if (changes)
            auth_steps::startNotifications(m_host.container(), m_host.tasks());
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }

    if (before)
        co_await restoreSelectionKeys(storage, *before);
    if (alive) {
        const QString text = authErrorMessage(failure);
        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::authenticated;
            f.errorMessage = text;
            f.permissions.clear();
        });
    }
    co_return false;
}

QCoro::Task<bool> StoreSelection::selectStore(StoreModel store)
{
    m_host.requireCollaborators();
    const LifeToken alive = m_host.lifeToken();
    if (co_await hasRestaurantPosSession() || !alive)
        co_return false;

    const auto repository = m_host.repository();
    const auto storage = m_host.container().read(secureStorageProvider);
    const bool changes = storeChanges(m_host.state(), store.id());
    m_host.update([](AuthState::Fields &f) { f.status = AuthStatus::loading; });

    std::optional<StoredValues> before;
    std::exception_ptr failure;
    try {
        if (changes)
            co_await stopNotificationsForStoreSwitch();
        before = co_await readSelectionKeys(storage);
        // No exchange here: the account's own token serves, never the store before's.
        if (!co_await repository->useAccountToken())
            throw AppException(kSelectionNeedsAccountToken);
        co_await repository->saveStore(store);
        co_await repository->resetRetailSessionChoice();
        if (!alive)
            co_return false;
        if (changes)
            co_await m_host.clearAll();
        if (!alive)
            co_return false;

        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::storeSelected;
            f.selectedStore = store;
            f.staff.reset();
            f.retailSessionMode.reset();
            f.errorMessage.reset();
            // Nothing here proves rights in the new store.
            if (changes)
                f.permissions.clear();
        });
        if (changes)
            auth_steps::startNotifications(m_host.container(), m_host.tasks());
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }

    if (before)
        co_await restoreSelectionKeys(storage, *before);
    if (alive) {
        const QString text = authErrorMessage(failure);
        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::authenticated;
            f.errorMessage = text;
            f.permissions.clear();
        });
    }
    co_return false;
}

QCoro::Task<bool> StoreSelection::selectRestaurantStore(UnifiedStore store)
{
    const LifeToken alive = m_host.lifeToken();
    const auto repository = m_host.repository();
    const auto restaurants = m_host.restaurantPlatformRepository();
    const auto storage = m_host.container().read(secureStorageProvider);
    const bool changes = storeChanges(m_host.state(), store.id());
    m_host.update([](AuthState::Fields &f) { f.status = AuthStatus::loading; });

    std::optional<StoredValues> before;
    std::exception_ptr failure;
    try {
        if (changes)
            co_await stopNotificationsForStoreSwitch();
        before = co_await readSelectionKeys(storage);
        co_await storage->write(StorageKeys::selectedRestaurantId, store.id());
        co_await storage->write(StorageKeys::selectedStoreBackend,
                                storeBackendName(StoreBackend::restaurant));
        co_await storage->remove(StorageKeys::storeId);
        co_await storage->remove(StorageKeys::storeSlug);
        co_await storage->remove(StorageKeys::storeName);

        auto exchange = restaurants->exchangeForRestaurant(store.id());
        if (!co_await std::move(exchange)) {
            // Without this restaurant's own token every later call would be refused or, worse,
            // answered for the account or another restaurant.
            const QString text = RestaurantPlatformRepository::restaurantSignInFailedMessage();
            qCWarning(lcAuth).noquote()
                << QStringLiteral("[Auth] restaurant SSO re-exchange failed: ") + text;
            throw AppException(text);
        }

        const StoreModel selected = storeOfRestaurantEntry(store);
        // "store_id" is gone, so this save never empties the store-scoped cache.
        co_await repository->saveStore(selected);
        if (!alive)
            co_return false;
        if (changes)
            co_await m_host.clearAll();
        if (!alive)
            co_return false;
        // Read after the clear-all, like every entry used past it.
        const auto staffSessions =
            m_host.container().read(restaurantStaffSessionRepositoryProvider);
        auto current = staffSessions->current();
        const RestaurantStaffModel member = co_await std::move(current);
        if (!alive)
            co_return false;

        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::staffLoggedIn;
            f.selectedStore = selected;
            f.staff = restaurantStaffIdentity(member);
            f.selectedStoreBackend = StoreBackend::restaurant;
            f.permissions.clear();
            f.retailSessionMode.reset();
            f.errorMessage.reset();
        });
        co_await refreshRestaurantLocalization();
        if (changes && alive)
            auth_steps::startNotifications(m_host.container(), m_host.tasks());
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }

    if (before) {
        co_await restoreSelectionKeys(storage, *before);
        try {
            co_await storage->remove(StorageKeys::authTokenRestaurant);
        } catch (...) {
            qCWarning(lcAuth).noquote()
                << QStringLiteral("[Auth] restaurant token could not be removed: ") +
                       describe(std::current_exception());
        }
    }
    if (alive) {
        const QString text = authErrorMessage(failure);
        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::authenticated;
            f.errorMessage = text;
            f.permissions.clear();
        });
    }
    co_return false;
}

StaffModel StoreSelection::restaurantStaffIdentity(const RestaurantStaffModel &staff)
{
    return StaffModel({
        .id = staff.id(),
        .name = staff.fullName(),
        .email = staff.email(),
        .role = wireText(staff.role()),
        .pinEnabled = true,
    });
}

QCoro::Task<> StoreSelection::refreshRestaurantLocalization()
{
    const LifeToken alive = m_host.lifeToken();
    const auto api = m_host.container().read(restaurantSettingsApiProvider);
    std::exception_ptr failure;
    try {
        auto load = api->getProfile();
        const Json answer = co_await std::move(load);
        if (!alive)
            co_return;
        const Json &data = json::member(answer, "data");
        const Json &profile = data.is_null() ? answer : data;
        if (!profile.is_object())
            throw AppException(QStringLiteral("Invalid restaurant profile response."));
        co_await refreshSelectedRestaurantProfile(RestaurantLocalization::fromProfile(profile));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !alive)
        co_return;
    qCWarning(lcAuth).noquote() << QStringLiteral(
                                       "[Auth] Restaurant currency/timezone refresh failed: ") +
                                       describe(failure);
    const QString text =
        QStringLiteral("Restaurant settings could not be refreshed: ") + authErrorMessage(failure);
    m_host.update([&](AuthState::Fields &f) { f.errorMessage = text; });
}

QCoro::Task<> StoreSelection::refreshSelectedRestaurantProfile(RestaurantLocalization profile)
{
    m_host.requireCollaborators();
    const AuthState &current = m_host.state();
    if (!current.selectedStore() || current.selectedStoreBackend() != StoreBackend::restaurant ||
        profile.restaurantId != current.selectedStore()->id())
        co_return;
    if (!profile.isUsable())
        throw AppException(QStringLiteral("Restaurant currency or timezone is invalid."));

    const QString code = *profile.currency;
    const StoreModel updated = current.selectedStore()->copyWith({
        .name = profile.name.value_or(current.selectedStore()->name()),
        .currency = code,
        .currencySymbol = code,
        .timezone = *profile.timezone,
    });

    const LifeToken alive = m_host.lifeToken();
    const auto repository = m_host.repository();
    co_await repository->saveStore(updated);
    if (!alive)
        co_return;
    const AuthState &now = m_host.state();
    if (now.selectedStore() && now.selectedStore()->id() == updated.id() &&
        now.selectedStoreBackend() == StoreBackend::restaurant)
        m_host.update([&](AuthState::Fields &f) { f.selectedStore = updated; });
}

} // namespace kelvra
