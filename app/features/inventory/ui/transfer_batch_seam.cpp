#include "features/inventory/ui/transfer_batch_seam.h"

#include "features/inventory/ui/inventory_batch_picker.h"

namespace kelvra {

QCoro::Task<std::optional<TransferBatchChoice>> pickTransferLineBatch(QWidget *parent,
                                                                      ProviderContainer &container,
                                                                      const PickedVariant &variant,
                                                                      const QString &locationId)
{
    auto picking = pickInventoryBatch(parent, container, variant.variantId, locationId);
    const std::optional<InventoryBatchSelection> picked = co_await std::move(picking);
    if (!picked)
        co_return std::nullopt;
    co_return TransferBatchChoice{picked->batchId};
}

} // namespace kelvra
