#include "features/auth/state/auth_provider.h"

#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "features/auth/state/account_sign_in.h"
#include "features/auth/state/account_stores.h"
#include "features/auth/state/account_verification.h"
#include "features/auth/state/auth_error_message.h"
#include "features/auth/state/auth_flow_host.h"
#include "features/auth/state/session_end.h"
#include "features/auth/state/session_restore.h"
#include "features/auth/state/staff_switching.h"
#include "features/auth/state/store_selection.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "session/clear_all_caches_provider.h"
#include "session/session_context.h"

#include <stdexcept>

namespace kelvra {

class AuthNotifier::Host final : public AuthFlowHost {
public:
    explicit Host(AuthNotifier &owner)
        : m_owner(owner)
    {}

    const AuthState &state() const override { return m_owner.state(); }
    void update(const Change &change) override { m_owner.update(change); }
    void setState(AuthState next) override { m_owner.setState(std::move(next)); }
    LifeToken lifeToken() const override { return m_owner.lifeToken(); }

    void requireCollaborators() const override { m_owner.requireCollaborators(); }
    std::shared_ptr<AuthRepository> repository() const override { return m_owner.m_repository; }
    std::shared_ptr<PlatformRepository> platformRepository() const override
    {
        return m_owner.m_platformRepository;
    }
    std::shared_ptr<RestaurantPlatformRepository> restaurantPlatformRepository() const override
    {
        return m_owner.m_restaurantPlatformRepository;
    }
    ProviderContainer &container() const override { return *m_owner.m_container; }
    TaskScope &tasks() override { return m_owner.m_tasks; }
    QCoro::Task<> clearAll() override { return m_owner.clearAll(); }

private:
    AuthNotifier &m_owner;
};

AuthNotifier::AuthNotifier(
    std::shared_ptr<AuthRepository> repository,
    std::shared_ptr<PlatformRepository> platformRepository,
    std::shared_ptr<RestaurantPlatformRepository> restaurantPlatformRepository,
    ProviderContainer &container)
    : AuthNotifier(std::move(repository), std::move(platformRepository),
                   std::move(restaurantPlatformRepository), container,
                   AuthState(AuthState::Fields{}))
{
    m_tasks.start(m_restore->run(), QStringLiteral("[Auth] restore"));
}

AuthNotifier::AuthNotifier(
    std::shared_ptr<AuthRepository> repository,
    std::shared_ptr<PlatformRepository> platformRepository,
    std::shared_ptr<RestaurantPlatformRepository> restaurantPlatformRepository,
    ProviderContainer &container, AuthState initial)
    : Notifier<AuthState>(std::move(initial))
    , m_repository(std::move(repository))
    , m_platformRepository(std::move(platformRepository))
    , m_restaurantPlatformRepository(std::move(restaurantPlatformRepository))
    , m_container(&container)
{
    buildParts();
}

AuthNotifier::AuthNotifier(AuthState initial)
    : Notifier<AuthState>(std::move(initial))
{
    buildParts();
}

AuthNotifier::~AuthNotifier() = default;

void AuthNotifier::buildParts()
{
    m_host = std::make_unique<Host>(*this);
    m_stores = std::make_unique<AccountStores>(*m_host);
    m_storeSelection = std::make_unique<StoreSelection>(*m_host);
    m_signIn = std::make_unique<AccountSignIn>(*m_host, *m_stores);
    m_verification = std::make_unique<AccountVerification>(*m_host);
    m_staff = std::make_unique<StaffSwitching>(*m_host, *m_storeSelection);
    m_sessionEnd = std::make_unique<SessionEnd>(*m_host);
    m_restore = std::make_unique<SessionRestore>(*m_host, *m_storeSelection);
}

void AuthNotifier::requireCollaborators() const
{
    if (!m_container)
        throw std::logic_error("This session holder has no repositories.");
}

void AuthNotifier::update(const std::function<void(AuthState::Fields &)> &change)
{
    AuthState::Fields fields = state().fields();
    change(fields);
    setState(AuthState(std::move(fields)));
}

QCoro::Task<> AuthNotifier::clearAll()
{
    const ClearAllCaches clear = m_container->read(clearAllCachesProvider);
    co_await clear();
}

QString AuthNotifier::getErrorMessage(std::exception_ptr error)
{
    return authErrorMessage(std::move(error));
}

// ---- account sign-in and second factor

QCoro::Task<bool> AuthNotifier::platformLogin(QString identifier, QString password)
{
    return m_signIn->platformLogin(std::move(identifier), std::move(password));
}

QCoro::Task<bool> AuthNotifier::verifyMfaAndLogin(QString code, bool rememberDevice)
{
    return m_signIn->verifyMfaAndLogin(std::move(code), rememberDevice);
}

QCoro::Task<bool> AuthNotifier::requestMfaEmailCode()
{
    return m_signIn->requestMfaEmailCode();
}

QCoro::Task<bool> AuthNotifier::requestMfaSmsCode()
{
    return m_signIn->requestMfaSmsCode();
}

void AuthNotifier::cancelMfa()
{
    m_signIn->cancelMfa();
}

void AuthNotifier::clearError()
{
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
}

void AuthNotifier::hydrateAfterRegister(PlatformLoginResponse response)
{
    m_signIn->hydrateAfterRegister(std::move(response));
}

// ---- verification, profile completion, e-mail change and recovery

QCoro::Task<bool> AuthNotifier::requestEmailVerification()
{
    return m_verification->requestEmailVerification();
}

QCoro::Task<bool> AuthNotifier::confirmEmailVerification(QString code)
{
    return m_verification->confirmEmailVerification(std::move(code));
}

QCoro::Task<bool> AuthNotifier::requestPhoneVerification()
{
    return m_verification->requestPhoneVerification();
}

QCoro::Task<bool> AuthNotifier::confirmPhoneVerification(QString code)
{
    return m_verification->confirmPhoneVerification(std::move(code));
}

QCoro::Task<bool> AuthNotifier::updateKelvraAuthEmail(QString newEmail)
{
    return m_verification->updateKelvraAuthEmail(std::move(newEmail));
}

QCoro::Task<bool> AuthNotifier::confirmEmailChange(QString code, QString newEmail)
{
    return m_verification->confirmEmailChange(std::move(code), std::move(newEmail));
}

QCoro::Task<> AuthNotifier::dismissProfileCompletion()
{
    return m_verification->dismissProfileCompletion();
}

void AuthNotifier::dismissEmailVerification()
{
    m_verification->dismissEmailVerification();
}

void AuthNotifier::dismissPhoneVerification()
{
    m_verification->dismissPhoneVerification();
}

QCoro::Task<QString> AuthNotifier::requestPasswordReset(QString identifier)
{
    return m_verification->requestPasswordReset(std::move(identifier));
}

QCoro::Task<QString> AuthNotifier::verifyPasswordResetOtp(QString identifier, QString code)
{
    return m_verification->verifyPasswordResetOtp(std::move(identifier), std::move(code));
}

QCoro::Task<QString> AuthNotifier::submitPasswordReset(QString password,
                                                       QString passwordConfirmation,
                                                       QString resetToken)
{
    return m_verification->submitPasswordReset(std::move(password), std::move(passwordConfirmation),
                                               std::move(resetToken));
}

// ---- stores

QCoro::Task<> AuthNotifier::refreshPlatformStores()
{
    return m_stores->refreshPlatformStores();
}

void AuthNotifier::appendRestaurantStore(UnifiedStore store)
{
    m_stores->appendRestaurantStore(std::move(store));
}

QCoro::Task<bool> AuthNotifier::selectUnifiedStore(UnifiedStore store)
{
    return m_storeSelection->selectUnifiedStore(std::move(store));
}

QCoro::Task<bool> AuthNotifier::selectPlatformStore(PlatformStore store)
{
    return m_storeSelection->selectPlatformStore(std::move(store));
}

QCoro::Task<bool> AuthNotifier::selectStore(StoreModel store)
{
    return m_storeSelection->selectStore(std::move(store));
}

QCoro::Task<> AuthNotifier::refreshSelectedRestaurantProfile(RestaurantLocalization profile)
{
    return m_storeSelection->refreshSelectedRestaurantProfile(std::move(profile));
}

// ---- staff at the till

QCoro::Task<bool> AuthNotifier::pinLogin(QString pin)
{
    return m_staff->pinLogin(std::move(pin));
}

QCoro::Task<bool> AuthNotifier::continueAsAccountUser()
{
    return m_staff->continueAsAccountUser();
}

QCoro::Task<> AuthNotifier::switchStore()
{
    return m_staff->switchStore();
}

// ---- ending or narrowing the session

QCoro::Task<> AuthNotifier::logout()
{
    return m_sessionEnd->logout();
}

QCoro::Task<> AuthNotifier::lock()
{
    return m_sessionEnd->lock();
}

QCoro::Task<> AuthNotifier::expireSession()
{
    return m_sessionEnd->expireSession();
}

const NotifierProvider<AuthNotifier> authProvider(
    [](Ref &ref) {
        return std::make_shared<AuthNotifier>(
            ref.watch(authRepositoryProvider), ref.watch(platformRepositoryProvider),
            ref.watch(restaurantPlatformRepositoryProvider), ref.container());
    },
    ProviderOptions{QStringLiteral("authProvider")});

// Everyone else reads the session from its context, fed from here.
const SessionContextSource kAuthSessionSource([](Ref &ref) { return ref.watch(authProvider); });

} // namespace kelvra
