#include "features/auth/state/session_end.h"

#include "features/auth/state/auth_error_message.h"
#include "features/auth/state/auth_flow_host.h"

#include "data/repositories/auth_repository.h"
#include "features/notifications/state/notification_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/log.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <stdexcept>

namespace kelvra {

namespace {

void signOutLog(const QString &text)
{
    qCWarning(lcAuth).noquote() << QStringLiteral("[Auth] ") + text;
}

bool signedIn(AuthStatus status)
{
    return status == AuthStatus::authenticated || status == AuthStatus::storeSelected ||
           status == AuthStatus::staffLoggedIn;
}

AuthState signedOutState(std::optional<QString> errorMessage)
{
    return AuthState({.status = AuthStatus::unauthenticated, .errorMessage = errorMessage});
}

} // namespace

SessionEnd::SessionEnd(AuthFlowHost &host)
    : m_host(host)
{}

QCoro::Task<> SessionEnd::logout()
{
    m_host.requireCollaborators();
    const LifeToken life = m_host.lifeToken();
    const auto repository = m_host.repository();
    ProviderContainer *container = &m_host.container();

    m_host.update([](AuthState::Fields &f) { f.status = AuthStatus::loading; });

    try {
        auto stopping = container->read(notificationLifecycleProvider)->onLogout();
        co_await std::move(stopping);
    } catch (...) {
        // The poller stops first in onLogout; only the push unregistration can fail here.
    }
    if (!life)
        co_return;

    try {
        co_await repository->logout();
    } catch (...) {
        signOutLog(QStringLiteral("Sign-out cleanup failed: ") +
                   describe(std::current_exception()));
    }
    if (!life)
        co_return;

    // A failed clear-all must not leave the holder loading: the stored session is already
    // gone, so the till is signed out either way and says what went wrong.
    std::optional<QString> errorMessage;
    try {
        co_await m_host.clearAll();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        signOutLog(QStringLiteral("Cache clear after sign-out failed: ") + describe(failure));
        errorMessage = authErrorMessage(failure);
    }
    if (!life)
        co_return;
    m_host.setState(signedOutState(errorMessage));
}

QCoro::Task<> SessionEnd::lock()
{
    m_host.requireCollaborators();
    const LifeToken life = m_host.lifeToken();
    const auto repository = m_host.repository();

    if (m_host.state().selectedStoreBackend() == StoreBackend::restaurant) {
        const std::optional<StoreModel> store = m_host.state().selectedStore();
        if (!store)
            throw std::logic_error("Bad state: No store is selected to lock.");
        const auto storage = m_host.container().read(secureStorageProvider);
        co_await storage->write(StorageKeys::restaurantStaffLocked, store->id());
    } else {
        co_await repository->lockRetailAccount();
    }
    co_await repository->clearStaffSession();
    if (!life)
        co_return;
    m_host.update([](AuthState::Fields &f) {
        f.status = AuthStatus::storeSelected;
        f.staff = std::nullopt;
        f.permissions = QStringList();
    });
}

QCoro::Task<> SessionEnd::expireSession()
{
    m_host.requireCollaborators();
    if (!signedIn(m_host.state().status()))
        co_return;
    const LifeToken life = m_host.lifeToken();
    const auto repository = m_host.repository();

    m_host.setState(AuthState({.status = AuthStatus::loading}));

    QString message = QStringLiteral(
        "Your session has ended. Please sign in again. Unsynced sales are preserved.");
    try {
        co_await repository->clearLocalSession();
        if (life)
            co_await m_host.clearAll();
    } catch (...) {
        signOutLog(QStringLiteral("Session cleanup failed: ") + describe(std::current_exception()));
        message = QStringLiteral("Your session has ended, but local cleanup failed. "
                                 "Restart the app and sign in again.");
    }
    if (!life)
        co_return;
    m_host.setState(signedOutState(message));
}

} // namespace kelvra
