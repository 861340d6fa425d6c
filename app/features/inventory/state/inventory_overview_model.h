#pragma once
// What the overview and the adjustments list show, worked out from the workspace's levels and
// the adjustment records: the level figures of the indicators, the quick actions the user's
// rights allow, and the texts of an adjustment's row and detail.

#include "data/models/inventory_adjustment_model.h"
#include "data/models/inventory_level_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

namespace kelvra {

// Distinct variants among the levels (a variant stocked at two locations counts once).
std::int64_t activeSkuCount(const QList<InventoryLevel> &levels);
// Levels at or below their out-of-stock threshold (each location's level counts).
std::int64_t outOfStockLevelCount(const QList<InventoryLevel> &levels);

enum class InventoryQuickAction {
    receiveStock,
    startCount,
    newTransfer,
    viewBatches,
    costCorrections,
    newProduct,
};

struct InventoryQuickActionRights {
    bool canWrite = false;
    bool hasWorkingLocation = false;
    // The cost right and the settings' "cost_corrections" capability, both.
    bool canCorrectCosts = false;
    bool canCreateProducts = false;
};

// In the overview's order, each only when the rights allow it.
QList<InventoryQuickAction> inventoryQuickActions(const InventoryQuickActionRights &rights);
QString inventoryQuickActionLabel(InventoryQuickAction action);

// "Tea · Damaged"; the variant id without a title, "—" without a reason.
QString adjustmentRowTitle(const InventoryAdjustment &adjustment);
// "10 → 7 (-3)"; "(+0)" for none.
QString adjustmentMovementText(const InventoryAdjustment &adjustment);
// The overview's line: the movement, then " · " and the notes when there are any.
QString adjustmentActivitySubtitle(const InventoryAdjustment &adjustment);
// The created_at text before its first "T"; empty without one.
QString adjustmentActivityDate(const InventoryAdjustment &adjustment);
// The history's two lines: "Main floor · 10 → 7 (-3)" and "Demo manager · Broken".
QString adjustmentHistorySubtitle(const InventoryAdjustment &adjustment);
// The user's "name", empty without one.
QString adjustmentUserName(const InventoryAdjustment &adjustment);
// The detail's title (the product title, else "Inventory adjustment") and its nine lines.
QString adjustmentDetailTitle(const InventoryAdjustment &adjustment);
QStringList adjustmentDetailLines(const InventoryAdjustment &adjustment);

} // namespace kelvra
