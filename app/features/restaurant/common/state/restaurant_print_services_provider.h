#pragma once
// The session's entries of the restaurant's printing services that order entry calls: the
// preparation tickets of a send and the order documents; the last preparation printing problem
// of each order is the holder beside them.

#include "features/restaurant/common/state/restaurant_preparation_order_errors_provider.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class RestaurantDocumentService;
class RestaurantPreparationPrintService;

// Store-scoped.
extern const Provider<std::shared_ptr<RestaurantPreparationPrintService>>
    restaurantPreparationPrintServiceProvider;
// App-lifetime: one document print at a time in the program; each call reads the session.
extern const Provider<std::shared_ptr<RestaurantDocumentService>> restaurantDocumentServiceProvider;

} // namespace kelvra
