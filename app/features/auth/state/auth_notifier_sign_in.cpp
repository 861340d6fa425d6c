// Account sign-in, the second factor and the adoption of a freshly registered account.

#include "features/auth/state/auth_notifier_shared.h"
#include "features/auth/state/auth_provider.h"

#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/log.h"
#include "data/api/endpoints/kelvra_auth_api.h"
#include "data/models/kelvra_auth_models.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "storage/secure_storage_provider.h"

namespace kelvra {

QCoro::Task<bool> AuthNotifier::platformLogin(QString identifier, QString password)
{
    requireCollaborators();
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    update([](AuthState::Fields &f) {
        f.status = AuthStatus::loading;
        f.errorMessage.reset();
        f.mfaChallenge.reset();
    });
    try {
        auto login = platform->login(std::move(identifier), std::move(password));
        PlatformLoginResponse response = co_await std::move(login);
        if (!alive)
            co_return false;
        co_return co_await completeAccountSignIn(std::move(response));
    } catch (const KelvraAuthMfaRequiredException &required) {
        if (alive) {
            auto challenge = std::make_shared<const KelvraAuthMfaChallenge>(required.challenge());
            update([&](AuthState::Fields &f) {
                f.status = AuthStatus::mfaRequired;
                f.mfaChallenge = challenge;
                f.errorMessage.reset();
            });
        }
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) {
                f.status = AuthStatus::error;
                f.errorMessage = text;
            });
        }
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::verifyMfaAndLogin(QString code, bool rememberDevice)
{
    requireCollaborators();
    const std::shared_ptr<const KelvraAuthMfaChallenge> challenge = state().mfaChallenge();
    if (!challenge) {
        update([](AuthState::Fields &f) {
            f.status = AuthStatus::error;
            f.errorMessage = QStringLiteral("No MFA challenge in progress. Please sign in again.");
        });
        co_return false;
    }
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    update([](AuthState::Fields &f) {
        f.status = AuthStatus::loading;
        f.errorMessage.reset();
    });
    try {
        auto verify =
            platform->verifyMfaAndLogin(std::move(code), challenge->token, rememberDevice);
        PlatformLoginResponse response = co_await std::move(verify);
        if (!alive)
            co_return false;
        co_return co_await completeAccountSignIn(std::move(response));
    } catch (...) {
        // The challenge stays, so another code, a resend or a cancel can follow.
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) {
                f.status = AuthStatus::mfaRequired;
                f.errorMessage = text;
            });
        }
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::requestMfaEmailCode()
{
    requireCollaborators();
    const std::shared_ptr<const KelvraAuthMfaChallenge> challenge = state().mfaChallenge();
    if (!challenge)
        co_return false;
    const LifeToken alive = lifeToken();
    const auto api = m_container->read(kelvraAuthApiProvider);
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        co_await api->requestMfaEmailCode(challenge->token);
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::requestMfaSmsCode()
{
    requireCollaborators();
    const std::shared_ptr<const KelvraAuthMfaChallenge> challenge = state().mfaChallenge();
    if (!challenge)
        co_return false;
    const LifeToken alive = lifeToken();
    const auto api = m_container->read(kelvraAuthApiProvider);
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        co_await api->requestMfaSmsCode(challenge->token);
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

void AuthNotifier::cancelMfa()
{
    update([](AuthState::Fields &f) {
        f.status = AuthStatus::unauthenticated;
        f.mfaChallenge.reset();
        f.errorMessage.reset();
    });
}

void AuthNotifier::clearError()
{
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
}

void AuthNotifier::hydrateAfterRegister(PlatformLoginResponse response)
{
    requireCollaborators();
    QList<UnifiedStore> retailEntries;
    for (const PlatformStore &store : response.stores())
        retailEntries << UnifiedStore::fromPlatformStore(store);
    update([&](AuthState::Fields &f) {
        f.status = AuthStatus::authenticated;
        f.platformUser = response.user();
        f.platformStores = response.stores();
        f.unifiedStores = retailEntries;
        f.profileIncomplete = response.profileIncomplete();
        f.profileCompletionDismissed = false;
        f.errorMessage.reset();
        f.mfaChallenge.reset();
    });

    // The restaurants follow; only the two lists are written, and only while this holder lives.
    auto follow = [](AuthNotifier *self, LifeToken alive,
                     QCoro::Task<RestaurantFanOut> running) -> QCoro::Task<> {
        const RestaurantFanOut joined = co_await std::move(running);
        if (!alive)
            co_return;
        self->update([&](AuthState::Fields &f) {
            f.unifiedStores = joined.stores;
            f.restaurantStores = auth_steps::restaurantEntries(joined.stores);
        });
    };
    m_tasks.start(follow(this, lifeToken(), fanOutRestaurantLoad(response.stores())),
                  QStringLiteral("[Auth] restaurants after registration"));
}

QCoro::Task<bool> AuthNotifier::completeAccountSignIn(PlatformLoginResponse response)
{
    const LifeToken alive = lifeToken();
    const auto repository = m_repository;
    // The coming store selection starts from a fresh session choice.
    co_await repository->enablePersonalSessionChoice();
    if (!alive)
        co_return false;
    auto fanOut = fanOutRestaurantLoad(response.stores());
    const RestaurantFanOut joined = co_await std::move(fanOut);
    if (!alive)
        co_return false;

    update([&](AuthState::Fields &f) {
        f.status = AuthStatus::authenticated;
        f.platformUser = response.user();
        f.platformStores = response.stores();
        f.unifiedStores = joined.stores;
        f.restaurantStores = auth_steps::restaurantEntries(joined.stores);
        f.profileIncomplete =
            response.profileIncomplete() ? response.profileIncomplete() : joined.profileIncomplete;
        f.profileCompletionDismissed = false;
        f.errorMessage.reset();
        f.mfaChallenge.reset();
    });
    co_return true;
}

QCoro::Task<AuthNotifier::RestaurantFanOut>
AuthNotifier::fanOutRestaurantLoad(QList<PlatformStore> platformStores)
{
    // Everything it needs is taken now: it may finish after the holder is gone.
    const auto storage = m_container->read(secureStorageProvider);
    const auto restaurants = m_restaurantPlatformRepository;

    RestaurantFanOut joined;
    for (const PlatformStore &store : platformStores)
        joined.stores << UnifiedStore::fromPlatformStore(store);
    try {
        const std::optional<QString> accessToken =
            co_await storage->read(StorageKeys::kelvraAccessToken);
        if (accessToken && !accessToken->isEmpty()) {
            auto exchange = restaurants->exchangeAndLoad(*accessToken);
            const std::optional<RestaurantExchangeResult> result = co_await std::move(exchange);
            if (result) {
                joined.stores += result->restaurants;
                joined.profileIncomplete = result->profileIncomplete;
            }
        }
    } catch (...) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[Auth] restaurant fan-out failed: ") +
                                           describe(std::current_exception());
    }
    co_return joined;
}

} // namespace kelvra
