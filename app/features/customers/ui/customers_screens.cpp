#include "features/customers/ui/customers_screens.h"

#include "features/customers/ui/customer_editor_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

void addCustomerScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // "/customers/new" carries no id, "/customers/:id/edit" the customer's.
    registry.addScreen(u"CustomerEditorScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           std::optional<QString> id;
                           const QString given = page.arguments.value(u"id"_s).toString();
                           if (!given.isEmpty())
                               id = given;
                           return new CustomerEditorScreen(container, router, id);
                       });
}

} // namespace kelvra
