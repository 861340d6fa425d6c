#include "features/restaurant/common/state/restaurant_preparation_order_errors_provider.h"

#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <memory>
#include <optional>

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

const NotifierProvider<RestaurantPreparationOrderErrorsNotifier>
    restaurantPreparationOrderErrorsProvider(
        [](Ref &ref) {
            ref.watchSelect(sessionContextProvider, preparationErrorsScopeOf);
            return std::make_shared<RestaurantPreparationOrderErrorsNotifier>();
        },
        ProviderOptions{u"restaurantPreparationOrderErrorsProvider"_s, false,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
