#include "features/auth/ui/staff_sign_in_screens.h"

#include "features/auth/ui/pin_login_screen.h"
#include "ui_common/router/screen_registry.h"

namespace kelvra {

void addStaffSignInScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("PinLoginScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new PinLoginScreen(container, router);
                       });
}

} // namespace kelvra
