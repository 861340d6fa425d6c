// The retail register, the phone cart and the checkout. Registered with the router at start-up.

#include "features/register/ui/mobile_cart_screens.h"
#include "features/register/ui/payment_screens.h"
#include "features/register/ui/register_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const ScreenModule
    kRegisterScreenModule(u"register"_s,
                          {u"PosScreen"_s, u"MobileCartScreen"_s, u"PaymentScreen"_s},
                          [](ScreenRegistry &registry, ProviderContainer &container) {
                              addRegisterScreens(registry, container);
                              addMobileCartScreens(registry, container);
                              addPaymentScreens(registry, container);
                          });

} // namespace

} // namespace kelvra
