#include "features/register/ui/register_screens.h"

#include "features/register/ui/pos_screen.h"
#include "ui_common/router/screen_registry.h"

namespace kelvra {

void addRegisterScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("PosScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new PosScreen(container, router);
                       });
}

} // namespace kelvra
