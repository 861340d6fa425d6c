// The back office's customer screens. Registered with the router at start-up.

#include "features/customers/ui/customers_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// One screen a line.
// clang-format off
const QStringList kCustomersBuiltScreens{
    u"CustomerCreditScreen"_s,
    u"CustomerImportScreen"_s,
    u"CustomerEditorScreen"_s,
    u"CustomersAdminScreen"_s,
    u"CustomersHubScreen"_s,
    u"CustomerDetailScreen"_s,
};
// clang-format on

const ScreenModule kCustomersScreenModule(u"customers"_s, kCustomersBuiltScreens,
                                          [](ScreenRegistry &registry,
                                             ProviderContainer &container) {
                                              addCustomerScreens(registry, container);
                                          });

} // namespace

} // namespace kelvra
