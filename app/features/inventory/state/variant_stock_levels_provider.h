#pragma once
// The working location's stock levels as the selling screens read them: whether they have
// loaded, and each variant's available quantity there. Derived from the location's inventory
// entry, so a refresh of the levels reaches every tile, sheet and scan.

#include "data/models/product_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The working location's stock as the selling screens see it: whether it has loaded, and
// the available quantity of each variant that has a level there.
struct VariantStockLevels {
    bool loaded = false;
    QHash<QString, double> available;

    std::optional<double> availableFor(const QString &variantId) const;
    // Nothing when the variant has no level; else whether it is above 0.
    std::optional<bool> inStockFor(const QString &variantId) const;
};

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
