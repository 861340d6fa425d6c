// The back office's product screens. Registered with the router at start-up.

#include "features/products/ui/products_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// One screen a line.
// clang-format off
const QStringList kProductsBuiltScreens{
    u"CollectionEditorScreen"_s,
    u"CollectionsAdminScreen"_s,
    u"ProductEditorScreen"_s,
    u"ProductsAdminScreen"_s,
    u"ProductImportsScreen"_s,
    u"ProductImportWizardScreen"_s,
    u"ProductImportDetailScreen"_s,
};
// clang-format on

const ScreenModule kProductsScreenModule(u"products"_s, kProductsBuiltScreens,
                                         [](ScreenRegistry &registry,
                                            ProviderContainer &container) {
                                             addProductScreens(registry, container);
                                         });

} // namespace

} // namespace kelvra
