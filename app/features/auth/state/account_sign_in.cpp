// Account sign-in, the second factor and the adoption of a freshly registered account.

#include "features/auth/state/account_sign_in.h"

#include "features/auth/state/account_stores.h"
#include "features/auth/state/auth_error_message.h"
#include "features/auth/state/auth_flow_host.h"
#include "features/auth/state/auth_notifier_shared.h"

#include "data/api/endpoints/kelvra_auth_api.h"
#include "data/models/kelvra_auth_models.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/log.h"
#include "storage/secure_storage_provider.h"

namespace kelvra {

AccountSignIn::AccountSignIn(AuthFlowHost &host, AccountStores &stores)
    : m_host(host)
    , m_stores(stores)
{}

QCoro::Task<bool> AccountSignIn::platformLogin(QString identifier, QString password)
{
    m_host.requireCollaborators();
    const LifeToken alive = m_host.lifeToken();
    const auto platform = m_host.platformRepository();
    m_host.update([](AuthState::Fields &f) {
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
            m_host.update([&](AuthState::Fields &f) {
                f.status = AuthStatus::mfaRequired;
                f.mfaChallenge = challenge;
                f.errorMessage.reset();
            });
        }
    } catch (...) {
        if (alive) {
            const QString text = authErrorMessage(std::current_exception());
            m_host.update([&](AuthState::Fields &f) {
                f.status = AuthStatus::error;
                f.errorMessage = text;
            });
        }
    }
    co_return false;
}

QCoro::Task<bool> AccountSignIn::verifyMfaAndLogin(QString code, bool rememberDevice)
{
    m_host.requireCollaborators();
    const std::shared_ptr<const KelvraAuthMfaChallenge> challenge = m_host.state().mfaChallenge();
    if (!challenge) {
        m_host.update([](AuthState::Fields &f) {
            f.status = AuthStatus::error;
            f.errorMessage = QStringLiteral("No MFA challenge in progress. Please sign in again.");
        });
        co_return false;
    }
    const LifeToken alive = m_host.lifeToken();
    const auto platform = m_host.platformRepository();
    m_host.update([](AuthState::Fields &f) {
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
            const QString text = authErrorMessage(std::current_exception());
            m_host.update([&](AuthState::Fields &f) {
                f.status = AuthStatus::mfaRequired;
                f.errorMessage = text;
            });
        }
    }
    co_return false;
}

QCoro::Task<bool> AccountSignIn::requestMfaEmailCode()
{
    m_host.requireCollaborators();
    const std::shared_ptr<const KelvraAuthMfaChallenge> challenge = m_host.state().mfaChallenge();
    if (!challenge)
        co_return false;
    const LifeToken alive = m_host.lifeToken();
    const auto api = m_host.container().read(kelvraAuthApiProvider);
    m_host.update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        co_await api->requestMfaEmailCode(challenge->token);
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = authErrorMessage(std::current_exception());
            m_host.update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> AccountSignIn::requestMfaSmsCode()
{
    m_host.requireCollaborators();
    const std::shared_ptr<const KelvraAuthMfaChallenge> challenge = m_host.state().mfaChallenge();
    if (!challenge)
        co_return false;
    const LifeToken alive = m_host.lifeToken();
    const auto api = m_host.container().read(kelvraAuthApiProvider);
    m_host.update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        co_await api->requestMfaSmsCode(challenge->token);
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = authErrorMessage(std::current_exception());
            m_host.update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

void AccountSignIn::cancelMfa()
{
    m_host.update([](AuthState::Fields &f) {
        f.status = AuthStatus::unauthenticated;
        f.mfaChallenge.reset();
        f.errorMessage.reset();
    });
}

void AccountSignIn::hydrateAfterRegister(PlatformLoginResponse response)
{
    m_host.requireCollaborators();
    QList<UnifiedStore> retailEntries;
    for (const PlatformStore &store : response.stores())
        retailEntries << UnifiedStore::fromPlatformStore(store);
    m_host.update([&](AuthState::Fields &f) {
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
    auto follow = [](AuthFlowHost *host, LifeToken alive,
                     QCoro::Task<AccountStores::RestaurantFanOut> running) -> QCoro::Task<> {
        const AccountStores::RestaurantFanOut joined = co_await std::move(running);
        if (!alive)
            co_return;
        host->update([&](AuthState::Fields &f) {
            f.unifiedStores = joined.stores;
            f.restaurantStores = auth_steps::restaurantEntries(joined.stores);
        });
    };
    m_host.tasks().start(
        follow(&m_host, m_host.lifeToken(), m_stores.fanOutRestaurantLoad(response.stores())),
        QStringLiteral("[Auth] restaurants after registration"));
}

QCoro::Task<bool> AccountSignIn::completeAccountSignIn(PlatformLoginResponse response)
{
    const LifeToken alive = m_host.lifeToken();
    const auto repository = m_host.repository();
    // The coming store selection starts from a fresh session choice.
    co_await repository->enablePersonalSessionChoice();
    if (!alive)
        co_return false;
    auto fanOut = m_stores.fanOutRestaurantLoad(response.stores());
    const AccountStores::RestaurantFanOut joined = co_await std::move(fanOut);
    if (!alive)
        co_return false;

    m_host.update([&](AuthState::Fields &f) {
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

} // namespace kelvra
