#include "presentation/screens/sessions/session_screens.h"

#include "presentation/screens/sessions/close_session_screen.h"
#include "presentation/screens/sessions/open_session_screen.h"
#include "presentation/widgets/router/screen_registry.h"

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
