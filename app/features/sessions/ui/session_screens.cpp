#include "features/sessions/ui/session_screens.h"

#include "features/sessions/ui/close_session_screen.h"
#include "features/sessions/ui/open_session_screen.h"
#include "ui_common/router/screen_registry.h"

namespace kelvra {

void addSessionScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("OpenSessionScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new OpenSessionScreen(container, router);
                       });
    registry.addScreen(QStringLiteral("CloseSessionScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new CloseSessionScreen(container, router);
                       });
}

} // namespace kelvra
