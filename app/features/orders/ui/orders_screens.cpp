#include "features/orders/ui/orders_screens.h"

#include "features/orders/ui/orders_screen.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

void addOrderScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"OrdersScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           std::optional<QString> id;
                           if (page.arguments.contains(u"id"_s))
                               id = page.arguments.value(u"id"_s).toString();
                           return new OrdersScreen(container, router, id);
                       });
}

} // namespace kelvra
