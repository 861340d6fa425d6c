#include "features/auth/ui/onboarding_screens.h"

#include "features/auth/ui/create_store_screen.h"
#include "features/auth/ui/register_screen.h"
#include "features/auth/ui/setup_complete_screen.h"
#include "features/auth/ui/store_details_screen.h"
#include "features/auth/ui/verify_code_screen.h"
#include "ui_common/router/screen_registry.h"

namespace kelvra {

namespace {

template<typename Screen>
void addOnboardingScreen(ScreenRegistry &registry, ProviderContainer &container,
                         const QString &name)
{
    registry.addScreen(name, [&container](const RouterPage &, Router &router) -> QWidget * {
        return new Screen(container, router);
    });
}

} // namespace

void addOnboardingScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    addOnboardingScreen<RegisterScreen>(registry, container, QStringLiteral("RegisterScreen"));
    addOnboardingScreen<VerifyEmailScreen>(registry, container,
                                           QStringLiteral("VerifyEmailScreen"));
    addOnboardingScreen<VerifyPhoneScreen>(registry, container,
                                           QStringLiteral("VerifyPhoneScreen"));
    addOnboardingScreen<CreateStoreScreen>(registry, container,
                                           QStringLiteral("CreateStoreScreen"));
    addOnboardingScreen<StoreDetailsScreen>(registry, container,
                                            QStringLiteral("StoreDetailsScreen"));
    addOnboardingScreen<SetupCompleteScreen>(registry, container,
                                             QStringLiteral("SetupCompleteScreen"));
}

} // namespace kelvra
