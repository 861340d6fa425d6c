#include "features/auth/ui/staff_sign_in_screens.h"

#include "features/auth/ui/pin_login_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/full_page_dialog.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>

using namespace Qt::StringLiterals;

namespace kelvra {

void addStaffSignInScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // "Time Clock" shows the time clock's PIN pad over the sign-in, before anyone signs in.
    registry.addScreen(
        QStringLiteral("PinLoginScreen"),
        [&container, registered = registry.registeredPages()](const RouterPage &,
                                                              Router &router) -> QWidget * {
            auto *screen = new PinLoginScreen(container, router);
            QObject::connect(
                screen, &PinLoginScreen::timeClockRequested, screen,
                [screen, registered, route = QPointer<Router>(&router)] {
                    if (!registered || !route)
                        return;
                    RouterPage page;
                    page.screen = u"TimeClockScreen"_s;
                    page.arguments = {{u"view"_s, u"staff"_s}, {u"title"_s, u"Time Clock"_s}};
                    showFullPage(screen, registered(page, *route));
                });
            return screen;
        });
}

} // namespace kelvra
