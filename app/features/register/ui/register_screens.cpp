#include "features/register/ui/register_screens.h"

#include "features/register/ui/pos_screen.h"
#include "ui_common/router/screen_registry.h"

namespace kelvra {

void addRegisterScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // Placed: the register is the first screen of a launch, and the largest.
    registry.addPlacedScreen(
        QStringLiteral("PosScreen"),
        [&container](const RouterPage &, Router &router, QWidget *parent) -> QWidget * {
            return new PosScreen(container, router, nullptr, parent);
        });
}

} // namespace kelvra
