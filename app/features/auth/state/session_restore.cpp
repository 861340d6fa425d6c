#include "features/auth/state/session_restore.h"

#include "data/api/request_failure.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant/staff_session_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "features/auth/state/auth_flow_host.h"
#include "features/auth/state/store_selection.h"
#include "features/notifications/state/notification_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/log.h"
#include "session/selected_location_notifier.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <coroutine>
#include <stdexcept>

namespace kelvra {

namespace {

using StoredInfo = QMap<QString, std::optional<QString>>;

// Resumes from the event loop. The constructor starts the restore before the container has
// taken the holder in, and what the restore reaches (the notifications read the session)
// must find it there.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        if (auto *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
        else
            waiting.resume();
    }
    void await_resume() const noexcept {}
};

QString stored(const StoredInfo &info, const char *name)
{
    return info.value(QString::fromLatin1(name)).value_or(QString());
}

std::optional<QString> storedOptional(const StoredInfo &info, const char *name)
{
    return info.value(QString::fromLatin1(name));
}

UserModel storedUser(const StoredInfo &info)
{
    const QString email = stored(info, "userEmail");
    return UserModel({.id = stored(info, "userId"),
                      .name = stored(info, "userName"),
                      .email = email.isEmpty() ? std::nullopt : std::optional<QString>(email)});
}

// Only the fields the session itself shows; currency and time zone come from the store's
// profile on the restaurant path and are not known for a restored retail store.
StoreModel storedRetailStore(const StoredInfo &info, StoreType type)
{
    return StoreModel({.id = stored(info, "storeId"),
                       .name = stored(info, "storeName"),
                       .slug = storedOptional(info, "storeSlug"),
                       .storefrontUrl = storedOptional(info, "storefrontUrl"),
                       .storeType = type});
}

StoreModel storedRestaurant(const StoredInfo &info)
{
    return StoreModel({.id = stored(info, "storeId"),
                       .name = stored(info, "storeName"),
                       .slug = storedOptional(info, "storeSlug"),
                       .storefrontUrl = storedOptional(info, "storefrontUrl"),
                       .currency = storedOptional(info, "storeCurrency"),
                       .currencySymbol = storedOptional(info, "storeCurrencySymbol"),
                       .timezone = storedOptional(info, "storeTimezone"),
                       .storeType = StoreType::restaurant,
                       .industry = QStringLiteral("restaurant")});
}

// The restaurant staff member as the session shows them at the till.
StaffModel restoredRestaurantStaff(const RestaurantStaffModel &member)
{
    return StaffModel({.id = member.id(),
                       .name = member.fullName(),
                       .email = member.email(),
                       .role = wireText(member.role()),
                       .pinEnabled = true});
}

StaffModel storedRetailStaff(const StoredInfo &info)
{
    return StaffModel(
        {.id = stored(info, "staffId"), .name = stored(info, "staffName"), .pinEnabled = true});
}

// Unknown or differently cased names are retail.
StoreType resolvedStoreType(const std::optional<QString> &name)
{
    if (!name)
        return StoreType::retail;
    return storeTypeFromName(*name).value_or(StoreType::retail);
}

// The server refused the stored token itself, as opposed to not being reachable.
bool rejectsSession(std::exception_ptr error)
{
    const auto refusedStatus = [](std::optional<int> status) {
        return status == 401 || status == 403;
    };
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        if (failure.response() && refusedStatus(failure.response()->statusCode))
            return true;
        return failure.error() && rejectsSession(failure.error());
    } catch (const UnauthorizedException &) {
        return true;
    } catch (const ForbiddenException &) {
        return true;
    } catch (const ApiException &e) {
        return refusedStatus(e.statusCode());
    } catch (...) {
    }
    return false;
}

void logRestore(const QString &text)
{
    qCInfo(lcAuth).noquote() << QStringLiteral("[Auth] ") + text;
}

} // namespace

SessionRestore::SessionRestore(AuthFlowHost &host, StoreSelection &storeSelection)
    : m_host(host)
    , m_storeSelection(storeSelection)
{}

QCoro::Task<> SessionRestore::run()
{
    // After every await the holder may be gone; its collaborators are held here.
    const LifeToken life = m_host.lifeToken();
    const auto repository = m_host.repository();
    const auto platformRepository = m_host.platformRepository();
    ProviderContainer *container = &m_host.container();

    const auto signedOut = [this](std::optional<QString> errorMessage) {
        m_host.update([&](AuthState::Fields &f) {
            f.status = AuthStatus::unauthenticated;
            f.errorMessage = std::move(errorMessage);
        });
    };

    co_await NextTurn{};
    if (!life)
        co_return;

    std::exception_ptr failure;
    try {
        if (!co_await repository->isAuthenticated()) {
            if (life)
                signedOut(std::nullopt);
            co_return;
        }

        const std::optional<QString> storeId = co_await repository->getStoreId();
        const StoredInfo info = co_await repository->getStoredUserInfo();
        const std::optional<FlagMap> profileIncomplete =
            co_await platformRepository->getProfileIncomplete();
        const bool profileDismissed = co_await platformRepository->isProfileCompletionDismissed();
        if (!life)
            co_return;

        if (!storeId) {
            const std::optional<QString> slug = co_await repository->getStoreSlug();
            std::optional<CurrentUserResponse> current;
            std::exception_ptr requestFailure;
            try {
                auto request = repository->getCurrentUser(slug);
                current = co_await std::move(request);
            } catch (...) {
                requestFailure = std::current_exception();
            }
            if (requestFailure) {
                // Only a refused token ends the session; an unreachable server must not wipe
                // a till's session (and its offline PIN cache) on a bad start.
                if (!rejectsSession(requestFailure))
                    std::rethrow_exception(requestFailure);
                logRestore(QStringLiteral("Stored session refused: ") + describe(requestFailure));
                co_await repository->logout();
                if (life)
                    signedOut(std::nullopt);
                co_return;
            }
            if (!life)
                co_return;
            m_host.update([&](AuthState::Fields &f) {
                f.status = AuthStatus::storeSelected;
                f.user = current->user();
                f.selectedStore = current->store();
                f.permissions = current->abilities();
                f.profileIncomplete = profileIncomplete;
                f.profileCompletionDismissed = profileDismissed;
            });
            co_return;
        }

        const auto storage = container->read(secureStorageProvider);
        const bool staffSignedIn = co_await repository->isStaffLoggedIn();
        const StoreType storeType = resolvedStoreType(storedOptional(info, "storeType"));
        const std::optional<QString> backend =
            co_await storage->read(StorageKeys::selectedStoreBackend);
        if (!life)
            co_return;

        if (backend == storeBackendName(StoreBackend::restaurant) ||
            storeType == StoreType::restaurant) {
            const auto staffSessions = container->read(restaurantStaffSessionRepositoryProvider);
            std::optional<RestaurantStaffModel> member;
            try {
                auto restoring = staffSessions->restored(*storeId);
                member = co_await std::move(restoring);
            } catch (const FormatException &) {
                throw FormatException(RestaurantStaffSessionRepository::invalidSessionMessage());
            } catch (const std::invalid_argument &) {
                throw FormatException(RestaurantStaffSessionRepository::invalidSessionMessage());
            }
            if (!member) {
                auto asking = staffSessions->current();
                member = co_await std::move(asking);
            }
            const std::optional<QString> lockedFor =
                co_await storage->readRequired(StorageKeys::restaurantStaffLocked);
            if (!life)
                co_return;
            const bool locked = lockedFor == *storeId;

            m_host.update([&](AuthState::Fields &f) {
                f.status = locked ? AuthStatus::storeSelected : AuthStatus::staffLoggedIn;
                f.user = storedUser(info);
                f.selectedStore = storedRestaurant(info);
                f.staff = locked ? std::nullopt
                                 : std::optional<StaffModel>(restoredRestaurantStaff(*member));
                f.selectedStoreBackend = StoreBackend::restaurant;
                f.permissions = QStringList();
                f.profileIncomplete = profileIncomplete;
                f.profileCompletionDismissed = profileDismissed;
            });
            m_host.tasks().start(container->read(notificationLifecycleProvider)->onLogin(),
                                 QStringLiteral("[Auth] notifications after restore"));
            co_await m_storeSelection.refreshRestaurantLocalization();
            co_return;
        }

        if (staffSignedIn) {
            const QStringList abilities = co_await repository->getStaffAbilities();
            // How the member came to the till decides whose role counts (a PIN sign-in on a
            // shared terminal never takes the account's).
            const std::optional<RetailSessionMode> mode =
                co_await repository->getRetailSessionMode();
            if (!life)
                co_return;
            m_host.update([&](AuthState::Fields &f) {
                f.status = AuthStatus::staffLoggedIn;
                f.user = storedUser(info);
                f.selectedStore = storedRetailStore(info, storeType);
                f.staff = storedRetailStaff(info);
                f.permissions = abilities;
                f.retailSessionMode = mode;
                f.profileIncomplete = profileIncomplete;
                f.profileCompletionDismissed = profileDismissed;
            });
            m_host.tasks().start(container->notifier(selectedLocationProvider)->loadSavedLocation(),
                                 QStringLiteral("[Auth] saved location after restore"));
        } else {
            m_host.update([&](AuthState::Fields &f) {
                f.status = AuthStatus::storeSelected;
                f.user = storedUser(info);
                f.selectedStore = storedRetailStore(info, storeType);
                f.profileIncomplete = profileIncomplete;
                f.profileCompletionDismissed = profileDismissed;
            });
        }

        const AuthStatus status = m_host.state().status();
        if (status == AuthStatus::authenticated || status == AuthStatus::storeSelected ||
            status == AuthStatus::staffLoggedIn)
            m_host.tasks().start(container->read(notificationLifecycleProvider)->onLogin(),
                                 QStringLiteral("[Auth] notifications after restore"));
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure && life) {
        // Nothing stored is removed: the next start tries again.
        logRestore(QStringLiteral("Session restore failed: ") + describe(failure));
        signedOut(describe(failure));
    }
}

} // namespace kelvra
