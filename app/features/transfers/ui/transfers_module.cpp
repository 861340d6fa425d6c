// The bank-transfer capture's pages. Registered with the router at start-up.
// "TransferMonitorScreen": the "Bank Transfers" page the settings hub and the restaurant
// settings host; it has no frame of its own, so it is the same page as a tab or alone.

#include "features/transfers/ui/transfer_monitor_screen.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// One screen a line.
// clang-format off
const QStringList kTransfersBuiltScreens{
    u"TransferMonitorScreen"_s,
};
// clang-format on

const ScreenModule kTransfersScreenModule(
    u"transfers"_s, kTransfersBuiltScreens,
    [](ScreenRegistry &registry, ProviderContainer &container) {
        registry.addScreen(u"TransferMonitorScreen"_s,
                           [&container](const RouterPage &, Router &) -> QWidget * {
                               return new TransferMonitorScreen(container);
                           });
    });

} // namespace
} // namespace kelvra
