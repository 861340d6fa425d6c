#pragma once
// The working location's stock levels as the selling screens read them: whether they have
// loaded, and each variant's available quantity there. Derived from the location's inventory
// entry, so a refresh of the levels reaches every tile, sheet and scan.

#include "data/models/product_model.h"
#include "features/register/state/variant_selection_form.h"
#include "foundation/state/provider.h"

#include <optional>

namespace kelvra {

// Not loaded (and empty) while the levels load, after a failure, and without a location.
extern const Provider<VariantStockLevels> variantStockLevelsProvider;
// True once the working location's levels have loaded.
extern const Provider<bool> inventoryLoadedProvider;

// The quantity handed to the cart holder when a variant is added from the grid or a scan:
// a counted variant's live level when the levels are loaded and know it, else the variant's
// displayed stock (which may be none).
std::optional<double> currentAvailableQuantity(const VariantStockLevels &stock,
                                               const VariantModel &variant);

} // namespace kelvra
