#include "presentation/screens/auth/staff_sign_in_screens.h"

#include "presentation/screens/auth/pin_login_screen.h"
#include "presentation/widgets/router/screen_registry.h"

namespace kelvra {

void addStaffSignInScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("PinLoginScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new PinLoginScreen(container, router);
                       });
}

} // namespace kelvra
