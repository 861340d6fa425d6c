// The order list, the manual order entry, the refund screen and the payment proofs screen.
// Registered with the router at start-up; the list's hub in the back office counts as built
// with it.

#include "features/orders/ui/orders_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const ScreenModule kOrdersScreenModule(u"orders"_s,
                                       {u"OrdersScreen"_s, u"OrdersHubScreen"_s,
                                        u"NewOrderScreen"_s, u"RefundScreen"_s,
                                        u"PaymentProofsScreen"_s},
                                       [](ScreenRegistry &registry, ProviderContainer &container) {
                                           addOrderScreens(registry, container);
                                       });

} // namespace

} // namespace kelvra
