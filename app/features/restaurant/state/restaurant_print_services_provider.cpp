#include "features/restaurant/state/restaurant_print_services_provider.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/local/database/database_provider.h"
#include "features/auth/state/auth_provider.h"
#include "features/auth/state/auth_state.h"
#include "features/restaurant/state/restaurant_context_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "services/printing/system_printing.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Store, staff member and backend: a change of any of them starts the map afresh.
struct PreparationErrorsScope {
    QString storeId;
    QString staffId;
    std::optional<StoreBackend> backend;
    bool operator==(const PreparationErrorsScope &) const = default;
};

PreparationErrorsScope preparationErrorsScopeOf(const AuthState &auth)
{
    PreparationErrorsScope scope;
    if (auth.selectedStore())
        scope.storeId = auth.selectedStore()->id();
    if (auth.staff())
        scope.staffId = auth.staff()->id();
    scope.backend = auth.selectedStoreBackend();
    return scope;
}

} // namespace

const Provider<std::shared_ptr<RestaurantPreparationPrintService>>
    restaurantPreparationPrintServiceProvider(
        [](Ref &) -> std::shared_ptr<RestaurantPreparationPrintService> {
            return std::make_shared<NoPreparationTickets>();
        },
        ProviderOptions{u"restaurantPreparationPrintServiceProvider"_s, false,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<std::shared_ptr<RestaurantDocumentService>> restaurantDocumentServiceProvider(
    [](Ref &ref) -> std::shared_ptr<RestaurantDocumentService> {
        ProviderContainer *container = &ref.container();
        return std::make_shared<RestaurantServerDocuments>(
            ref.watch(restaurantOrderApiProvider), ref.watch(systemPrintingProvider),
            ref.watch(databaseProvider),
            [container] { return container->read(selectedRestaurantIdProvider); });
    },
    ProviderOptions{u"restaurantDocumentServiceProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const NotifierProvider<RestaurantPreparationOrderErrorsNotifier>
    restaurantPreparationOrderErrorsProvider(
        [](Ref &ref) {
            ref.watchSelect(authProvider, preparationErrorsScopeOf);
            return std::make_shared<RestaurantPreparationOrderErrorsNotifier>();
        },
        ProviderOptions{u"restaurantPreparationOrderErrorsProvider"_s, false,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
