#include "features/inventory/ui/inventory_screens.h"

#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/state/stock_count_fill.h"
#include "features/inventory/ui/batch_detail_screen.h"
#include "features/inventory/ui/batch_expiration_screen.h"
#include "features/inventory/ui/create_stock_transfer_screen.h"
#include "features/inventory/ui/inventory_admin_screen.h"
#include "features/inventory/ui/inventory_cost_corrections_screen.h"
#include "features/inventory/ui/inventory_counts_screen.h"
#include "features/inventory/ui/inventory_overview_screen.h"
#include "features/inventory/ui/inventory_receive_screen.h"
#include "features/inventory/ui/inventory_shell_screen.h"
#include "features/inventory/ui/inventory_stock_screen.h"
#include "features/inventory/ui/inventory_transfers_screen.h"
#include "features/inventory/ui/stock_count_session_screen.h"
#include "features/inventory/ui/stock_transfer_detail_screen.h"
#include "features/inventory/ui/transfer_batch_seam.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The route table's screen of each back-office section.
QString sectionScreen(InventorySection section)
{
    switch (section) {
    case InventorySection::overview:
        return u"InventoryOverviewScreen"_s;
    case InventorySection::receive:
        return u"InventoryReceiveScreen"_s;
    case InventorySection::transfers:
        return u"InventoryTransfersScreen"_s;
    case InventorySection::counts:
        return u"InventoryCountsScreen"_s;
    case InventorySection::stock:
        return u"InventoryStockScreen"_s;
    }
    return {};
}

} // namespace

void addInventoryScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addShell(u"InventoryShellScreen"_s,
                      [&container](const RouterPage &, Router &router, QWidget *content) {
                          return new InventoryShellScreen(container, router, content);
                      });
    registry.addScreen(u"InventoryOverviewScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new InventoryOverviewScreen(container, &router);
                       });
    registry.addScreen(u"InventoryStockScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new InventoryStockScreen(container, nullptr, &router);
                       });
    registry.addScreen(u"BatchExpirationScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new BatchExpirationScreen(container, &router);
                       });
    registry.addScreen(u"BatchDetailScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new BatchDetailScreen(
                               container, page.arguments.value(u"id"_s).toString(), &router);
                       });
    registry.addScreen(u"InventoryAdminScreen"_s,
                       [&container, registered = registry.registeredPages()](
                           const RouterPage &, Router &router) -> QWidget * {
                           const BuiltScreens built = container.read(builtScreensProvider);
                           QList<InventorySection> sections;
                           for (InventorySection section : inventorySections()) {
                               if (built.contains(sectionScreen(section)))
                                   sections << section;
                           }
                           Router *at = &router;
                           return new InventoryAdminScreen(
                               container, sections,
                               [&container, registered, at](InventorySection section,
                                                            QWidget *parent) -> QWidget * {
                                   if (section == InventorySection::overview)
                                       return new InventoryOverviewScreen(container, at, parent);
                                   if (section == InventorySection::stock)
                                       return new InventoryStockScreen(container, parent, at);
                                   RouterPage page;
                                   page.screen = sectionScreen(section);
                                   QWidget *made = registered(page, *at);
                                   if (made && parent)
                                       made->setParent(parent);
                                   return made ? made : new QWidget(parent);
                               });
                       });

    // Stock transfers: the list (a shell destination and a back-office tab), the new transfer
    // and one transfer's page.
    registry.addScreen(u"InventoryTransfersScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new InventoryTransfersScreen(container, &router);
                       });
    registry.addScreen(u"CreateStockTransferScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new CreateStockTransferScreen(container, &router,
                                                                pickTransferLineBatch);
                       });
    registry.addScreen(u"StockTransferDetailScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new StockTransferDetailScreen(
                               container, &router, page.arguments.value(u"id"_s).toString());
                       });

    // A physical count: a reversal hands its pre-fill over as the extra object.
    registry.addScreen(
        u"StockCountSessionScreen"_s,
        [&container](const RouterPage &page, Router &router) -> QWidget * {
            std::optional<StockCountPrefill> prefill;
            if (const auto *held = std::any_cast<StockCountPrefill>(&page.state.extra))
                prefill = *held;
            return new StockCountSessionScreen(container, &router, std::move(prefill), {},
                                               reversalCountLines);
        });
    // The count history (a shell destination and a back-office tab).
    registry.addScreen(u"InventoryCountsScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new InventoryCountsScreen(container, &router);
                       });
    // Receiving: the form and the receipts history (a shell destination and a back-office tab).
    registry.addScreen(u"InventoryReceiveScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new InventoryReceiveScreen(container, &router);
                       });
}

} // namespace kelvra
