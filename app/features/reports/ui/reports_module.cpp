// The retail reports page and its back-office hub. Registered with the router at start-up.

#include "features/reports/ui/reports_screen.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// One screen a line.
// clang-format off
const QStringList kReportsBuiltScreens{
    u"ReportsScreen"_s,
    u"ReportsHubScreen"_s,
    u"SalesReportsTab"_s,
    u"OrdersListReportTab"_s,
    u"SalesByProductTab"_s,
    u"TaxReportTab"_s,
    u"RefundsReportTab"_s,
    u"CustomersReportTab"_s,
    u"StaffReportTab"_s,
    u"InsuranceReportTab"_s,
    u"PosReportsTab"_s,
    u"ProfitabilityReportTab"_s,
    u"SaleProfitabilityTab"_s,
    u"ExpensesReportTab"_s,
    u"InventoryReportsTab"_s,
    u"InventoryReconciliationTab"_s,
};
// clang-format on

const ScreenModule kReportsScreenModule(
    u"reports"_s, kReportsBuiltScreens, [](ScreenRegistry &registry, ProviderContainer &container) {
        registry.addScreen(u"ReportsScreen"_s,
                           [&container](const RouterPage &, Router &) -> QWidget * {
                               return new ReportsScreen(container);
                           });
    });

} // namespace

} // namespace kelvra
