#include "presentation/screens/register/register_screens.h"

#include "presentation/screens/register/pos_screen.h"
#include "presentation/widgets/router/screen_registry.h"

namespace kelvra {

void addRegisterScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("PosScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new PosScreen(container, router);
                       });
}

} // namespace kelvra
