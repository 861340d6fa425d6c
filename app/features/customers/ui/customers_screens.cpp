#include "features/customers/ui/customers_screens.h"

#include "features/customers/ui/customer_detail_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

void addCustomerScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"CustomerDetailScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new CustomerDetailScreen(
                               container, router, page.arguments.value(u"id"_s).toString());
                       });
}

} // namespace kelvra
