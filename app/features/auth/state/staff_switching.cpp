// The person at the till: a staff PIN sign-in (retail, with the offline fallback, or a
// restaurant's shared terminal), the account user working as themselves, and the store switch.

#include "features/auth/state/staff_switching.h"

#include "features/auth/state/auth_error_message.h"
#include "features/auth/state/auth_flow_host.h"
#include "features/auth/state/auth_notifier_shared.h"
#include "features/auth/state/store_selection.h"

#include "data/models/restaurant/staff_model.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "data/repositories/session_repository.h"
#include "features/notifications/state/notification_provider.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/log.h"
#include "services/notification_lifecycle.h"
#include "session/entries/session_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "storage/secure_storage_provider.h"

namespace kelvra {
namespace {

StaffModel staffOfUser(const UserModel &user)
{
    return StaffModel({
        .id = user.id(),
        .name = user.name(),
        .email = user.email(),
        .role = user.role(),
        .pinEnabled = true,
    });
}

// The selected store keeps its own facts; the answer fills only what it lacks.
StoreModel storeAfterPinSignIn(const std::optional<StoreModel> &selected, const StoreModel &answer)
{
    if (!selected)
        return answer;
    return selected->copyWith({
        .domain = selected->domain() ? selected->domain() : answer.domain(),
        .storefrontUrl =
            selected->storefrontUrl() ? selected->storefrontUrl() : answer.storefrontUrl(),
    });
}

} // namespace

StaffSwitching::StaffSwitching(AuthFlowHost &host, StoreSelection &storeSelection)
    : m_host(host)
    , m_storeSelection(storeSelection)
{}

QCoro::Task<bool> StaffSwitching::pinLogin(QString pin)
{
    m_host.requireCollaborators();
    if (m_host.state().selectedStoreBackend() == StoreBackend::restaurant)
        co_return co_await restaurantPinLogin(std::move(pin));

    const LifeToken alive = m_host.lifeToken();
    const auto repository = m_host.repository();
    // The staff switch dialog signs a new member in over the one at work.
    const bool switching = m_host.state().status() == AuthStatus::staffLoggedIn;
    m_host.update([](AuthState::Fields &f) {
        f.status = AuthStatus::loading;
        f.errorMessage.reset();
    });

    bool signedIn = false;
    std::exception_ptr failure;
    try {
        auto signIn = repository->posLogin(std::move(pin));
        const PosLoginResponse response = co_await std::move(signIn);
        signedIn = true;
        if (!alive)
            co_return false;
        const StoreModel store =
            storeAfterPinSignIn(m_host.state().selectedStore(), response.store());
        // An offline answer carries an empty store: nothing to save then.
        if (!store.id().isEmpty())
            co_await repository->saveStore(store);
        if (!alive)
            co_return false;
        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::staffLoggedIn;
            f.selectedStore = store;
            f.staff = staffOfUser(response.user());
            f.permissions = response.abilities();
            f.retailSessionMode = RetailSessionMode::shared;
            f.errorMessage.reset();
        });
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        if (alive) {
            const QString text = authErrorMessage(failure);
            // A wrong PIN leaves the member at work signed in. Once the repository has signed
            // the new member in, their token is the stored one: then the till asks for a PIN.
            const bool keepMember = switching && !signedIn;
            m_host.update([&](AuthState::Fields &f) {
                f.status = keepMember ? AuthStatus::staffLoggedIn : AuthStatus::storeSelected;
                f.errorMessage = text;
            });
        }
        co_return false;
    }

    auth_steps::startNotifications(m_host.container(), m_host.tasks());
    // The sign-in stands whatever happens to the optional location restore.
    try {
        const auto location = m_host.container().notifier(selectedLocationProvider);
        co_await location->loadSavedLocation();
    } catch (...) {
        qCWarning(lcAuth).noquote()
            << QStringLiteral("[Auth] stock location restore after PIN sign-in failed: ") +
                   describe(std::current_exception());
    }
    // A till session cached for the previous staff member is not this one's.
    if (!alive)
        co_return true;
    try {
        auto clearing = m_host.container().read(sessionRepositoryProvider)->clearCache();
        co_await std::move(clearing);
        if (alive)
            co_await m_host.container().notifier(sessionProvider)->loadCurrentSession();
    } catch (...) {
    }
    co_return true;
}

QCoro::Task<bool> StaffSwitching::restaurantPinLogin(QString pin)
{
    if (!m_host.state().selectedStore())
        co_return false;
    const QString restaurantId = m_host.state().selectedStore()->id();
    const LifeToken alive = m_host.lifeToken();
    const auto staffSessions = m_host.container().read(restaurantStaffSessionRepositoryProvider);
    const auto storage = m_host.container().read(secureStorageProvider);
    try {
        auto signIn = staffSessions->switchStaff(restaurantId, std::move(pin));
        const RestaurantStaffModel member = co_await std::move(signIn);
        co_await storage->remove(StorageKeys::restaurantStaffLocked);
        if (!alive)
            co_return false;
        co_await m_host.clearAll();
        if (!alive)
            co_return false;
        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::staffLoggedIn;
            f.staff = StoreSelection::restaurantStaffIdentity(member);
            f.permissions.clear();
            f.errorMessage.reset();
        });
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = authErrorMessage(std::current_exception());
            m_host.update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> StaffSwitching::continueAsAccountUser()
{
    m_host.requireCollaborators();
    const std::optional<StoreModel> store = m_host.state().selectedStore();
    if (!store || m_host.state().selectedStoreBackend() == StoreBackend::restaurant)
        co_return false;

    const LifeToken alive = m_host.lifeToken();
    const auto repository = m_host.repository();
    m_host.update([](AuthState::Fields &f) {
        f.status = AuthStatus::loading;
        f.errorMessage.reset();
    });

    std::exception_ptr failure;
    try {
        auto start =
            repository->startPersonalSession(store->slug().value_or(QString()), store->id());
        const LoginDataResponse answer = co_await std::move(start);
        if (!alive)
            co_return false;
        co_await m_host.clearAll();
        if (!alive)
            co_return false;
        // Read after the clear-all, which may have replaced the location holder.
        const auto location = m_host.container().notifier(selectedLocationProvider);
        co_await location->loadSavedLocation();
        if (!alive)
            co_return false;
        // Forget the till session cached before and load the current one.
        try {
            auto clearing = m_host.container().read(sessionRepositoryProvider)->clearCache();
            co_await std::move(clearing);
            if (alive)
                co_await m_host.container().notifier(sessionProvider)->loadCurrentSession();
        } catch (...) {
        }
        if (!alive)
            co_return false;
        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::staffLoggedIn;
            f.user = answer.user();
            f.selectedStore = answer.store();
            f.staff = staffOfUser(answer.user());
            f.selectedStoreBackend = StoreBackend::retail;
            f.permissions = answer.abilities();
            f.retailSessionMode = RetailSessionMode::personal;
            f.errorMessage.reset();
        });
        auth_steps::startNotifications(m_host.container(), m_host.tasks());
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }

    // The mode ends before the state says so.
    try {
        co_await repository->resetRetailSessionChoice();
    } catch (...) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[Auth] session mode could not be reset: ") +
                                           describe(std::current_exception());
    }
    if (alive) {
        const QString text = authErrorMessage(failure);
        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::storeSelected;
            f.staff.reset();
            f.permissions.clear();
            f.retailSessionMode.reset();
            f.errorMessage = text;
        });
    }
    co_return false;
}

QCoro::Task<> StaffSwitching::switchStore()
{
    m_host.requireCollaborators();
    const LifeToken alive = m_host.lifeToken();
    // A storage failure here reaches the caller with nothing changed.
    if (co_await m_storeSelection.hasRestaurantPosSession() || !alive)
        co_return;

    const auto repository = m_host.repository();
    const auto platform = m_host.platformRepository();
    const auto storage = m_host.container().read(secureStorageProvider);
    std::exception_ptr failure;
    try {
        co_await repository->clearStaffSession();
        co_await storage->remove(StorageKeys::selectedStoreBackend);
        if (!alive)
            co_return;
        co_await m_host.clearAll();
        if (!alive)
            co_return;

        // A session restored at start has no store list yet: load it for the selection.
        if (m_host.state().platformStores().isEmpty() && !m_host.state().platformUser()) {
            std::optional<PlatformUser> user;
            try {
                auto load = platform->getCurrentUser();
                user = co_await std::move(load);
            } catch (...) {
                qCInfo(lcAuth).noquote()
                    << QStringLiteral("[Auth] platform user not loaded for the store switch: ") +
                           describe(std::current_exception());
            }
            if (!alive)
                co_return;
            if (user) {
                m_host.update([&](AuthState::Fields &f) {
                    f.status = AuthStatus::authenticated;
                    f.platformUser = user;
                    f.platformStores = user->stores();
                    f.selectedStore.reset();
                    f.staff.reset();
                    f.selectedStoreBackend.reset();
                    f.permissions.clear();
                    f.retailSessionMode.reset();
                });
                co_return;
            }
        }
        m_host.update([](AuthState::Fields &f) {
            f.status = AuthStatus::authenticated;
            f.selectedStore.reset();
            f.staff.reset();
            f.selectedStoreBackend.reset();
            f.permissions.clear();
            f.retailSessionMode.reset();
        });
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        const QString text = authErrorMessage(failure);
        m_host.update([&](AuthState::Fields &f) { f.errorMessage = text; });
    }
}

} // namespace kelvra
