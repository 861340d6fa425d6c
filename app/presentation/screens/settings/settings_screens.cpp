#include "presentation/screens/settings/settings_screens.h"

#include "presentation/screens/settings/scanner_settings_screen.h"
#include "presentation/widgets/router/screen_registry.h"

namespace kelvra {

void addSettingsScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("ScannerSettingsScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new ScannerSettingsScreen(container, router);
                       });
}

} // namespace kelvra
