#include "presentation/screens/sessions/session_admin_screens.h"

#include "config/router/router_page.h"
#include "presentation/screens/sessions/pos_session_detail_screen.h"
#include "presentation/screens/sessions/pos_sessions_list_screen.h"
#include "presentation/widgets/router/screen_registry.h"

namespace kelvra {

void addSessionAdminScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("PosSessionsListScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new PosSessionsListScreen(container, router);
                       });
    registry.addScreen(QStringLiteral("PosSessionDetailScreen"),
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new PosSessionDetailScreen(
                               container, router,
                               page.arguments.value(QStringLiteral("id")).toString());
                       });
}

} // namespace kelvra
