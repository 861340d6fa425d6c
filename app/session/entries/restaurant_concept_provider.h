#pragma once
// The restaurant concepts to offer: those of the restaurant backend's platform configuration,
// else the built-in ones. Never fails, so store creation always has a choice to show; the
// configuration is asked for again whenever the entry comes back after nobody watched it.

#include "data/models/restaurant/restaurant_concept.h"
#include "foundation/state/future_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>

namespace kelvra {

// The concepts of a platform configuration answer ("restaurant_types" at the top level or
// under "data"); the built-in catalogue when it yields none.
QList<RestaurantConcept> restaurantConceptCatalogFromConfig(const Json &config);

extern const FutureProvider<QList<RestaurantConcept>> restaurantConceptCatalogProvider;

} // namespace kelvra
