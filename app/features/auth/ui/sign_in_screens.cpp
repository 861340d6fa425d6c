#include "features/auth/ui/sign_in_screens.h"

#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/mfa_verify_screen.h"
#include "features/auth/ui/store_select_screen.h"
#include "features/auth/ui/welcome_screen.h"
#include "ui_common/router/screen_registry.h"

namespace kelvra {

void addSignInScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("WelcomeScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new WelcomeScreen(container, router);
                       });
    registry.addScreen(QStringLiteral("LoginScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new LoginScreen(container, router);
                       });
    registry.addScreen(QStringLiteral("MfaVerifyScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new MfaVerifyScreen(container, router);
                       });
    registry.addScreen(QStringLiteral("StoreSelectScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new StoreSelectScreen(container, router);
                       });
}

} // namespace kelvra
