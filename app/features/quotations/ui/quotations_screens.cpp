#include "features/quotations/ui/quotations_screens.h"

#include "features/quotations/ui/quotation_detail_screen.h"
#include "features/quotations/ui/quotation_editor_screen.h"
#include "features/quotations/ui/quotations_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {

// One block per screen.
void addQuotationScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"QuotationsScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new QuotationsScreen(container, router);
                       });
    // "/quotations/new" carries no id, "/quotations/:id/edit" the quotation's.
    registry.addScreen(u"QuotationEditorScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           std::optional<QString> id;
                           const QString given = page.arguments.value(u"id"_s).toString();
                           if (!given.isEmpty())
                               id = given;
                           return new QuotationEditorScreen(container, router, id);
                       });
    registry.addScreen(u"QuotationDetailScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new QuotationDetailScreen(
                               container, router, page.arguments.value(u"id"_s).toString());
                       });
}

} // namespace kelvra
