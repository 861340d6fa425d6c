#include "session/entries/restaurant_context_provider.h"

#include "foundation/state/ref.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

using RestaurantContextPair = std::pair<std::optional<StoreBackend>, std::optional<QString>>;

RestaurantContextPair restaurantContextPair(const AuthState &auth)
{
    const auto &store = auth.selectedStore();
    return {auth.selectedStoreBackend(),
            store ? std::optional<QString>(store->id()) : std::nullopt};
}

} // namespace

const Provider<std::optional<QString>> selectedRestaurantIdProvider(
    [](Ref &ref) -> std::optional<QString> {
        const auto [backend, id] = ref.watchSelect(sessionContextProvider, restaurantContextPair);
        if (backend != StoreBackend::restaurant)
            return std::nullopt;
        // Trimming only decides whether the identifier counts; it is handed on as stored.
        if (!id || id->trimmed().isEmpty())
            return std::nullopt;
        return id;
    },
    ProviderOptions{u"selectedRestaurantIdProvider"_s});

const Provider<std::optional<QString>> selectedRestaurantCurrencyProvider(
    [](Ref &ref) -> std::optional<QString> {
        if (!ref.watch(selectedRestaurantIdProvider))
            return std::nullopt;
        return ref.watchSelect(sessionContextProvider,
                               [](const AuthState &auth) -> std::optional<QString> {
                                   const auto &store = auth.selectedStore();
                                   return store ? store->currency() : std::nullopt;
                               });
    },
    ProviderOptions{u"selectedRestaurantCurrencyProvider"_s});

} // namespace kelvra
