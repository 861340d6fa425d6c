#include "features/inventory/state/variant_stock_levels_provider.h"

#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

const Provider<VariantStockLevels> variantStockLevelsProvider(
    [](Ref &ref) {
        const AsyncValue<QList<InventoryLevel>> levels = ref.watch(locationInventoryProvider);
        VariantStockLevels stock;
        // A reload keeps showing the previous levels elsewhere, but counts as not loaded.
        if (levels.isLoading() || levels.hasError() || !levels.hasValue())
            return stock;
        // Made on the pool with the level map; until then the levels still count as loading.
        std::optional<QHash<QString, double>> available =
            availableByVariantBuiltFrom(ref, *levels.valueOrNull());
        if (!available)
            return stock;
        stock.loaded = true;
        stock.available = std::move(*available);
        return stock;
    },
    ProviderOptions{QStringLiteral("variantStockLevelsProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<bool>
    inventoryLoadedProvider([](Ref &ref) { return ref.watch(variantStockLevelsProvider).loaded; },
                            ProviderOptions{QStringLiteral("inventoryLoadedProvider")});

std::optional<double> VariantStockLevels::availableFor(const QString &variantId) const
{
    const auto found = available.constFind(variantId);
    if (found == available.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<bool> VariantStockLevels::inStockFor(const QString &variantId) const
{
    const std::optional<double> quantity = availableFor(variantId);
    if (!quantity)
        return std::nullopt;
    return *quantity > 0;
}

std::optional<double> currentAvailableQuantity(const VariantStockLevels &stock,
                                               const VariantModel &variant)
{
    if (!variant.isMeasured() && stock.loaded)
        if (const std::optional<double> live = stock.availableFor(variant.id()))
            return live;
    return variant.displayInventoryQuantity();
}

} // namespace kelvra
