#pragma once
// What the stock adjustment sheet, the batch picker, the batches tab, a batch's page and the
// expiration lists decide and say: the sheet's preview and its enable rule, the picker's
// selection, the sentences about stock recorded before batch tracking, the rows' texts, the
// actions a batch's status allows and the expiry badges. Pure functions of records.

#include "data/models/inventory_adjustment_model.h"
#include "data/models/inventory_batch_model.h"
#include "data/models/inventory_level_model.h"
#include "data/repositories/inventory_movements_repository.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>

namespace kelvra {

// --- The adjustment sheet -------------------------------------------------------------------

enum class InventoryMutationMode { adjust, set };

// The batch chosen in the batch picker for a variant at a location.
struct InventoryBatchSelection {
    QString batchId;
    QString batchNumber; // empty when the batch has none
    double totalAvailable = 0;
    double totalCommitted = 0;

    double onHand() const { return totalAvailable + totalCommitted; }
    bool operator==(const InventoryBatchSelection &) const = default;
};

// None when either total is missing or is no number: such a row cannot be picked.
std::optional<InventoryBatchSelection> batchSelectionOf(const VariantBatchSummaryRow &row);
// "Available 3 · Committed 2", each total as the server sent it.
QString batchPickerSubtitle(const VariantBatchSummaryRow &row);

// A typed quantity: trimmed, optionally signed, at most six decimals and within a billion;
// "inf", "nan", grouped digits and longer figures do not read.
std::optional<double> typedStockQuantity(const QString &text);
// A quantity as the server wrote it in text: optionally signed, any number of decimals.
std::optional<double> recordStockQuantity(const QString &text);
// The text after a press of minus (-1) or plus (+1): unreadable text counts as 0.
QString bumpedStockQuantityText(const QString &text, int step);
// A quantity in its shortest form: 12, not 12.0; 2.5 as it is.
QString stockQuantityText(double quantity);

struct AdjustSheetInputs {
    InventoryMutationMode mode = InventoryMutationMode::adjust;
    QString text = QStringLiteral("1");
    std::optional<InventoryBatchSelection> batch;
    double levelAvailable = 0;
    double levelOnHand = 0;
    bool submitting = false;
    bool settingsLoaded = false;
    bool batchTracking = false;
    bool hasLocation = false;
    bool canWrite = false;
};

// The chosen batch's available total, else the level's.
double adjustSheetBase(const AdjustSheetInputs &inputs);
// The base for unreadable text; the number in set mode; base plus number in adjust mode.
double adjustSheetPreview(const AdjustSheetInputs &inputs);
bool adjustSheetCanSubmit(const AdjustSheetInputs &inputs);
// The on hand the user saw: the batch's available plus committed, else the level's on hand.
double adjustSheetExpectedOnHand(const AdjustSheetInputs &inputs);
// "Updated Tee: 10 → 8".
QString adjustSheetDoneText(const QString &productTitle, double oldQuantity, double newQuantity);
// The sheet's information line: SKU, variant, available and on hand, location.
QString adjustSheetInfoLine(const InventoryLevel &level);

// --- Stock recorded before batch tracking ---------------------------------------------------

// The picker prompt's sentence for the first unbatched entry: oversold, or on hand.
QString openingBatchPromptSentence(const UnbatchedStock &stock);
// "2 items with stock not in any batch".
QString unbatchedBannerTitle(qsizetype count);
QString openingBatchItemTitle(const UnbatchedStock &stock);
QString openingBatchItemSubtitle(const UnbatchedStock &stock);
// "Create 2 opening batches".
QString openingBatchesButtonText(qsizetype selected);
// The variant ids of `items` by location, locations in the order first met.
QList<std::pair<QString, QStringList>> openingBatchGroups(const QList<UnbatchedStock> &items);
// "3 opening batches created. On-hand stock is unchanged. 1 skipped: …".
QString openingBatchesDoneText(int opened, const QStringList &skipped);

// --- The batches tab and a variant's batches ------------------------------------------------

// "Active" … "Consumed", "—" without a status.
QString batchStatusLabel(std::optional<BatchStatus> status);
QString batchRowTitle(const InventoryBatch &batch);
QString batchRowSubtitle(const InventoryBatch &batch);
// The variant batches dialog's row: its title and its subtitle.
QString variantBatchTitle(const VariantBatchSummaryRow &row);
QString variantBatchSubtitle(const VariantBatchSummaryRow &row);

// --- A batch's page -------------------------------------------------------------------------

// Six decimals, then no trailing zeros or point: 2.5, 3, 0.13.
QString batchUnitCostText(const Money &cost);

struct BatchActionOffers {
    bool quarantine = false;
    bool release = false;
    bool expire = false;
    bool recall = false;
    bool affectedCustomers = false;
    bool transfer = false;

    bool operator==(const BatchActionOffers &) const = default;
};

// `writable`: the write right and no batch action running.
BatchActionOffers batchActionOffers(const InventoryBatch &batch, bool writable);

// A batch level's available quantity at `locationId`; 0 without a level there.
double batchAvailableAt(const InventoryBatch &batch, const QString &locationId);
// The ids of `locationIds` (the store's order) where the batch has more than 0.
QStringList batchSourceLocations(const InventoryBatch &batch, const QStringList &locationIds);

QString batchHistoryTitle(const BatchHistoryEntry &entry);
QString batchHistorySubtitle(const BatchHistoryEntry &entry);
// "+3" for 0 or more, "-2" below.
QString batchHistoryQuantityText(const BatchHistoryEntry &entry);

// The customers' e-mail addresses, without empty ones and repeats, in order, joined by ", ".
QString affectedOrdersEmails(const QList<AffectedOrder> &orders);
// "3 orders · 2 contactable": a customer with an e-mail value, even empty, counts.
QString affectedOrdersCountLine(const QList<AffectedOrder> &orders);
QString affectedOrderTitle(const AffectedOrder &order);
QString affectedOrderSubtitle(const AffectedOrder &order);

// --- The expiration lists -------------------------------------------------------------------

// The date part of an ISO date-time: the text before the first "T" when that is not the first
// character; else the text.
QString expiryDateText(const QString &text);

enum class ExpiryBadgeTone { error, warning, secondary, neutral };

struct ExpiryBadge {
    QString text;
    ExpiryBadgeTone tone = ExpiryBadgeTone::neutral;

    bool operator==(const ExpiryBadge &) const = default;
};

ExpiryBadge expiryBadgeOf(const InventoryBatch &batch);
// The batch number, else the lot number, else the id.
QString expiringBatchLabel(const InventoryBatch &batch);
QString expiringBatchTitle(const InventoryBatch &batch);
QString expiringBatchSubtitle(const InventoryBatch &batch);

} // namespace kelvra
