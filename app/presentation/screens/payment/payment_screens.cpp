#include "presentation/screens/payment/payment_screens.h"

#include "presentation/screens/payment/payment_screen.h"
#include "presentation/widgets/router/screen_registry.h"

namespace kelvra {

void addPaymentScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("PaymentScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           // The option and insurance sections are added to the screen here.
                           return new PaymentScreen(container, router);
                       });
}

} // namespace kelvra
