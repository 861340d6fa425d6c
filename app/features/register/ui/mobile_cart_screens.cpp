#include "features/register/ui/mobile_cart_screens.h"

#include "features/register/ui/cart_panel.h"
#include "features/register/ui/mobile_cart_screen.h"
#include "ui_common/router/screen_registry.h"

namespace kelvra {

void addMobileCartScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("MobileCartScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new MobileCartScreen(container, router,
                                                       appCartPanelServices(container));
                       });
}

} // namespace kelvra
