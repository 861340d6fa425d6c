#include "features/auth/state/auth_provider.h"

#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/log.h"
#include "data/api/request_failure.h"
#include "data/repositories/auth_repository.h"
#include "features/notifications/state/notification_providers.h"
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

// The failure's own text, in the forms the rule's text table tests.
QString textForm(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        QString text = QStringLiteral("RequestFailure [") + failureKindName(failure.kind()) +
                       QStringLiteral("]: ") + failure.message().value_or(QStringLiteral("null"));
        if (failure.error())
            text += QStringLiteral("\nError: ") + describe(failure.error());
        return text;
    } catch (const std::logic_error &e) {
        // State errors ("Bad state: ...") read as their own text.
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return describe(error);
}

} // namespace

QString AuthNotifier::getErrorMessage(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        if (std::optional<QString> message = requestFailureMessage(failure))
            return *message;
    } catch (const AppException &e) {
        return e.message();
    } catch (...) {
    }

    const QString text = textForm(error);
    const auto has = [&text](const char *part) { return text.contains(QLatin1String(part)); };
    if (text.startsWith(QLatin1String("Exception: ")))
        return text.mid(11);
    if (has("401"))
        return QStringLiteral("Invalid email or password");
    if (has("403"))
        return QStringLiteral("Access denied");
    if (has("404"))
        return QStringLiteral("User not found");
    if (has("500") || has("502") || has("503"))
        return QStringLiteral("Server error. Please try again later.");
    if (has("SocketException") || has("Connection"))
        return QStringLiteral(
            "Unable to connect to server. Please check your internet connection.");
    if (has("timeout"))
        return QStringLiteral("Connection timed out. Please try again.");
    if (has("RequestFailure") || has("Exception:"))
        return QStringLiteral("Something went wrong. Please try again.");
    return text;
}

QCoro::Task<> AuthNotifier::logout()
{
    requireCollaborators();
    const LifeToken life = lifeToken();
    const auto repository = m_repository;
    ProviderContainer *container = m_container;

    update([](AuthState::Fields &f) { f.status = AuthStatus::loading; });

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
        co_await clearAll();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        signOutLog(QStringLiteral("Cache clear after sign-out failed: ") + describe(failure));
        errorMessage = getErrorMessage(failure);
    }
    if (!life)
        co_return;
    setState(signedOutState(errorMessage));
}

QCoro::Task<> AuthNotifier::lock()
{
    requireCollaborators();
    const LifeToken life = lifeToken();
    const auto repository = m_repository;

    if (state().selectedStoreBackend() == StoreBackend::restaurant) {
        const std::optional<StoreModel> store = state().selectedStore();
        if (!store)
            throw std::logic_error("Bad state: No store is selected to lock.");
        const auto storage = m_container->read(secureStorageProvider);
        co_await storage->write(StorageKeys::restaurantStaffLocked, store->id());
    } else {
        co_await repository->lockRetailAccount();
    }
    co_await repository->clearStaffSession();
    if (!life)
        co_return;
    update([](AuthState::Fields &f) {
        f.status = AuthStatus::storeSelected;
        f.staff = std::nullopt;
        f.permissions = QStringList();
    });
}

QCoro::Task<> AuthNotifier::expireSession()
{
    requireCollaborators();
    if (!signedIn(state().status()))
        co_return;
    const LifeToken life = lifeToken();
    const auto repository = m_repository;

    setState(AuthState({.status = AuthStatus::loading}));

    QString message = QStringLiteral(
        "Your session has ended. Please sign in again. Unsynced sales are preserved.");
    try {
        co_await repository->clearLocalSession();
        if (life)
            co_await clearAll();
    } catch (...) {
        signOutLog(QStringLiteral("Session cleanup failed: ") + describe(std::current_exception()));
        message = QStringLiteral("Your session has ended, but local cleanup failed. "
                                 "Restart the app and sign in again.");
    }
    if (!life)
        co_return;
    setState(signedOutState(message));
}

} // namespace kelvra
