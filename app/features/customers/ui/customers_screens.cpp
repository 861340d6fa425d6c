#include "features/customers/ui/customers_screens.h"

#include "features/customers/ui/customer_import_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Leaving a customer screen goes back to where it was opened from, else to the back office's
// customers.
std::function<void()> leaveCustomerScreen(Router &router)
{
    return [&router] {
        if (router.canPop())
            router.pop();
        else
            router.go(u"/backoffice/customers"_s);
    };
}

} // namespace

void addCustomerScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"CustomerImportScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           auto *screen = new CustomerImportScreen(container);
                           screen->setCloseHandler(leaveCustomerScreen(router));
                           return screen;
                       });
}

} // namespace kelvra
