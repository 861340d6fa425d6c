#include "features/restaurant/common/ui/restaurant_full_page.h"

#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/full_page_dialog.h"
#include "ui_common/router/built_screens.h"

#include <QtCore/QPointer>

#include <utility>

namespace kelvra {

std::function<void(QWidget *over)>
restaurantFullPageOpener(ProviderContainer &container, ScreenRegistry::ScreenFactory registered,
                         Router &router, const QString &screen)
{
    if (!container.read(builtScreensProvider).contains(screen))
        return {};
    return [registered = std::move(registered), route = QPointer<Router>(&router),
            screen](QWidget *over) {
        if (!registered || !route)
            return;
        RouterPage page;
        page.screen = screen;
        showFullPage(over, registered(page, *route));
    };
}

} // namespace kelvra
