#include "features/sessions/ui/session_admin_screens.h"

#include "features/sessions/ui/pos_session_detail_screen.h"
#include "features/sessions/ui/pos_sessions_list_screen.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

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
