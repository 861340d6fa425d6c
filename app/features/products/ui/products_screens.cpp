#include "features/products/ui/products_screens.h"

#include "features/products/ui/collection_editor_screen.h"
#include "features/products/ui/collections_admin_screen.h"
#include "features/products/ui/product_editor_screen.h"
#include "features/products/ui/product_import_detail_screen.h"
#include "features/products/ui/product_import_wizard_screen.h"
#include "features/products/ui/product_imports_screen.h"
#include "features/products/ui/products_admin_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

std::optional<QString> productScreenText(const QVariantMap &arguments, const QString &key)
{
    const QString value = arguments.value(key).toString();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

// One block per screen.
void addProductScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // "/products/new" (with a source to copy) and "/products/:id/edit".
    registry.addScreen(u"ProductEditorScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new ProductEditorScreen(
                               container, router, productScreenText(page.arguments, u"productId"_s),
                               page.arguments.value(u"suppressOpeningStock"_s).toBool(),
                               productScreenText(page.arguments, u"duplicateFromId"_s));
                       });

    // The list ("/products", and the back office's products hub).
    registry.addScreen(u"ProductsAdminScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new ProductsAdminScreen(container, router);
                       });

    // The collections ("/backoffice/products/collections", and the products hub's tab).
    registry.addScreen(u"CollectionsAdminScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new CollectionsAdminScreen(container, router);
                       });

    // ".../collections/new" (no id) and ".../collections/:id/edit".
    registry.addScreen(u"CollectionEditorScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new CollectionEditorScreen(
                               container, router, productScreenText(page.arguments, u"id"_s));
                       });

    // The store's bulk imports ("/products/imports"), a new one ("/products/imports/new") and
    // one job ("/products/imports/:id").
    registry.addScreen(u"ProductImportsScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new ProductImportsScreen(container, router);
                       });
    registry.addScreen(u"ProductImportWizardScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new ProductImportWizardScreen(container, router);
                       });
    registry.addScreen(u"ProductImportDetailScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new ProductImportDetailScreen(
                               container, router, page.arguments.value(u"id"_s).toString());
                       });
}

} // namespace kelvra
