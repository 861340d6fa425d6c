#include "presentation/screens/register/mobile_cart_screens.h"

#include "presentation/screens/register/mobile_cart_screen.h"
#include "presentation/widgets/register/register_dialogs.h"
#include "presentation/widgets/router/screen_registry.h"

namespace kelvra {

void addMobileCartScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("MobileCartScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new MobileCartScreen(container, router,
                                                       CartPanelServices{
                                                           .dialogs = makeRegisterDialogs(container)});
                       });
}

} // namespace kelvra
