// The inventory workspace's screens. Registered with the router at start-up.

#include "features/inventory/ui/inventory_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// One screen a line.
// clang-format off
const QStringList kInventoryBuiltScreens{
    u"InventoryShellScreen"_s,
    u"InventoryOverviewScreen"_s,
    u"InventoryStockScreen"_s,
    u"InventoryAdminScreen"_s,
    u"InventoryTransfersScreen"_s,
    u"CreateStockTransferScreen"_s,
    u"StockTransferDetailScreen"_s,
    u"InventoryBatchesTab"_s,
    u"BatchDetailScreen"_s,
    u"BatchExpirationScreen"_s,
    u"StockCountSessionScreen"_s,
    u"InventoryCostCorrectionsScreen"_s,
    u"InventoryReceiveScreen"_s,
    u"InventoryCountsScreen"_s,
};
// clang-format on

const ScreenModule kInventoryScreenModule(u"inventory"_s, kInventoryBuiltScreens,
                                          [](ScreenRegistry &registry,
                                             ProviderContainer &container) {
                                              addInventoryScreens(registry, container);
                                          });

} // namespace

} // namespace kelvra
