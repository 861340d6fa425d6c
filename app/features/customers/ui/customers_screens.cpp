#include "features/customers/ui/customers_screens.h"

#include "features/customers/ui/customer_credit_screen.h"
#include "features/customers/ui/customer_detail_screen.h"
#include "features/customers/ui/customer_editor_screen.h"
#include "features/customers/ui/customer_import_screen.h"
#include "features/customers/ui/customers_admin_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

#include <functional>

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

// One block per screen.
void addCustomerScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"CustomerCreditScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new CustomerCreditScreen(
                               container, router, page.arguments.value(u"id"_s).toString());
                       });
    registry.addScreen(u"CustomerImportScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           auto *screen = new CustomerImportScreen(container);
                           screen->setCloseHandler(leaveCustomerScreen(router));
                           return screen;
                       });
    // "/customers/new" carries no id, "/customers/:id/edit" the customer's.
    registry.addScreen(u"CustomerEditorScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           std::optional<QString> id;
                           const QString given = page.arguments.value(u"id"_s).toString();
                           if (!given.isEmpty())
                               id = given;
                           return new CustomerEditorScreen(container, router, id);
                       });

    // The list ("/customers", and the back office's Customers hub).
    registry.addScreen(u"CustomersAdminScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new CustomersAdminScreen(container, router);
                       });

    registry.addScreen(u"CustomerDetailScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new CustomerDetailScreen(
                               container, router, page.arguments.value(u"id"_s).toString());
                       });
}

} // namespace kelvra
