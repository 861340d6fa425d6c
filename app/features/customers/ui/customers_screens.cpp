#include "features/customers/ui/customers_screens.h"

#include "features/customers/ui/customers_admin_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

void addCustomerScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // The list ("/customers", and the back office's Customers hub).
    registry.addScreen(u"CustomersAdminScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new CustomersAdminScreen(container, router);
                       });
}

} // namespace kelvra
