// The back office's product screens. Registered with the router at start-up.

#include "features/products/ui/products_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// One screen a line.
// clang-format off
const QStringList kProductsBuiltScreens{
    u"ProductEditorScreen"_s,
    u"ProductsAdminScreen"_s,
};
// clang-format on

const ScreenModule kProductsScreenModule(u"products"_s, kProductsBuiltScreens,
                                         [](ScreenRegistry &registry,
                                            ProviderContainer &container) {
                                             addProductScreens(registry, container);
                                         });

} // namespace

} // namespace kelvra
