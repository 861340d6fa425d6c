#include "features/auth/state/auth_provider.h"

#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "features/root/state/clear_all_caches_provider.h"

#include <stdexcept>

namespace kelvra {

AuthNotifier::AuthNotifier(
    std::shared_ptr<AuthRepository> repository,
    std::shared_ptr<PlatformRepository> platformRepository,
    std::shared_ptr<RestaurantPlatformRepository> restaurantPlatformRepository,
    ProviderContainer &container)
    : AuthNotifier(std::move(repository), std::move(platformRepository),
                   std::move(restaurantPlatformRepository), container,
                   AuthState(AuthState::Fields{}))
{
    m_tasks.start(checkInitialAuth(), QStringLiteral("[Auth] restore"));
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
{}

AuthNotifier::AuthNotifier(AuthState initial)
    : Notifier<AuthState>(std::move(initial))
{}

AuthNotifier::~AuthNotifier() = default;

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

const NotifierProvider<AuthNotifier> authProvider(
    [](Ref &ref) {
        return std::make_shared<AuthNotifier>(
            ref.watch(authRepositoryProvider), ref.watch(platformRepositoryProvider),
            ref.watch(restaurantPlatformRepositoryProvider), ref.container());
    },
    ProviderOptions{QStringLiteral("authProvider")});

} // namespace kelvra
