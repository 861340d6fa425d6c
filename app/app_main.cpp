#include "app_main.h"

#include "features/customer_display/ui/customer_display_app.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "features/navigation/state/router_provider.h"
#include "features/products/state/product_crud_provider.h"
#include "features/register/state/product_provider.h"
#include "features/root/ui/kelvra_pos_app.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/log.h"
#include "services/multi_window/multi_window_facility.h"
#include "services/multi_window/window_arguments.h"
#include "storage/secure_storage_migration.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"
#include "ui_common/printing/qt_system_printing.h"
#include "ui_common/wheel_guard.h"

#include <QtCore/QCoreApplication>

#include <stdexcept>

namespace kelvra {
namespace {

WindowDefinition probeWindowDefinition(const AppEnvironment &env)
{
    const std::optional<WindowDefinition> definition =
        env.windowDefinition
            ? env.windowDefinition()
            : WindowDefinitionSource::fromProcessArguments(QCoreApplication::arguments());
    if (!definition)
        throw std::runtime_error("the multi-window facility gave no window definition");
    return *definition;
}

// The register's catalogue afresh, for a product the inventory screens had made on the way.
QCoro::Task<> refreshRegisterCatalogue(ProviderContainer *container)
{
    auto products = container->notifier(productProvider);
    co_await products->refresh();
}

QCoro::Task<> initializeServices(std::shared_ptr<SecureStoreBackend> backend)
{
    SecureStorageService storage(std::move(backend));
    SecureStorageMigration migration(storage);
    co_await migration.run();
}

} // namespace

QCoro::Task<std::unique_ptr<QWidget>> appMain(QStringList arguments, AppEnvironment environment)
{
    // On a till with two cores, a catalogue load must not take the time the window needs.
    workThreadsBelowTheInterface() = true;
    // Every window of the process: a wheel over an unfocused drop-down scrolls the page.
    if (QCoreApplication *application = QCoreApplication::instance())
        installWheelGuard(*application);
    try {
        const WindowDefinition definition = probeWindowDefinition(environment);
        const std::optional<WindowArguments> windowArguments =
            WindowArguments::tryParse(definition.arguments);
        // Nothing is awaited on this path: the host embeds the view before the display's
        // start-up places the window.
        if (windowArguments && windowArguments->windowType == WindowType::customerDisplay)
            co_return std::make_unique<CustomerDisplayApp>(MultiWindowFacility::process(),
                                                           definition);
    } catch (...) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("Main window initialization: ") + describe(std::current_exception());
    }

    // Orientations and the system overlay style have no meaning on a desktop window.

    auto backend =
        environment.secureStore ? environment.secureStore : SecureStorageService::platformBackend();
    co_await initializeServices(backend);

    // Customer display windows opened from this window live in this process.
    installCustomerDisplayWindows(*MultiWindowFacility::process());

    auto container = std::make_unique<ProviderContainer>();
    container->overrideProvider(secureStorageProvider, [backend](Ref &) {
        return std::make_shared<SecureStorageService>(backend);
    });
    container->overrideProvider(systemPrintingProvider,
                                [](Ref &) -> std::shared_ptr<SystemPrinting> {
                                    return std::make_shared<QtSystemPrinting>();
                                });
    container->overrideProvider(
        receiptPrinterPortProvider,
        [held = container.get()](Ref &) -> std::shared_ptr<ReceiptPrinterPort> {
            return std::make_shared<ThermalReceiptPrinterPort>(*held);
        });
    // The inventory workspace reads the register's catalogue and the product right, which
    // belong to areas above it.
    container->overrideProvider(inventoryCatalogueProvider,
                                [](Ref &ref) { return ref.watch(productsProvider); });
    container->overrideProvider(inventoryCanCreateProductsProvider,
                                [](Ref &ref) { return ref.watch(canManageProductsProvider); });
    container->overrideProvider(inventoryCatalogueRefreshProvider, [held = container.get()](Ref &) {
        return std::make_shared<const InventoryCatalogueRefresh>(
            [held] { return refreshRegisterCatalogue(held); });
    });
    // A link the program was started with ("/staff-invitation?token=...") opens first.
    if (const QString startRoute = startRouteFromArguments(arguments); !startRoute.isEmpty())
        container->overrideProvider(startRouteProvider, [startRoute](Ref &) { return startRoute; });
    if (environment.configureContainer)
        environment.configureContainer(*container);
    co_return std::make_unique<KelvraPosApp>(std::move(container));
}

} // namespace kelvra
