#include "features/orders/ui/orders_screens.h"

#include "features/orders/ui/new_order_screen.h"
#include "features/orders/ui/orders_screen.h"
#include "features/orders/ui/payment_proofs_screen.h"
#include "features/orders/ui/refund_screen.h"
#include "foundation/router/router.h"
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
    // As pages, closing goes back to where the user came from, else to the order list.
    const auto leaveOrderPage = [](Router &router) {
        return [&router] {
            if (router.canPop())
                router.pop();
            else
                router.go(u"/orders"_s);
        };
    };
    registry.addScreen(
        u"RefundScreen"_s,
        [&container, leaveOrderPage](const RouterPage &page, Router &router) -> QWidget * {
            auto *screen = new RefundScreen(container, page.arguments.value(u"id"_s).toString());
            screen->setCloseHandler([leave = leaveOrderPage(router)](bool) { leave(); });
            return screen;
        });
    registry.addScreen(
        u"PaymentProofsScreen"_s,
        [&container, leaveOrderPage](const RouterPage &page, Router &router) -> QWidget * {
            auto *screen =
                new PaymentProofsScreen(container, page.arguments.value(u"id"_s).toString());
            screen->setCloseHandler(leaveOrderPage(router));
            return screen;
        });
    registry.addScreen(
        u"NewOrderScreen"_s, [&container](const RouterPage &page, Router &router) -> QWidget * {
            const auto text = [&page](const QString &key) -> std::optional<QString> {
                const QString value = page.arguments.value(key).toString();
                return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
            };
            return new NewOrderScreen(container, router, text(u"productId"_s),
                                      text(u"variantId"_s));
        });
}

} // namespace kelvra
