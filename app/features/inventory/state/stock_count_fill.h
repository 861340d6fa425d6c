#pragma once
// Filling a count in bulk: the items stocked at the location, every catalogue variant, the
// lines a reversal hands over, and the count sheet a user downloads to fill in. Everything
// here makes lines or reads; nothing is counted or submitted.

#include "data/models/inventory_level_model.h"
#include "data/models/product_model.h"
#include "data/models/stock_count_model.h"
#include "features/inventory/state/stock_count_session_model.h"
#include "foundation/state/provider_container.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace kelvra {

namespace count_fill_texts {
inline constexpr char batchTracked[] =
    "Batch tracking is enabled. Add and count each batch explicitly.";
inline constexpr char selectLocationFirst[] = "Select a location first";
inline constexpr char noInventoryLoaded[] = "No inventory loaded for this location";
inline constexpr char emptySheet[] = "The server sent an empty count sheet.";
} // namespace count_fill_texts

// "Load all products" reads at most this many pages of this many products.
inline constexpr int kCountCataloguePageSize = 100;
inline constexpr int kCountCatalogueMaxPages = 200;

// An uncounted line per level, in order, whose variant is not the variant of any line already
// in the count; no batch, the level's on hand as expected.
QList<CountLine> onHandCountLines(const QList<CountLine> &existing,
                                  const QList<InventoryLevel> &levels);

// The location's on hand per variant and its catalogue, read afresh page by page.
struct CountCatalogue {
    QHash<QString, double> onHandByVariant;
    QList<ProductModel> products;
};

// Any failed read fails the whole: a count is never built from part of the catalogue.
QCoro::Task<CountCatalogue> loadCountCatalogue(ProviderContainer &container, QString locationId);

struct CatalogueCountLines {
    QList<CountLine> added;
    int skippedPacks = 0;
};

// An uncounted line per variant, products and variants in order. Packs (flagged, or with a
// parent variant) are skipped and counted; a variant already a line without a batch, or
// added earlier in this run, is skipped silently. Expected on hand 0 without a level.
CatalogueCountLines catalogueCountLines(const QList<CountLine> &existing,
                                        const QList<ProductModel> &products,
                                        const QHash<QString, double> &onHandByVariant);

// The same on the pool: tens of thousands of variants would hold the GUI thread.
QCoro::Task<CatalogueCountLines> catalogueCountLinesOffThread(QList<CountLine> existing,
                                                              CountCatalogue catalogue);

// "Added 250 variants to the count (skipped 2 pack variants)", or "All catalog variants are
// already in the count" when none was added.
QString catalogueCountMessage(int added, int skippedPacks);

// Resumes once the store's locations have loaded or failed, so the working location is known.
QCoro::Task<> countLocationsSettled(ProviderContainer &container);

// The lines of a reversal, each with the current expected on hand at `locationId` (a batch's
// available plus committed; 0 when the level or the batch is not there) and its counted
// quantity as the count.
QCoro::Task<QList<CountLine>> reversalCountLines(ProviderContainer &container,
                                                 StockCountPrefill prefill, QString locationId);

// "stock_count_main_store_2.csv" for "Main Store #2"; "stock_count_location.csv" without one.
QString countSheetFileName(const std::optional<QString> &locationName);

// The number of items at the location holding stock from before batch tracking.
QCoro::Task<int> countUnbatchedItems(ProviderContainer &container, QString locationId);
// Moves all such stock at the location into opening batches (on hand unchanged).
QCoro::Task<> openCountOpeningBatches(ProviderContainer &container, QString locationId);
// The location's count sheet; an empty one is a failure, so nothing empty is ever saved.
QCoro::Task<QByteArray> downloadCountSheet(ProviderContainer &container, QString locationId);

// What a failed sheet download or import says after its prefix: a refusal's first field
// message, else its "message"; another request failure's own message, else its text; any
// other failure's text.
QString countSheetFailureText(std::exception_ptr failure);

} // namespace kelvra
