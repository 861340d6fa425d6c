#include "session/entries/restaurant_concept_provider.h"

#include "data/api/endpoints/restaurant_platform_api.h"
#include "foundation/state/ref.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QCoro::Task<QList<RestaurantConcept>> restaurantConceptCatalogOf(Ref &ref)
{
    try {
        const std::shared_ptr<RestaurantPlatformApi> api = ref.watch(restaurantPlatformApiProvider);
        auto call = api->getConfig();
        const Json config = co_await std::move(call);
        co_return restaurantConceptCatalogFromConfig(config);
    } catch (...) {
        // Offline, refused or unreadable: the client's own concepts still let a store be made.
        co_return RestaurantConcept::builtIn();
    }
}

} // namespace

QList<RestaurantConcept> restaurantConceptCatalogFromConfig(const Json &config)
{
    const Json &data = json::member(config, "data");
    const Json &source = data.is_object() ? data : config;
    QList<RestaurantConcept> concepts =
        RestaurantConcept::listFromJson(json::member(source, "restaurant_types"));
    return concepts.isEmpty() ? RestaurantConcept::builtIn() : concepts;
}

const FutureProvider<QList<RestaurantConcept>> restaurantConceptCatalogProvider(
    restaurantConceptCatalogOf,
    ProviderOptions{.name = u"restaurantConceptCatalogProvider"_s, .autoDispose = true});

} // namespace kelvra
