#include "features/restaurant/common/state/restaurant_print_services_provider.h"

#include "data/api/restaurant/kitchen_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "services/printing/system_printing.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/auth_state.h"
#include "session/entries/restaurant_context_provider.h"
#include "session/session_context.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Who the print journal says printed: the staff member, else the platform user, else the user.
QString restaurantDocumentStaffName(const AuthState &auth)
{
    if (auth.staff())
        return auth.staff()->name();
    if (auth.platformUser())
        return auth.platformUser()->name();
    if (auth.user())
        return auth.user()->name();
    return u"Unknown"_s;
}

// The receipt printer's holder as the documents print through it.
class RestaurantThermalDocumentPrinter final : public RestaurantDocumentPrinter {
public:
    explicit RestaurantThermalDocumentPrinter(ProviderContainer &container)
        : m_container(container)
    {}
    QCoro::Task<> ensureSettingsLoaded() override
    {
        ThermalReceiptPrinterPort port(m_container);
        auto loading = port.ensureSettingsLoaded();
        co_await std::move(loading);
    }
    std::optional<ThermalPrinterConfig> configuration() const override
    {
        return m_container.read(thermalPrinterProvider).config;
    }
    QCoro::Task<bool> printRaw(QByteArray bytes) override
    {
        const std::shared_ptr<ThermalPrinterNotifier> printer =
            m_container.notifier(thermalPrinterProvider);
        auto printing = printer->printRaw(std::move(bytes));
        co_return co_await std::move(printing);
    }
    QString lastError() const override
    {
        return m_container.read(thermalPrinterProvider).error.value_or(QString());
    }

private:
    ProviderContainer &m_container;
};

} // namespace

const Provider<std::shared_ptr<RestaurantPreparationPrintService>>
    restaurantPreparationPrintServiceProvider(
        [](Ref &ref) -> std::shared_ptr<RestaurantPreparationPrintService> {
            ProviderContainer *container = &ref.container();
            RestaurantPreparationPrintSetup setup;
            setup.restaurantId = [container]() -> std::optional<QString> {
                const AuthState &auth = container->read(sessionContextProvider);
                if (!auth.selectedStore() ||
                    auth.selectedStoreBackend() != StoreBackend::restaurant)
                    return std::nullopt;
                return auth.selectedStore()->id();
            };
            setup.database = ref.read(databaseProvider);
            setup.kitchen = [container] { return container->read(kitchenApiProvider); };
            setup.orders = [container] { return container->read(restaurantOrderApiProvider); };
            setup.transport = ref.read(restaurantPreparationPrintTransportProvider);
            setup.orderErrors = [container] {
                return container->read(restaurantPreparationOrderErrorsProvider);
            };
            setup.setOrderErrors = [container](QMap<QString, QString> errors) {
                container->notifier(restaurantPreparationOrderErrorsProvider)
                    ->set(std::move(errors));
            };
            setup.clock = ref.read(clockProvider);
            return std::make_shared<RestaurantPreparationPrintService>(std::move(setup));
        },
        ProviderOptions{u"restaurantPreparationPrintServiceProvider"_s, false,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<std::shared_ptr<RestaurantDocumentService>> restaurantDocumentServiceProvider(
    [](Ref &ref) -> std::shared_ptr<RestaurantDocumentService> {
        // One service for the program: its busy flag must hold across sessions, so what
        // belongs to the session is asked at every use.
        ProviderContainer *container = &ref.container();
        RestaurantDocumentSetup setup;
        setup.api = [container] { return container->read(restaurantOrderApiProvider); };
        setup.printing = ref.watch(systemPrintingProvider);
        setup.database = ref.watch(databaseProvider);
        setup.restaurantId = [container] { return container->read(selectedRestaurantIdProvider); };
        setup.offlineRecord = [container](QString orderId) {
            return container->read(restaurantOfflineSalesProvider)->draft(std::move(orderId));
        };
        setup.storeName = [container] {
            const AuthState &auth = container->read(sessionContextProvider);
            return auth.selectedStore() ? auth.selectedStore()->name() : QString();
        };
        setup.staffName = [container] {
            return restaurantDocumentStaffName(container->read(sessionContextProvider));
        };
        setup.printer = std::make_shared<RestaurantThermalDocumentPrinter>(*container);
        setup.clock = ref.read(clockProvider);
        return std::make_shared<RestaurantServerDocuments>(std::move(setup));
    },
    ProviderOptions{u"restaurantDocumentServiceProvider"_s});

} // namespace kelvra
