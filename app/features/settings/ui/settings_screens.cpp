#include "features/settings/ui/settings_screens.h"

#include "features/settings/ui/barcode_settings_screen.h"
#include "features/settings/ui/customer_display_settings_screen.h"
#include "features/settings/ui/insurance_settings_screen.h"
#include "features/settings/ui/invoice_settings_screen.h"
#include "features/settings/ui/printer_settings_screen.h"
#include "features/settings/ui/receipt_settings_screen.h"
#include "features/settings/ui/scale_settings_screen.h"
#include "features/settings/ui/scanner_settings_screen.h"
#include "foundation/router/router_page.h"
#include "ui_common/customer_display_settings_visit.h"
#include "ui_common/router/screen_registry.h"

#include <any>

namespace kelvra {

void addSettingsScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("ScannerSettingsScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new ScannerSettingsScreen(container, router);
                       });
    registry.addScreen(QStringLiteral("PrinterSettingsScreen"),
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new PrinterSettingsScreen(
                               container, router,
                               page.arguments.value(QStringLiteral("embedded")).toBool(),
                               page.arguments.value(QStringLiteral("receiptPrinterMode")).toBool());
                       });
    registry.addScreen(QStringLiteral("ReceiptSettingsScreen"),
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new ReceiptSettingsScreen(
                               container, router,
                               page.arguments.value(QStringLiteral("embedded")).toBool());
                       });
    registry.addScreen(QStringLiteral("InvoiceSettingsScreen"),
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new InvoiceSettingsScreen(container);
                       });
    registry.addScreen(
        QStringLiteral("CustomerDisplaySettingsScreen"),
        [&container](const RouterPage &page, Router &router) -> QWidget * {
            // Opened from an order, the page may bring what to run once the display is open.
            const auto *visit = std::any_cast<CustomerDisplaySettingsVisit>(&page.state.extra);
            return new CustomerDisplaySettingsScreen(
                container, router, page.arguments.value(QStringLiteral("openedFromOrder")).toBool(),
                visit ? visit->onDisplayOpened : CustomerDisplaySettingsScreen::DisplayOpened());
        });
    registry.addScreen(QStringLiteral("ScaleSettingsScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new ScaleSettingsScreen(container, router);
                       });
    registry.addScreen(QStringLiteral("BarcodeSettingsScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new BarcodeSettingsScreen(container, router);
                       });
    registry.addScreen(QStringLiteral("InsuranceSettingsScreen"),
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new InsuranceSettingsScreen(container);
                       });
}

} // namespace kelvra
